/*
 * Computes checksums and digests, codes LZMA files, and turns text into masked, enciphered Base64
 * and back. File hashing and LZMA work stream through the buffers of ThreadIoBuffers, while
 * Md5FromFileAsyn loads its file whole. The text ciphers share one chain: Encrypt picks a type,
 * MaskedEncrypt masks, RunCipher enciphers and ToBase64 codes, and Decrypt walks it backwards.
 * Helpers hand failures up as false, nullopt or an error text, and the public LZMA functions log
 * that text. The default key and IV are shared between threads under gDefaultsMutex.
 */
#include "base/CryptUtils.h"

#include <lzma.h>
#include <openssl/evp.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>

#include "base/Crc32.h"
#include "base/ReplacingFile.h"
#include "base/Singleton.h"
#include "base/ThreadWatcher.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/storage/Resources.h"

namespace fs = std::filesystem;

namespace {

// Byte masks of the two text ciphers: even-index byte, odd-index byte.
constexpr std::uint8_t kMaskC[2] = {0x5A, 0xA5};
constexpr std::uint8_t kMaskT[2] = {0x3C, 0xC3};

constexpr std::size_t kIoChunk = 1 << 20;
// IsLZMACompressFile compares the property byte and the first three of these dictionary bytes, so
// a new size here usually needs a new constant there.
constexpr std::uint32_t kLzmaDictSize = 1u << 22;  // 4 MiB: header bytes 5D 00 00 40 00

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File OpenFile(const std::string& path, const char* mode) { return File(std::fopen(path.c_str(), mode)); }

// The high half of each byte comes first, so a byte 0x3F becomes "3F" and the text is twice as
// long as the digest.
std::string Hex(const unsigned char* digest, unsigned length) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out(length * 2, '0');
    for (unsigned i = 0; i < length; ++i) {
        out[2 * i] = kDigits[digest[i] >> 4];
        out[2 * i + 1] = kDigits[digest[i] & 15];
    }
    return out;
}

// One running MD5: the constructor starts it, Update may be called once for each piece of the
// input, and Final ends it, so no Update may follow.
struct Md5Context {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    Md5Context() { EVP_DigestInit_ex(ctx, EVP_md5(), nullptr); }
    ~Md5Context() { EVP_MD_CTX_free(ctx); }
    void Update(const void* data, std::size_t n) { EVP_DigestUpdate(ctx, data, n); }
    std::string Final() {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned length = 0;
        EVP_DigestFinal_ex(ctx, digest, &length);
        return Hex(digest, length);
    }
};

// The whole file must arrive in one read: a short read gives false, and out may then hold partial
// bytes. An empty file succeeds with out empty and skips the read.
bool ReadWhole(const std::string& path, CryptUtils::Bytes& out) {
    File f = OpenFile(path, "rb");
    if (!f) return false;
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    if (ec) return false;
    out.resize(size);
    return size == 0 || std::fread(out.data(), 1, size, f.get()) == size;
}

std::string LzmaMessage(lzma_ret rc) {
    switch (rc) {
        case LZMA_MEM_ERROR: return "out of memory";
        case LZMA_FORMAT_ERROR: return "not an LZMA file";
        case LZMA_OPTIONS_ERROR: return "unsupported LZMA options";
        case LZMA_DATA_ERROR: return "corrupt LZMA data";
        case LZMA_BUF_ERROR: return "truncated LZMA data";
        default: return "LZMA error " + std::to_string(static_cast<int>(rc));
    }
}

// The decoder refuses streams that need more memory than this (in practice: a larger
// dictionary). The game's packs use a 4 MiB dictionary.
constexpr std::uint64_t kLzmaMemoryLimit = 64ull << 20;

// Read and coder buffers, one pair per thread, kept across calls: hashing or coding a small
// file costs no fresh zero-filled megabyte each time.
struct IoBuffers {
    // Both keep the size kIoChunk, since the read loops use size() as their limit and RunCoder
    // uses it as the room for output. Code that is working in one of these buffers must not call
    // another function here that fills it on the same thread.
    std::vector<std::uint8_t> in, out;
    IoBuffers() : in(kIoChunk), out(kIoChunk) {}
};

