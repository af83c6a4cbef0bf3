/*
 * Holds an image as four bytes per pixel with rows bottom-up, and moves it to and from encoded
 * files, the render target and single colours. LoadFile and LoadImage share Decode, which flips
 * the rows, and EncodeToPNG flips them back. LoadImage and CopyFrom replace the whole buffer and
 * raise revision_, while SetPixel and ReadPixels write into the existing buffer and leave
 * revision_ alone.
 */
#include "engine/ui/Texture2D.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Rect.h"

namespace engine {

namespace {
// Constant-initialised, so it is set before the startup call below reads it.
bool textureLoader = false;
[[maybe_unused]] const bool loaderAtStartup = (Texture2D::RegisterLoader(), true);

std::string LeafName(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

// Negative sizes become 0, and every byte starts at 255, which is opaque white. The buffer size
// uses the clamped members, so width_ and height_ must be declared before pixels_.
Texture2D::Texture2D(int width, int height)
    : width_(std::max(0, width)), height_(std::max(0, height)), pixels_(static_cast<std::size_t>(width_) * height_ * 4, 255) {}

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain) : Texture2D(width, height) {
    format_ = format;
    mipChain_ = mipChain;
}

namespace {
// RGBA rows bottom-up from encoded image bytes; false on bad bytes.
bool Decode(const std::string& bytes, int& w, int& h, std::vector<std::uint8_t>& out) {
    int n = 0;
    // Asks for four channels whatever the file holds; n only receives the file's own count. Empty
    // input does not reach stb at all.
    stbi_uc* data = bytes.empty() ? nullptr
                                  : stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), &w, &h, &n, 4);
    if (!data) return false;
    // Widened before multiplying so that a large image does not overflow int.
    out.resize(static_cast<std::size_t>(w) * h * 4);
    // stb gives rows top-down; keep them bottom-up.
    for (int row = 0; row < h; ++row)
        std::copy_n(data + static_cast<std::size_t>(row) * w * 4, static_cast<std::size_t>(w) * 4,
                    out.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(h - 1 - row) * w * 4));
    stbi_image_free(data);
    return true;
}

// Called by stb with successive pieces of the PNG; context is the string that EncodeToPNG returns.
void AppendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}
}  // namespace

bool Texture2D::LoadImage(const std::string& bytes) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    // Decodes into locals, so bad bytes leave the current image and revision_ unchanged.
    if (!Decode(bytes, w, h, px)) return false;
    width_ = w;
    height_ = h;
    pixels_ = std::move(px);
    // RGB24 still stores four bytes per pixel here; its alpha is held at 255.
    if (format_ == TextureFormat::RGB24)
        for (std::size_t i = 3; i < pixels_.size(); i += 4) pixels_[i] = 255;
    ++revision_;
    return true;
}

std::string Texture2D::EncodeToPNG() const {
    std::string out;
    if (width_ <= 0 || height_ <= 0) return out;
    const int channels = format_ == TextureFormat::RGB24 ? 3 : 4;
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(width_) * height_ * channels);
    for (int y = 0; y < height_; ++y) {
        // PNG rows run top-down, so output row 0 comes from the last stored row.
        const std::uint8_t* src = &pixels_[static_cast<std::size_t>(height_ - 1 - y) * width_ * 4];
        std::uint8_t* dst = &rows[static_cast<std::size_t>(y) * width_ * channels];
        for (int x = 0; x < width_; ++x)
            for (int c = 0; c < channels; ++c) dst[x * channels + c] = src[x * 4 + c];
    }
    stbi_write_png_to_func(AppendBytes, &out, width_, height_, channels, rows.data(), width_ * channels);
    return out;
}

