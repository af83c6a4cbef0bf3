#include "engine/ui/Texture2D.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <stb_image.h>

#include "engine/core/Log.h"

namespace engine {

namespace {
bool textureLoader = false;
[[maybe_unused]] const bool loaderAtStartup = (Texture2D::RegisterLoader(), true);

std::string LeafName(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

Texture2D::Texture2D(int width, int height)
    : width_(std::max(0, width)), height_(std::max(0, height)), pixels_(static_cast<std::size_t>(width_) * height_ * 4, 255) {}

std::shared_ptr<Texture2D> Texture2D::LoadFile(const std::filesystem::path& file, const std::string& name) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream ss;
    if (in) ss << in.rdbuf();
    std::string bytes = ss.str();
    int w = 0, h = 0, n = 0;
    stbi_uc* data = bytes.empty() ? nullptr
                                  : stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), &w, &h, &n, 4);
    if (!data) {
        Debug::LogError("Texture2D: " + file.string() + " is not a readable image" + (bytes.empty() ? "" : std::string(": ") + stbi_failure_reason()));
        return nullptr;
    }
    auto tex = std::make_shared<Texture2D>();
    tex->SetName(name);
    tex->width_ = w;
    tex->height_ = h;
    tex->pixels_.resize(static_cast<std::size_t>(w) * h * 4);
    // stb gives rows top-down; keep them bottom-up.
    for (int row = 0; row < h; ++row)
        std::copy_n(data + static_cast<std::size_t>(row) * w * 4, static_cast<std::size_t>(w) * 4,
                    tex->pixels_.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(h - 1 - row) * w * 4));
    stbi_image_free(data);
    return tex;
}

Color Texture2D::GetPixel(int x, int y) const {
    if (width_ == 0 || height_ == 0) return Color::Clear();
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    auto q = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    p[0] = q(c.r);
    p[1] = q(c.g);
    p[2] = q(c.b);
    p[3] = q(c.a);
}

void Texture2D::CopyFrom(const Texture2D& other) {
    width_ = other.width_;
    height_ = other.height_;
    pixels_ = other.pixels_;
    ++revision_;
}

void Texture2D::RegisterLoader() {
    if (textureLoader) return;
    textureLoader = true;
    Resources::RegisterLoader<Texture2D>({".png", ".jpg", ".jpeg"}, [](const std::filesystem::path& f, const std::string& p) {
        return LoadFile(f, LeafName(p));
    });
}

}  // namespace engine
