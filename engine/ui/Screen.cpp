/*
 * Forwards the pixel size to Camera, so the screen and the cameras agree on it.
 */
#include "engine/ui/Screen.h"

#include "engine/ui/Camera.h"

namespace engine {

int Screen::width() { return Camera::screenWidth(); }
int Screen::height() { return Camera::screenHeight(); }
void Screen::SetResolution(int width, int height) { Camera::SetScreenSize(width, height); }

}  // namespace engine
