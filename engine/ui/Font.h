#pragma once
// A TrueType font used to measure text (best fit, preferred sizes) and, by the renderer,
// to draw it. Sizes are in canvas units per em.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/storage/Resources.h"

namespace engine {

class Font : public Asset {
public:
    ~Font() override;
    // Null (and one logged line) when the file is not a readable font.
    static std::shared_ptr<Font> LoadFile(const std::filesystem::path& file, const std::string& name);
    // DejaVu Sans from the system's fonts; null when it is not installed.
    static std::shared_ptr<Font> Default();

    const std::filesystem::path& file() const { return file_; }
    const std::string& bytes() const { return bytes_; }
    float Advance(char32_t codepoint, float size) const;
    float LineHeight(float size) const;
    float MeasureWidth(const std::u32string& text, float size) const;

    static void RegisterLoader();

private:
    struct Impl;
    std::filesystem::path file_;
    std::string bytes_;
    std::unique_ptr<Impl> impl_;
};

std::u32string DecodeUtf8(const std::string& text);

}  // namespace engine
