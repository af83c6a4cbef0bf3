/*
 * Makes sprites that cover a whole texture and offers PNG and JPEG files to the resource system as
 * sprites. RegisterLoader runs during static initialisation; the loader it installs decodes a file
 * into a texture and hands that to Create.
 */
#include "engine/ui/Sprite.h"

namespace engine {

namespace {
// Constant-initialised, so it already holds false when the initialiser below calls RegisterLoader
// during startup.
bool spriteLoader = false;
[[maybe_unused]] const bool loaderAtStartup = (Sprite::RegisterLoader(), true);

std::string LeafName(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, float pixelsPerUnit) {
    auto s = std::make_shared<Sprite>();
    if (texture) {
        s->SetName(texture->name());
        s->width = static_cast<float>(texture->width());
        s->height = static_cast<float>(texture->height());
    }
    // Moved last, because the name and size are read from it above; a null texture leaves the size
    // at 0 by 0.
    s->texture_ = std::move(texture);
    s->pixelsPerUnit = pixelsPerUnit;
    return s;
}

void Sprite::RegisterLoader() {
    if (spriteLoader) return;
    spriteLoader = true;
    Resources::RegisterLoader<Sprite>({".png", ".jpg", ".jpeg"}, [](const std::filesystem::path& f, const std::string& p) -> std::shared_ptr<Sprite> {
        auto tex = Texture2D::LoadFile(f, LeafName(p));
        if (!tex) return nullptr;
        tex->SetAssetPath(p);
        return Create(std::move(tex));
    });
}

}  // namespace engine

namespace engine {

std::shared_ptr<Sprite> Sprite::MissingPlaceholder() {
    static const std::shared_ptr<Sprite> missing = [] {
        auto s = Create(Texture2D::MissingPlaceholder());
        s->SetName("missing");
        return s;
    }();
    return missing;
}

}  // namespace engine