IoBuffers& ThreadIoBuffers() {
    thread_local IoBuffers buffers;
    return buffers;
}

// Runs the coder from in to out; error holds the reason on failure.
bool RunCoder(lzma_stream& strm, std::FILE* in, ReplacingFile& out, std::string& error) {
    IoBuffers& buffers = ThreadIoBuffers();
    std::vector<std::uint8_t>& inBuf = buffers.in;
    std::vector<std::uint8_t>& outBuf = buffers.out;
    lzma_action action = LZMA_RUN;
    strm.next_out = outBuf.data();
    strm.avail_out = outBuf.size();
    while (true) {
        // Input is refilled only once the coder has used it up, and not again after the end of the
        // file, because liblzma expects LZMA_FINISH to be repeated until the stream ends. A file
        // of 1.5 MiB is read as 1 MiB, then 0.5 MiB with LZMA_FINISH. A file of exactly 1 MiB
        // reaches its end only on a second read of 0 bytes, so LZMA_FINISH then comes with no
        // input.
        if (strm.avail_in == 0 && action == LZMA_RUN) {
            strm.next_in = inBuf.data();
            strm.avail_in = std::fread(inBuf.data(), 1, inBuf.size(), in);
            if (std::ferror(in)) {
                error = "read error";
                return false;
            }
            if (std::feof(in)) action = LZMA_FINISH;
        }
        lzma_ret rc = lzma_code(&strm, action);
        // Output goes to the file when the buffer is full or the stream has ended, so only the
        // last block can be short. That block is empty when the end falls right after a full one,
        // hence the test of n.
        if (strm.avail_out == 0 || rc == LZMA_STREAM_END) {
            const std::size_t n = outBuf.size() - strm.avail_out;
            if (n > 0 && !out.Write(outBuf.data(), n, error)) return false;
            strm.next_out = outBuf.data();
            strm.avail_out = outBuf.size();
        }
        if (rc == LZMA_STREAM_END) return true;
        if (rc == LZMA_MEMLIMIT_ERROR) {
            error = "the stream needs more than the " + std::to_string(kLzmaMemoryLimit >> 20) +
                    " MiB memory limit (dictionary too large); refused";
            return false;
        }
        // A truncated input ends here: with LZMA_FINISH and nothing left to read, the decoder
        // stops making progress and liblzma soon answers LZMA_BUF_ERROR, so the loop can't spin
        // forever.
        if (rc != LZMA_OK) {
            error = LzmaMessage(rc);
            return false;
        }
    }
}

// Writes the LZMA file for in into out; the caller commits out.
bool LzmaCompress(std::FILE* in, std::uint64_t size, ReplacingFile& out, std::string& error) {
    lzma_options_lzma opt{};
    lzma_lzma_preset(&opt, LZMA_PRESET_DEFAULT);
    opt.dict_size = kLzmaDictSize;
    opt.lc = 3;
    opt.lp = 0;
    opt.pb = 2;
    // The length is known up front, so the stream ends without an end marker.
    opt.ext_flags = 0;
    opt.ext_size_low = static_cast<std::uint32_t>(size & 0xFFFFFFFFu);
    opt.ext_size_high = static_cast<std::uint32_t>(size >> 32);
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1EXT, &opt}, {LZMA_VLI_UNKNOWN, nullptr}};

    std::uint8_t header[13];
    // With pb 2, lp 0 and lc 3 this is (2 * 5 + 0) * 9 + 3 = 93, or 0x5D. The raw encoder writes
    // no header of its own, so these 13 bytes must go out before RunCoder starts and must describe
    // the same options.
    header[0] = static_cast<std::uint8_t>((opt.pb * 5 + opt.lp) * 9 + opt.lc);
    for (int i = 0; i < 4; ++i) header[1 + i] = static_cast<std::uint8_t>(opt.dict_size >> (8 * i));
    for (int i = 0; i < 8; ++i) header[5 + i] = static_cast<std::uint8_t>(size >> (8 * i));
    if (!out.Write(header, sizeof header, error)) return false;

    lzma_stream strm = LZMA_STREAM_INIT;
    lzma_ret rc = lzma_raw_encoder(&strm, filters);
    bool ok = rc == LZMA_OK;
    if (!ok) error = LzmaMessage(rc);
    if (ok) ok = RunCoder(strm, in, out, error);
    // Runs on the failure paths too, since it frees the coder's memory. A stream that holds
    // nothing but LZMA_STREAM_INIT may also be passed to it.
    lzma_end(&strm);
    return ok;
}

