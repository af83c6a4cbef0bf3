#pragma once
// A whole texture drawn in a rectangle (a video frame, a captured picture).
#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Texture2D.h"

namespace engine {

class RawImage : public Graphic {
public:
    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    void SetTexture(std::shared_ptr<Texture2D> texture) { texture_ = std::move(texture); }
    // The part of the texture shown, 0 .. 1 in each direction.
    const Rect& uvRect() const { return uvRect_; }
    void SetUvRect(const Rect& r) { uvRect_ = r; }
    void SetNativeSize() override;

    static void Reflect(TypeBuilder<RawImage>& t);

private:
    std::shared_ptr<Texture2D> texture_;
    Rect uvRect_{0, 0, 1, 1};
};

}  // namespace engine
