#pragma once
// Generated inputs shared by the benchmarks, made once per run in a temporary folder.
#include <string>
#include <vector>

class BenchInputs {
public:
    static const std::string& Folder();
    // 64 MiB of mixed text (compressible, but not trivially).
    static const std::string& BigFile();
    // BigFile in the LZMA file layout.
    static const std::string& BigLzma();
    // A zip of 2,000 small files.
    static const std::string& ManyEntryZip();
    // 2,000 small files (4 to 7 KiB) in one folder, and the list of their paths.
    static const std::string& SmallFilesFolder();
    static const std::vector<std::string>& SmallFiles();
    // A CRC-32 peer: python's zlib.crc32 over each of the files (one process for all).
    static std::string PythonCrc32Command(const std::string& pathsPattern);
    static void Remove();
};