bool LzmaDecompress(std::FILE* in, ReplacingFile& out, std::string& error) {
    // The .lzma decoder reads the 13-byte header itself and decodes exactly the length
    // it names (or up to the end marker when the length is -1).
    lzma_stream strm = LZMA_STREAM_INIT;
    lzma_ret rc = lzma_alone_decoder(&strm, kLzmaMemoryLimit);
    bool ok = rc == LZMA_OK;
    if (!ok) error = LzmaMessage(rc);
    if (ok) ok = RunCoder(strm, in, out, error);
    lzma_end(&strm);
    return ok;
}

// The output is written beside outFile and replaces it only when the job succeeded, so a
// missing input, damaged data or a kill leaves an earlier result as it was.
bool RunLzmaJob(bool compress, const std::string& inFile, const std::string& outFile, std::string& error) {
    // Writing over the input would replace it with its own result.
    std::error_code ec;
    if (inFile == outFile || fs::equivalent(inFile, outFile, ec)) {
        error = "input and output are the same file";
        return false;
    }
    File in = OpenFile(inFile, "rb");
    // An error that equivalent left in ec does no harm: file_size clears ec when it succeeds. If
    // the file did not open, size is 0 and the test of in below ends the job.
    const auto size = in ? fs::file_size(inFile, ec) : 0;
    if (!in || ec) {
        error = "cannot open " + inFile;
        return false;
    }
    ReplacingFile out;
    if (!out.Open(outFile, error)) return false;
    const bool ok = compress ? LzmaCompress(in.get(), size, out, error) : LzmaDecompress(in.get(), out, error);
    return ok && out.Commit(error);
}

std::optional<CryptUtils::Bytes> RunCipher(const EVP_CIPHER* cipher, bool encrypt, const CryptUtils::Bytes& data,
                                           std::string_view key, std::string_view iv, const char* name) {
    // The null test must stay first, as the length queries need a cipher. Triple DES takes a
    // 24-byte key and an 8-byte IV; AES in CBC mode takes a 16-byte IV with each of its key
    // lengths. OpenSSL reads as many bytes as the cipher needs without knowing the length of the
    // text, so a shorter one must not get past this point.
    if (!cipher || key.size() != static_cast<std::size_t>(EVP_CIPHER_get_key_length(cipher)) ||
        iv.size() != static_cast<std::size_t>(EVP_CIPHER_get_iv_length(cipher))) {
        engine::Debug::LogError(std::string(name) + ": key or IV of the wrong length");
        return std::nullopt;
    }
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    // Padding makes the result up to one block longer than the input: 16 bytes under AES become
    // 32, with 16 from the update and 16 from the final call. The vector starts out larger than
    // needed and is cut to len1 + len2 at the end.
    CryptUtils::Bytes out(data.size() + static_cast<std::size_t>(EVP_CIPHER_get_block_size(cipher)) + 16);
    int len1 = 0, len2 = 0;
    const auto* k = reinterpret_cast<const unsigned char*>(key.data());
    const auto* v = reinterpret_cast<const unsigned char*>(iv.data());
    bool ok = ctx && EVP_CipherInit_ex(ctx.get(), cipher, nullptr, k, v, encrypt ? 1 : 0) == 1 &&
              EVP_CipherUpdate(ctx.get(), out.data(), &len1, data.data(), static_cast<int>(data.size())) == 1 &&
              EVP_CipherFinal_ex(ctx.get(), out.data() + len1, &len2) == 1;
    if (!ok) {
        engine::Debug::LogError(std::string(name) + (encrypt ? ": encryption failed" : ": data does not decrypt"));
        return std::nullopt;
    }
    out.resize(static_cast<std::size_t>(len1 + len2));
    return out;
}

// The key length alone chooses the AES variant. Another length gives nullptr, which RunCipher
// reports as a wrong key length.
const EVP_CIPHER* AesFor(std::size_t keyLength) {
    switch (keyLength) {
        case 16: return EVP_aes_128_cbc();
        case 24: return EVP_aes_192_cbc();
        case 32: return EVP_aes_256_cbc();
        default: return nullptr;
    }
}

