#pragma once
// A region of a texture drawn by an Image. A packaged PNG or JPEG loads as a sprite of the
// whole picture.
#include <memory>

#include "engine/core/Math.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Texture2D.h"

namespace engine {

class Sprite : public Asset {
public:
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, float pixelsPerUnit = 100);

    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    // Pixels of the texture the sprite covers: x, y, width, height.
    float x = 0, y = 0, width = 0, height = 0;
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;
    // Nine-slice borders in pixels: left, bottom, right, top.
    Vector4 border{0, 0, 0, 0};

    static void RegisterLoader();
    // A sprite over the missing-texture placeholder.
    static std::shared_ptr<Sprite> MissingPlaceholder();

private:
    std::shared_ptr<Texture2D> texture_;
};

}  // namespace engine