void Texture2D::ReadPixels(const Rect& source, int destX, int destY) {
    int sx = static_cast<int>(source.x), sy = static_cast<int>(source.y);
    int w = static_cast<int>(source.width), h = static_cast<int>(source.height);
    // A null target means the screen, whose size then sets the limits.
    RenderTexture* target = RenderTexture::active();
    const int tw = target ? target->width() : Camera::screenWidth(), th = target ? target->height() : Camera::screenHeight();
    // Keep what lies inside both the target and this texture.
    if (sx < 0) { destX -= sx; w += sx; sx = 0; }
    // Cutting one side moves the other along with it: a source y of -10 with height 100 and destY
    // 0 becomes y 0, height 90 and destY 10.
    if (sy < 0) { destY -= sy; h += sy; sy = 0; }
    if (destX < 0) { sx -= destX; w += destX; destX = 0; }
    if (destY < 0) { sy -= destY; h += destY; destY = 0; }
    // The far edges are cut last, because the room left depends on the origins adjusted above.
    w = std::min({w, tw - sx, width_ - destX});
    h = std::min({h, th - sy, height_ - destY});
    std::vector<std::uint8_t> rgba;
    if (w <= 0 || h <= 0 || !Renderer::ReadPixels(target, sx, sy, w, h, rgba)) {
        Debug::LogError("Texture2D.ReadPixels: nothing to read in the rectangle");
        return;
    }
    for (int row = 0; row < h; ++row) {
        // The rows read are packed at the clipped width w, while the destination steps by the full
        // texture width.
        std::uint8_t* dst = &pixels_[(static_cast<std::size_t>(destY + row) * width_ + destX) * 4];
        std::copy_n(&rgba[static_cast<std::size_t>(row) * w * 4], static_cast<std::size_t>(w) * 4, dst);
        if (format_ == TextureFormat::RGB24)
            for (int x = 0; x < w; ++x) dst[x * 4 + 3] = 255;
    }
}

std::shared_ptr<Texture2D> Texture2D::LoadFile(const std::filesystem::path& file, const std::string& name) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream ss;
    if (in) ss << in.rdbuf();
    std::string bytes = ss.str();
    auto tex = std::make_shared<Texture2D>();
    // A file that cannot be opened leaves bytes empty and fails here too; stb's reason is added
    // only when stb was given something to decode.
    if (!Decode(bytes, tex->width_, tex->height_, tex->pixels_)) {
        Debug::LogError("Texture2D: " + file.string() + " is not a readable image" + (bytes.empty() ? "" : std::string(": ") + stbi_failure_reason()));
        return nullptr;
    }
    tex->SetName(name);
    return tex;
}

Color Texture2D::GetPixel(int x, int y) const {
    // Must come before the clamps, whose upper bound would be -1 for an empty texture.
    if (width_ == 0 || height_ == 0) return Color::Clear();
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
    // Writes outside the texture are dropped, whereas GetPixel reads the nearest edge pixel.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    // Clamps, then rounds to the nearest byte: 0.5 becomes 127.5 + 0.5, stored as 128.
    auto q = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    p[0] = q(c.r);
    p[1] = q(c.g);
    p[2] = q(c.b);
    p[3] = q(c.a);
}

// Takes over size and pixels only; format_ and mipChain_ keep their values.
void Texture2D::CopyFrom(const Texture2D& other) {
    width_ = other.width_;
    height_ = other.height_;
    pixels_ = other.pixels_;
    ++revision_;
}

// Built on first use and shared by all callers, so a change to its magenta pixels would show
// everywhere it is used.
std::shared_ptr<Texture2D> Texture2D::MissingPlaceholder() {
    static const std::shared_ptr<Texture2D> missing = [] {
        auto t = std::make_shared<Texture2D>(2, 2);
        t->SetName("missing");
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) t->SetPixel(x, y, {1, 0, 1, 1});
        return t;
    }();
    return missing;
}

void Texture2D::RegisterLoader() {
    if (textureLoader) return;
    textureLoader = true;
    Resources::RegisterLoader<Texture2D>({".png", ".jpg", ".jpeg"}, [](const std::filesystem::path& f, const std::string& p) {
        return LoadFile(f, LeafName(p));
    });
}

}  // namespace engine
