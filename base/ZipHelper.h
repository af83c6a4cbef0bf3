#pragma once
// Zip a folder (deflate level 9, entries named relative to the folder) and unzip a file.
// Unzipping refuses entry names that could write outside the target folder; each refusal
// or failed entry logs one line and the others go on. Caller's thread.
#include <string>

class ZipHelper {
public:
    // The source folder of the zip being made, with a trailing separator.
    static inline std::string rootPath;

    // true when the zip was written.
    static bool CreateZip(const std::string& sourceFilePath, const std::string& destinationZipFilePath);
    // Entry names are appended to destDirPath (a folder with a trailing '/', or a prefix).
    // true when every entry was written; a failed entry leaves no file behind.
    static bool UnzipFile(const std::string& srcDirPath, const std::string& destDirPath);
    // Relative, not empty, no "..", backslash, drive colon or control characters.
    static bool IsSafeEntryName(const std::string& name);
};
