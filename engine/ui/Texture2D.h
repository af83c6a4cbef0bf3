#pragma once
// An RGBA8 image in memory, read from a packaged PNG or JPEG or made in code. Rows are
// stored bottom-up (row 0 is the bottom), as GL and the UI's coordinates expect.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/storage/Resources.h"

namespace engine {

struct Rect;

enum class TextureFormat { RGBA32 = 4, RGB24 = 3, ARGB32 = 5 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1 };

class Texture2D : public Asset {
public:
    Texture2D() = default;
    Texture2D(int width, int height);
    // RGB24 keeps every alpha at 1. Pixels start white.
    Texture2D(int width, int height, TextureFormat format, bool mipChain);

    // Null (and one logged line) when the file is not a readable image.
    static std::shared_ptr<Texture2D> LoadFile(const std::filesystem::path& file, const std::string& name);

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    bool mipChain() const { return mipChain_; }
    TextureWrapMode wrapMode() const { return wrapMode_; }
    void SetWrapMode(TextureWrapMode m) { wrapMode_ = m; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // RGBA bytes, rows bottom-up; call Apply after changing them.
    std::uint8_t* data() { return pixels_.data(); }
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& c);
    // Same size afterwards as other; the pixels are copied.
    void CopyFrom(const Texture2D& other);
    // Counts the uploads a renderer should make; nothing else happens headless.
    void Apply() { ++revision_; }
    // Copies the rectangle (pixels from the bottom-left) of the active render target (the
    // screen when none is active) into this texture at (destX, destY). Parts outside
    // either are left out; one logged line when nothing can be read.
    void ReadPixels(const Rect& source, int destX, int destY);
    // The pixels as a PNG file's bytes (RGB for RGB24, else RGBA); empty when empty.
    std::string EncodeToPNG() const;
    // Replaces size and pixels with a PNG or JPEG's; false (nothing changed) on bad bytes.
    bool LoadImage(const std::string& bytes);
    unsigned revision() const { return revision_; }

    static void RegisterLoader();
    // A small magenta texture drawn where a texture is missing.
    static std::shared_ptr<Texture2D> MissingPlaceholder();

private:
    int width_ = 0;
    int height_ = 0;
    TextureFormat format_ = TextureFormat::RGBA32;
    bool mipChain_ = false;
    TextureWrapMode wrapMode_ = TextureWrapMode::Repeat;
    std::vector<std::uint8_t> pixels_;
    unsigned revision_ = 0;
};

}  // namespace engine
