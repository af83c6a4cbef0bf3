#pragma once
// A file written under a temporary name beside its target ("<target>.part-<pid>-<n>") and
// renamed over the target only once it is complete, so a kill, a full disk or damaged input
// never leaves a truncated target and never loses the file that was there before. The
// temporary file is made fresh (never through a link standing at its name) and removed
// again when the writer is dropped without Commit. The rename replaces a link at the target
// itself rather than writing through it. Any thread; one writer per object.
#include <cstddef>
#include <string>

class ReplacingFile {
public:
    ReplacingFile() = default;
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // false with the reason in error when the temporary file cannot be made.
    bool Open(const std::string& target, std::string& error);
    bool Write(const void* data, std::size_t length, std::string& error);
    // Closes the temporary file and renames it over the target; false (temporary file
    // removed, target untouched) when either fails.
    bool Commit(std::string& error);
    // Removes the temporary file; the target stays as it was.
    void Discard();

    const std::string& target() const { return target_; }
    const std::string& temporaryPath() const { return temp_; }

private:
    int fd_ = -1;
    std::string target_;
    std::string temp_;
};
