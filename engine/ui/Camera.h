#pragma once
// The UI draws through the scene's cameras: one camera class for both.
#include "engine/render/Camera.h"