// XOR with the same mask undoes itself, so one function serves both directions. Under kMaskC the
// bytes 0x41 0x42 become 0x1B 0xE7, and a second pass brings 0x41 0x42 back.
void Mask(CryptUtils::Bytes& bytes, const std::uint8_t (&mask)[2]) {
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] ^= mask[i & 1];
}

// Guards the flag and both strings below, which one thread may read through DefaultKeyAndIV while
// another sets them.
std::mutex gDefaultsMutex;
bool gDefaultsLoaded = false;
std::string gDefaultKey;
std::string gDefaultIv;

// Called with gDefaultsMutex held. A new engine run in the same process reads them again.
void MarkDefaultsLoaded() {
    gDefaultsLoaded = true;
    // The static makes the registration happen once per process, however often defaults are set or
    // loaded. The registered function takes gDefaultsMutex itself, so it must not be run by code
    // that already holds it. It resets only the flag, and the next lookup then reads the resource,
    // even if the earlier values came from SetDefaultKeyAndIV.
    static const bool entered = [] {
        SingletonRegistry::Enter([] {
            std::lock_guard<std::mutex> lock(gDefaultsMutex);
            gDefaultsLoaded = false;
        });
        return true;
    }();
    (void)entered;
}

}  // namespace

const std::array<std::uint32_t, 256>& CryptUtils::crcTable() {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            // Each step shifts out one bit and applies the polynomial if that bit was 1. For n =
            // 128, seven plain shifts leave 1 and the eighth step gives 0xEDB88320, so that is
            // entry 128.
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

std::uint32_t CryptUtils::CRC32(const void* data, std::size_t length) {
    // The same reflected CRC as crcTable gives, computed many bytes at a time.
    return Crc32::Update(0, data, length);
}

std::uint32_t CryptUtils::CRC32FromFile(const std::string& path) {
    File f = OpenFile(path, "rb");
    if (!f) {
        engine::Debug::LogError("File not exist at: " + path);
        return 0;
    }
    std::vector<std::uint8_t>& buf = ThreadIoBuffers().in;
    // The value is carried from chunk to chunk, so the result equals CRC32 over the whole file at
    // once and doesn't depend on the buffer size.
    std::uint32_t crc = 0;
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), f.get())) > 0) crc = Crc32::Update(crc, buf.data(), n);
    // fread gives 0 both at the end and on an error. This test tells them apart, so the CRC of a
    // partly read file is not returned as a result.
    if (std::ferror(f.get())) {
        engine::Debug::LogError("Cannot read file: " + path);
        return 0;
    }
    return crc;
}

// The bytes are taken by shifts, so the text doesn't depend on the byte order of the machine. A
// CRC of 1 gives the bytes 01 00 00 00 and the text "AQAAAA==".
std::string CryptUtils::CRC32ToBase64(std::uint32_t crc) {
    const std::uint8_t b[4] = {static_cast<std::uint8_t>(crc), static_cast<std::uint8_t>(crc >> 8),
                               static_cast<std::uint8_t>(crc >> 16), static_cast<std::uint8_t>(crc >> 24)};
    return ToBase64(b, 4);
}

std::string CryptUtils::CRC32Base64(const Bytes& bytes) { return CRC32ToBase64(CRC32(bytes)); }
std::string CryptUtils::CRC32Base64(std::string_view text) { return CRC32ToBase64(CRC32(text)); }
std::string CryptUtils::CRC32Base64FromFile(const std::string& path) { return CRC32ToBase64(CRC32FromFile(path)); }

std::string CryptUtils::Md5(const void* data, std::size_t length) {
    Md5Context md5;
    md5.Update(data, length);
    return md5.Final();
}

std::string CryptUtils::Md5FromFile(const std::string& path) {
    File f = OpenFile(path, "rb");
    if (!f) {
        engine::Debug::LogError("File not exist at: " + path);
        return "";
    }
    Md5Context md5;
    std::vector<std::uint8_t>& buf = ThreadIoBuffers().in;
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), f.get())) > 0) md5.Update(buf.data(), n);
    if (std::ferror(f.get())) {
        engine::Debug::LogError("Cannot read file: " + path);
        return "";
    }
    return md5.Final();
}

