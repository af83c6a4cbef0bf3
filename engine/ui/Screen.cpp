#include "engine/ui/Screen.h"

namespace engine {

void Screen::SetResolution(int width, int height) {
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
}

}  // namespace engine
