#pragma once
// CRC-32 (reflected, polynomial 0xEDB88320, the zip and gzip CRC), running state in and
// out so it can be fed in pieces: Update(0, ...) starts. Uses carry-less multiplication
// where the processor has it and zlib otherwise; both give the same values. Any thread.
#include <cstddef>
#include <cstdint>

class Crc32 {
public:
    static std::uint32_t Update(std::uint32_t crc, const void* data, std::size_t length);
};
