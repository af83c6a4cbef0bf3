/*
 * Puts a naming rule and an existence check in front of the LZMA calls of CryptUtils. CompressFile
 * and DecompressFile derive the output path from the input path and hand both to the LZMA pair,
 * which reaches CryptUtils only once the input is known to be a regular file.
 */
#include "base/Compress.h"

#include <filesystem>
#include <system_error>

#include "base/CryptUtils.h"
#include "engine/core/Log.h"

namespace {
bool InputExists(const std::string& inFile) {
    std::error_code ec;
    // The error_code form reports a failed lookup as false instead of throwing; a folder gives
    // false too.
    if (std::filesystem::is_regular_file(inFile, ec)) return true;
    engine::Debug::LogError("File not exist at: " + inFile);
    return false;
}
}  // namespace

bool Compress::IsCompressFile(const std::string& fileName) { return fileName.find(EXTENSION) != std::string::npos; }

std::string Compress::GetCompressFileName(const std::string& fileName) { return fileName + EXTENSION; }

std::string Compress::GetDefaultFileName(const std::string& compressFileName) {
    std::string name = compressFileName;
    const std::string ext = EXTENSION;
    // Searching again from the cut also catches an extension that slides into its place: "a.7z.7z"
    // becomes "a.7z", then "a".
    for (std::size_t at = name.find(ext); at != std::string::npos; at = name.find(ext, at)) name.erase(at, ext.size());
    return name;
}

bool Compress::CompressFile(const std::string& inFile, const std::string& /*outFile*/) {
    return CompressFileLZMA(inFile, GetCompressFileName(inFile));
}

bool Compress::DecompressFile(const std::string& inFile, const std::string& /*outFile*/) {
    return DecompressFileLZMA(inFile, GetDefaultFileName(inFile));
}

bool Compress::CompressFileLZMA(const std::string& inFile, const std::string& outFile) {
    return InputExists(inFile) && CryptUtils::CompressFileLZMA(inFile, outFile);
}

bool Compress::DecompressFileLZMA(const std::string& inFile, const std::string& outFile) {
    return InputExists(inFile) && CryptUtils::DecompressFileLZMA(inFile, outFile);
}

bool Compress::CompressDirectory(const std::string& /*dir*/, const std::string& /*outFile*/) { return false; }
