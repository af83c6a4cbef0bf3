#pragma once
// Writes the generated content files under one resource root: "<root>/<path>.json".
#include <filesystem>
#include <string>
#include <vector>

#include "tools/levelgen/ContentNode.h"

namespace levelgen {

class ContentWriter {
public:
    explicit ContentWriter(std::filesystem::path root) : root_(std::move(root)) {}

    // False (after one line on stderr) when the file cannot be written.
    bool Write(const std::string& resourcePath, const Json& content);
    // A template file: its root object.
    bool WriteTemplate(const std::string& resourcePath, ContentNode root) { return Write(resourcePath, root.Take()); }
    // A fault in the content itself: one line on stderr, and the tool fails.
    void Fail(const std::string& what);
    const std::vector<std::string>& written() const { return written_; }
    bool ok() const { return ok_; }

private:
    std::filesystem::path root_;
    std::vector<std::string> written_;
    bool ok_ = true;
};

}  // namespace levelgen
