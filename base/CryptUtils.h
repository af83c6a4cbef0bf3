#pragma once
// Hashes (CRC-32, MD5), Base64, LZMA files, and the Triple DES / AES text ciphers.
// Everything runs on the caller's thread except the ...Asyn forms, which run the work on a
// thread of their own and call back on the main thread. Failures give 0, "", false or
// nullopt with one log line; nothing here throws.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/TextEncodings.h"

class CryptUtils {
public:
    using Bytes = std::vector<std::uint8_t>;
    enum class EncryptType { C = 1, T = 2, N = 3 };

    // The reflected CRC-32 table (polynomial 0xEDB88320), filled on first use.
    static const std::array<std::uint32_t, 256>& crcTable();
    // Result of the latest asynchronous MD5 to finish ("" before any). Main thread.
    static inline std::string lastMd5Value;

    static std::uint32_t CRC32(const void* data, std::size_t length);
    static std::uint32_t CRC32(const Bytes& bytes) { return CRC32(bytes.data(), bytes.size()); }
    static std::uint32_t CRC32(std::string_view text) { return CRC32(text.data(), text.size()); }
    static std::uint32_t CRC32(std::string_view text, TextEncoding encoding) { return CRC32(TextEncodings::Encode(text, encoding)); }
    // 0 (and a log line) when the file cannot be read.
    static std::uint32_t CRC32FromFile(const std::string& path);
    // The CRC's four bytes, least significant first, in Base64.
    static std::string CRC32Base64(const Bytes& bytes);
    static std::string CRC32Base64(std::string_view text);
    static std::string CRC32Base64(std::string_view text, TextEncoding encoding) { return CRC32ToBase64(CRC32(text, encoding)); }
    static std::string CRC32Base64FromFile(const std::string& path);
    static std::string CRC32ToBase64(std::uint32_t crc);

    // 32 upper-case hexadecimal digits.
    static std::string Md5(const Bytes& bytes) { return Md5(bytes.data(), bytes.size()); }
    static std::string Md5(std::string_view text) { return Md5(text.data(), text.size()); }
    static std::string Md5(std::string_view text, TextEncoding encoding) { return Md5(TextEncodings::Encode(text, encoding)); }
    static std::string Md5(const void* data, std::size_t length);
    // "" (and a log line) when the file cannot be read.
    static std::string Md5FromFile(const std::string& path);
    // MD5 on a worker thread watched by the object "__MD5Thread__"; onFinished runs on the
    // main thread with this job's result, which also becomes lastMd5Value. The file form
    // reads the file on the caller's thread first.
    static void Md5Asyn(Bytes bytes, std::function<void(const std::string&)> onFinished);
    static void Md5FromFileAsyn(const std::string& filePath, std::function<void(const std::string&)> onFinished);

    // LZMA files: 5 coder-property bytes, the 64-bit little-endian length, the LZMA data.
    // The result is written beside outFile and replaces it only when complete: a missing
    // input, damaged data or a kill leaves an earlier outFile as it was. The decoder refuses
    // streams that need more than 64 MiB of memory (a larger dictionary) with a log line.
    static bool CompressFileLZMA(const std::string& inFile, const std::string& outFile);
    static bool DecompressFileLZMA(const std::string& inFile, const std::string& outFile);
    // On a worker thread watched by "__LZMAThread__"; onFinished gets key on the main thread.
    static void CompressFileLZMAAsyn(const std::string& inFile, const std::string& outFile, const std::string& key,
                                     std::function<void(const std::string&)> onFinished);
    static void DecompressFileLZMAAsyn(const std::string& inFile, const std::string& outFile, const std::string& key,
                                       std::function<void(const std::string&)> onFinished);
    static bool IsLZMACompressFile(const std::string& path);

    // CBC with PKCS#7 padding; key and IV are the texts' bytes. nullopt (logged) when the key
    // or IV has the wrong length or the data does not decrypt.
    static std::optional<Bytes> TripleDESEncrypt(const Bytes& data, std::string_view key, std::string_view iv);
    static std::optional<Bytes> TripleDESDecrypt(const Bytes& data, std::string_view key, std::string_view iv);
    static std::optional<Bytes> AESEncrypt(const Bytes& data, std::string_view key, std::string_view iv);
    static std::optional<Bytes> AESDecrypt(const Bytes& data, std::string_view key, std::string_view iv);

    // Masked, enciphered and Base64-coded text; "" on failure.
    static std::string EncryptC(const std::string& content, const std::string& pw, const std::string& iv);
    static std::string DecryptC(const std::string& content, const std::string& pw, const std::string& iv);
    static std::string EncryptT(const std::string& content, const std::string& pw, const std::string& iv);
    static std::string DecryptT(const std::string& content, const std::string& pw, const std::string& iv);
    static std::string Encrypt(const std::string& content, const std::string& pw, const std::string& iv, EncryptType type);
    static std::string Decrypt(const std::string& content, const std::string& pw, const std::string& iv, EncryptType type);
    static std::string Encrypt(const std::string& content, const std::string& pw, const std::string& iv, const std::string& typeName);
    static std::string Decrypt(const std::string& content, const std::string& pw, const std::string& iv, const std::string& typeName);
    // Type C with the default key and IV of the "CryptSettings" resource.
    static std::string Encrypt(const std::string& content);
    static std::string Decrypt(const std::string& content);
    static std::string Encrypt(const std::string& content, EncryptType type);
    static std::string Decrypt(const std::string& content, EncryptType type);
    // The default key (24 characters) and IV (8 characters); loaded from the packaged
    // "CryptSettings" resource on first use unless set here first.
    static void SetDefaultKeyAndIV(const std::string& key, const std::string& iv);
    static bool DefaultKeyAndIV(std::string& key, std::string& iv);

    static std::string ToBase64(const std::uint8_t* data, std::size_t length);
    static std::string ToBase64(const Bytes& bytes) { return ToBase64(bytes.data(), bytes.size()); }
    static std::optional<Bytes> FromBase64(std::string_view text);
};