void CryptUtils::Md5Asyn(Bytes bytes, std::function<void(const std::string&)> onFinished) {
    // The worker writes the digest into this shared string and the completion function reads it.
    // Sharing the input as well means that copying the work function copies a pointer and not the
    // data.
    auto result = std::make_shared<std::string>();
    auto input = std::make_shared<Bytes>(std::move(bytes));
    ThreadWatcher::Launch(
        "__MD5Thread__", [input, result] { *result = Md5(*input); },
        [result, onFinished = std::move(onFinished)] {
            lastMd5Value = *result;
            if (onFinished) onFinished(*result);
        });
}

void CryptUtils::Md5FromFileAsyn(const std::string& filePath, std::function<void(const std::string&)> onFinished) {
    Bytes bytes;
    if (!ReadWhole(filePath, bytes)) {
        // The caller still hears back, with the empty result the synchronous form gives.
        engine::Debug::LogError("File not exist at: " + filePath);
        // The empty job sends the callback down the same path as a real one, so callers need not
        // handle a failed read differently.
        ThreadWatcher::Launch(
            "__MD5Thread__", [] {},
            [onFinished = std::move(onFinished)] {
                // Cleared so that the hash of an earlier job isn't taken for the result of this
                // one.
                lastMd5Value.clear();
                if (onFinished) onFinished("");
            });
        return;
    }
    Md5Asyn(std::move(bytes), std::move(onFinished));
}

bool CryptUtils::CompressFileLZMA(const std::string& inFile, const std::string& outFile) {
    std::string error;
    if (RunLzmaJob(true, inFile, outFile, error)) return true;
    engine::Debug::LogError("LZMA compress " + inFile + ": " + error);
    return false;
}

bool CryptUtils::DecompressFileLZMA(const std::string& inFile, const std::string& outFile) {
    std::string error;
    if (RunLzmaJob(false, inFile, outFile, error)) return true;
    engine::Debug::LogError("LZMA decompress " + inFile + ": " + error);
    return false;
}

// The job's true or false is not passed on: onFinished gets key after a failure as well, and the
// reason appears only in the log.
void CryptUtils::CompressFileLZMAAsyn(const std::string& inFile, const std::string& outFile, const std::string& key,
                                      std::function<void(const std::string&)> onFinished) {
    ThreadWatcher::Launch(
        "__LZMAThread__", [inFile, outFile] { CompressFileLZMA(inFile, outFile); },
        [key, onFinished = std::move(onFinished)] {
            if (onFinished) onFinished(key);
        });
}

void CryptUtils::DecompressFileLZMAAsyn(const std::string& inFile, const std::string& outFile, const std::string& key,
                                        std::function<void(const std::string&)> onFinished) {
    ThreadWatcher::Launch(
        "__LZMAThread__", [inFile, outFile] { DecompressFileLZMA(inFile, outFile); },
        [key, onFinished = std::move(onFinished)] {
            if (onFinished) onFinished(key);
        });
}

bool CryptUtils::IsLZMACompressFile(const std::string& path) {
    File f = OpenFile(path, "rb");
    if (!f) return false;
    std::uint8_t b[4];
    if (std::fread(b, 1, 4, f.get()) != 4) return false;
    // Reads the bytes as a little-endian number: 5D 00 00 40 gives 0x4000005D. This matches the
    // property byte and dictionary size LzmaCompress writes; an LZMA file with an 8 MiB dictionary
    // starts 5D 00 00 80 and gives false.
    const std::uint32_t v = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
    return v == 0x4000005Du;
}

std::optional<CryptUtils::Bytes> CryptUtils::TripleDESEncrypt(const Bytes& data, std::string_view key, std::string_view iv) {
    return RunCipher(EVP_des_ede3_cbc(), true, data, key, iv, "TripleDES");
}
std::optional<CryptUtils::Bytes> CryptUtils::TripleDESDecrypt(const Bytes& data, std::string_view key, std::string_view iv) {
    return RunCipher(EVP_des_ede3_cbc(), false, data, key, iv, "TripleDES");
}
std::optional<CryptUtils::Bytes> CryptUtils::AESEncrypt(const Bytes& data, std::string_view key, std::string_view iv) {
    return RunCipher(AesFor(key.size()), true, data, key, iv, "AES");
}
std::optional<CryptUtils::Bytes> CryptUtils::AESDecrypt(const Bytes& data, std::string_view key, std::string_view iv) {
    return RunCipher(AesFor(key.size()), false, data, key, iv, "AES");
}

