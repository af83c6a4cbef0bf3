#pragma once
// Generated inputs shared by the benchmarks, made once per run in a temporary folder.
#include <string>

class BenchInputs {
public:
    static const std::string& Folder();
    // 64 MiB of mixed text (compressible, but not trivially).
    static const std::string& BigFile();
    // BigFile in the LZMA file layout.
    static const std::string& BigLzma();
    // A zip of 2,000 small files.
    static const std::string& ManyEntryZip();
    static void Remove();
};
