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

class Texture2D : public Asset {
public:
    Texture2D() = default;
    Texture2D(int width, int height);

    // Null (and one logged line) when the file is not a readable image.
    static std::shared_ptr<Texture2D> LoadFile(const std::filesystem::path& file, const std::string& name);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& c);
    // Same size afterwards as other; the pixels are copied.
    void CopyFrom(const Texture2D& other);
    // Counts the uploads a renderer should make; nothing else happens headless.
    void Apply() { ++revision_; }
    unsigned revision() const { return revision_; }

    static void RegisterLoader();

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    unsigned revision_ = 0;
};

}  // namespace engine