namespace {
// With aes false this is type C, Triple DES over kMaskC; with aes true it is type T, AES over
// kMaskT. Padding gives even empty content one cipher block, so an empty result here means
// failure.
std::string MaskedEncrypt(const std::string& content, const std::string& pw, const std::string& iv, bool aes) {
    CryptUtils::Bytes bytes(content.begin(), content.end());
    Mask(bytes, aes ? kMaskT : kMaskC);
    auto sealed = aes ? CryptUtils::AESEncrypt(bytes, pw, iv) : CryptUtils::TripleDESEncrypt(bytes, pw, iv);
    return sealed ? CryptUtils::ToBase64(*sealed) : std::string();
}
// Undoes MaskedEncrypt in reverse order. The mask lies under the cipher, so it can be taken off
// only after deciphering, and the same aes value must be used as for encryption.
std::string MaskedDecrypt(const std::string& content, const std::string& pw, const std::string& iv, bool aes) {
    auto data = CryptUtils::FromBase64(content);
    if (!data) {
        engine::Debug::LogError("Decrypt: the text is not Base64");
        return "";
    }
    auto plain = aes ? CryptUtils::AESDecrypt(*data, pw, iv) : CryptUtils::TripleDESDecrypt(*data, pw, iv);
    if (!plain) return "";
    Mask(*plain, aes ? kMaskT : kMaskC);
    return std::string(plain->begin(), plain->end());
}
// Accepts the letter or the number of the enum value. On an unknown name type stays unset, so
// callers must test the result before they use it.
bool ParseType(const std::string& name, CryptUtils::EncryptType& type) {
    if (name == "C" || name == "1") type = CryptUtils::EncryptType::C;
    else if (name == "T" || name == "2") type = CryptUtils::EncryptType::T;
    else if (name == "N" || name == "3") type = CryptUtils::EncryptType::N;
    else {
        engine::Debug::LogError("Unknown encrypt type: " + name);
        return false;
    }
    return true;
}
}  // namespace

std::string CryptUtils::EncryptC(const std::string& content, const std::string& pw, const std::string& iv) {
    return MaskedEncrypt(content, pw, iv, false);
}
std::string CryptUtils::DecryptC(const std::string& content, const std::string& pw, const std::string& iv) {
    return MaskedDecrypt(content, pw, iv, false);
}
std::string CryptUtils::EncryptT(const std::string& content, const std::string& pw, const std::string& iv) {
    return MaskedEncrypt(content, pw, iv, true);
}
std::string CryptUtils::DecryptT(const std::string& content, const std::string& pw, const std::string& iv) {
    return MaskedDecrypt(content, pw, iv, true);
}

