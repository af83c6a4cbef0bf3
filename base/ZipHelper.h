#pragma once
// Zip a folder (deflate level 9, entries named relative to the folder) and unzip a file.
// Unzipping refuses entry names that could write outside the target folder; each refusal
// or failed entry logs one line and the others go on. Caller's thread.
#include <cstdint>
#include <string>

class ZipHelper {
public:
    // The source folder of the zip being made, with a trailing separator.
    static inline std::string rootPath;

    // true when the zip was written.
    static bool CreateZip(const std::string& sourceFilePath, const std::string& destinationZipFilePath);
    // Bytes an archive may expand to unless the caller gives another limit.
    static constexpr std::uint64_t kDefaultMaxUnzipBytes = 1ull << 30;

    // Entry names are appended to destDirPath (a folder with a trailing '/', or a prefix).
    // true when every entry was written. Each entry is written beside its file and replaces
    // it only when whole, so a failed entry or a kill keeps the file that was there. Entries
    // whose path meets a symbolic link already in the destination are refused, and so is an
    // archive whose entries expand past maxTotalBytes (declared or actually produced).
    static bool UnzipFile(const std::string& srcDirPath, const std::string& destDirPath);
    static bool UnzipFile(const std::string& srcDirPath, const std::string& destDirPath, std::uint64_t maxTotalBytes);
    // Relative, not empty, no "..", backslash, drive colon or control characters.
    static bool IsSafeEntryName(const std::string& name);
};
