#pragma once
// LZMA files named "<name>.7z": compress beside the input, decompress to the name without
// ".7z". Failures log one error line and give false.
#include <string>

class Compress {
public:
    static constexpr const char* EXTENSION = ".7z";

    static bool IsCompressFile(const std::string& fileName);
    static std::string GetCompressFileName(const std::string& fileName);
    // The name with every ".7z" removed.
    static std::string GetDefaultFileName(const std::string& compressFileName);
    // Compresses inFile into inFile + ".7z"; outFile is not used.
    static bool CompressFile(const std::string& inFile, const std::string& outFile);
    // Decompresses inFile into its name without ".7z"; outFile is not used.
    static bool DecompressFile(const std::string& inFile, const std::string& outFile);
    static bool CompressFileLZMA(const std::string& inFile, const std::string& outFile);
    static bool DecompressFileLZMA(const std::string& inFile, const std::string& outFile);
    // Folders are not compressed: always false.
    static bool CompressDirectory(const std::string& dir, const std::string& outFile);
};