std::string CryptUtils::Encrypt(const std::string& content, const std::string& pw, const std::string& iv, EncryptType type) {
    switch (type) {
        case EncryptType::C: return EncryptC(content, pw, iv);
        case EncryptType::T: return EncryptT(content, pw, iv);
        case EncryptType::N: return content;
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return "";
}

std::string CryptUtils::Decrypt(const std::string& content, const std::string& pw, const std::string& iv, EncryptType type) {
    switch (type) {
        case EncryptType::C: return DecryptC(content, pw, iv);
        case EncryptType::T: return DecryptT(content, pw, iv);
        case EncryptType::N: return content;
    }
    return "";
}

std::string CryptUtils::Encrypt(const std::string& content, const std::string& pw, const std::string& iv, const std::string& typeName) {
    EncryptType type;
    return ParseType(typeName, type) ? Encrypt(content, pw, iv, type) : std::string();
}

std::string CryptUtils::Decrypt(const std::string& content, const std::string& pw, const std::string& iv, const std::string& typeName) {
    EncryptType type;
    return ParseType(typeName, type) ? Decrypt(content, pw, iv, type) : std::string();
}

std::string CryptUtils::Encrypt(const std::string& content) { return Encrypt(content, EncryptType::C); }
std::string CryptUtils::Decrypt(const std::string& content) { return Decrypt(content, EncryptType::C); }

std::string CryptUtils::Encrypt(const std::string& content, EncryptType type) {
    std::string key, iv;
    // The defaults are copied out under the lock, and the cipher then works on the copies without
    // holding it.
    if (!DefaultKeyAndIV(key, iv)) return "";
    return Encrypt(content, key, iv, type);
}

std::string CryptUtils::Decrypt(const std::string& content, EncryptType type) {
    std::string key, iv;
    if (!DefaultKeyAndIV(key, iv)) return "";
    return Decrypt(content, key, iv, type);
}

// Lengths are not checked here: a key or IV that doesn't fit the cipher is reported by RunCipher
// on first use.
void CryptUtils::SetDefaultKeyAndIV(const std::string& key, const std::string& iv) {
    std::lock_guard<std::mutex> lock(gDefaultsMutex);
    gDefaultKey = key;
    gDefaultIv = iv;
    MarkDefaultsLoaded();
}

bool CryptUtils::DefaultKeyAndIV(std::string& key, std::string& iv) {
    std::lock_guard<std::mutex> lock(gDefaultsMutex);
    if (!gDefaultsLoaded) {
        std::optional<std::string> text = engine::Resources::LoadText("CryptSettings");
        engine::Json j = text ? engine::Json::parse(*text, nullptr, false) : engine::Json();
        // A missing resource, broken JSON, and absent or non-string fields all fail this test, so
        // the reads below find strings. The flag then stays false, and the next call tries the
        // resource again.
        if (j.is_object() && j.value("defaultKey", engine::Json()).is_string() && j.value("defaultIV", engine::Json()).is_string()) {
            gDefaultKey = j["defaultKey"].get<std::string>();
            gDefaultIv = j["defaultIV"].get<std::string>();
            MarkDefaultsLoaded();
        } else {
            engine::Debug::LogError("CryptSettings: no default key and IV packaged");
            return false;
        }
    }
    key = gDefaultKey;
    iv = gDefaultIv;
    return true;
}

std::string CryptUtils::ToBase64(const std::uint8_t* data, std::size_t length) {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((length + 2) / 3 * 4);
    std::size_t i = 0;
    // Written as i + 2 < length because length is unsigned and length - 2 would wrap round for
    // inputs of 0 or 1 byte.
    for (; i + 2 < length; i += 3) {
        const std::uint32_t v = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    // One or two bytes are left over. One gives two characters and "==", two give three characters
    // and "=": "M" becomes "TQ==" and "Ma" becomes "TWE=".
    if (i < length) {
        std::uint32_t v = data[i] << 16;
        if (i + 1 < length) v |= data[i + 1] << 8;
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += i + 1 < length ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<CryptUtils::Bytes> CryptUtils::FromBase64(std::string_view text) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    // White space goes first, so that wrapped text passes the length test below. Empty text gives
    // an empty result, not nullopt.
    std::string clean;
    for (char c : text) {
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t') clean += c;
    }
    if (clean.size() % 4 != 0) return std::nullopt;
    Bytes out;
    out.reserve(clean.size() / 4 * 3);
    for (std::size_t i = 0; i < clean.size(); i += 4) {
        int v[4];
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = clean[i + k];
            // Padding counts only in the last two places of the last group. Anywhere else '='
            // falls through to value(), which rejects it.
            if (c == '=' && i + 4 == clean.size() && k >= 2) {
                v[k] = 0;
                ++pad;
                continue;
            }
            // Once padding has begun no other character may follow, so "AB=C" is refused.
            if (pad > 0) return std::nullopt;
            v[k] = value(c);
            if (v[k] < 0) return std::nullopt;
        }
        const std::uint32_t n = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
        // Each padding sign takes one byte off the group's three. "TQ==" gives n = 0x4D0000 with
        // pad 2, so only 0x4D is stored.
        out.push_back(static_cast<std::uint8_t>(n >> 16));
        if (pad < 2) out.push_back(static_cast<std::uint8_t>(n >> 8));
        if (pad < 1) out.push_back(static_cast<std::uint8_t>(n));
    }
    return out;
}
