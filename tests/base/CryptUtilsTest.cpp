/*
 * Exercises CryptUtils, covering CRC-32, MD5, Base64, LZMA files, ciphers and worker-thread jobs,
 * by comparing against known values and by round trips. The tests run on the EngineTest fixture,
 * whose dataDir holds the scratch files and whose logs are counted to pin how many error lines a
 * failure leaves. Failure is expected as a return value, such as an empty string, false, zero or
 * an empty optional. Synchronous tests check the result at once, whereas the job tests start work
 * and step frames until a callback has filled a local captured by reference.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include "base/Crc32.h"
#include "base/CryptUtils.h"
#include "engine/scene/GameObject.h"
#include "tests/support/EngineTest.h"
#include "tests/support/Files.h"

namespace fs = std::filesystem;

namespace {

using testsupport::ReadAll;
using testsupport::WriteAll;


// Writes the high nibble first, so 0x3A gives "3a". The elements must be unsigned, since a
// negative value shifted right would index before the digit table.
std::string Hex(const CryptUtils::Bytes& b) {
    static const char* d = "0123456789abcdef";
    std::string s;
    for (auto c : b) {
        s += d[c >> 4];
        s += d[c & 15];
    }
    return s;
}

CryptUtils::Bytes FromText(const std::string& s) { return CryptUtils::Bytes(s.begin(), s.end()); }

// Mixed content that compresses, but not to nothing.
std::string SampleData(std::size_t size) {
    // The fixed seed gives the same text on every run, so a failing size or digest can be
    // reproduced.
    std::mt19937 rng(7);
    std::string s;
    s.reserve(size);
    while (s.size() < size) s += "line " + std::to_string(rng() % 1000) + " of the sample\n";
    // The loop stops up to one line too long; the cut makes the length exact, which the LZMA
    // header check relies on.
    s.resize(size);
    return s;
}

class CryptUtilsTest : public testsupport::EngineTest {};

TEST_F(CryptUtilsTest, Crc32MatchesTheStandardCheckValues) {
    // No bytes means the all-ones start value is inverted straight back, which leaves zero.
    EXPECT_EQ(CryptUtils::CRC32(CryptUtils::Bytes{}), 0u);
    EXPECT_EQ(CryptUtils::CRC32(std::string_view("123456789")), 0xCBF43926u);
    EXPECT_EQ(CryptUtils::crcTable()[1], 0x77073096u);
    EXPECT_EQ(CryptUtils::crcTable()[255], 0x2D02EF8Du);
    // Four zero bytes are one full group of three plus a single byte, hence six letters and two
    // pads.
    EXPECT_EQ(CryptUtils::CRC32Base64(CryptUtils::Bytes{}), "AAAAAA==");
    // 0xCBF43926 least significant byte first: 26 39 F4 CB.
    EXPECT_EQ(CryptUtils::CRC32Base64(std::string_view("123456789")), "Jjn0yw==");

    const fs::path file = dataDir / "crc.bin";
    // A reader working in blocks smaller than these 3 MiB must carry the running value from one
    // block to the next to match the in-memory result.
    const std::string data = SampleData(3 << 20);
    WriteAll(file, data);
    EXPECT_EQ(CryptUtils::CRC32FromFile(file.string()), CryptUtils::CRC32(std::string_view(data)));
    // Zero is also the checksum of empty input, so only the logged error tells a missing file
    // apart.
    EXPECT_EQ(CryptUtils::CRC32FromFile((dataDir / "missing").string()), 0u);
    EXPECT_EQ(logs.Count(engine::LogType::Error), 1);
}

TEST_F(CryptUtilsTest, FastCrcAgreesWithTheTableForEveryLengthAndAlignment) {
    std::mt19937 rng(3);
    std::vector<std::uint8_t> data(5000);
    for (auto& b : data) b = static_cast<std::uint8_t>(rng());
    const auto& table = CryptUtils::crcTable();
    // The furthest read ends at 8 + 4103 = 4111, inside the 5000-byte buffer. The lengths sit on
    // and around multiples of 16 and 64, where a block-wise routine would hand over to its tail.
    for (std::size_t offset : {0, 1, 3, 8}) {
        for (std::size_t length : {0, 1, 15, 16, 63, 64, 65, 79, 80, 127, 128, 200, 1023, 4096 + 7}) {
            std::uint32_t expected = 0xFFFFFFFFu;
            // One table step per byte: the low byte of the running value, mixed with the data
            // byte, selects the entry, and the rest moves down by eight. The inversion waits until
            // the comparison, so length 0 yields ~0xFFFFFFFF = 0.
            for (std::size_t i = 0; i < length; ++i) expected = table[(expected ^ data[offset + i]) & 0xFF] ^ (expected >> 8);
            EXPECT_EQ(CryptUtils::CRC32(data.data() + offset, length), ~expected) << offset << "+" << length;
        }
    }
    // Fed in pieces, the running value continues where it stopped.
    const std::uint32_t whole = Crc32::Update(0, data.data(), data.size());
    // The split at 100 falls inside a 16-byte block (6 * 16 + 4), and the first return value goes
    // in unchanged as the second call's start.
    EXPECT_EQ(Crc32::Update(Crc32::Update(0, data.data(), 100), data.data() + 100, data.size() - 100), whole);
}

TEST_F(CryptUtilsTest, Md5IsThirtyTwoUpperCaseHexDigits) {
    EXPECT_EQ(CryptUtils::Md5(std::string_view("")), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(CryptUtils::Md5(std::string_view("abc")), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(CryptUtils::Md5(FromText("abc")), "900150983CD24FB0D6963F7D28E17F72");

    const fs::path file = dataDir / "md5.bin";
    // The 17 extra bytes leave the last 64-byte MD5 block partly filled.
    const std::string data = SampleData((2 << 20) + 17);
    WriteAll(file, data);
    EXPECT_EQ(CryptUtils::Md5FromFile(file.string()), CryptUtils::Md5(std::string_view(data)));
    // An empty string can only mean failure, because even empty input has a 32-digit digest.
    EXPECT_EQ(CryptUtils::Md5FromFile((dataDir / "missing").string()), "");
    EXPECT_EQ(logs.Count(engine::LogType::Error), 1);
}

TEST_F(CryptUtilsTest, Base64RoundTripsAndRejectsMalformedText) {
    // Lengths 0 to 5 cover no, two and one pad characters, both for a lone group and after a full
    // one.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}};
    for (const auto& [plain, coded] : cases) {
        EXPECT_EQ(CryptUtils::ToBase64(FromText(plain)), coded);
        auto back = CryptUtils::FromBase64(coded);
        // Decoding "" must give a present but empty value, so presence, not size, marks success.
        // The assertion also guards the dereference below.
        ASSERT_TRUE(back.has_value()) << coded;
        EXPECT_EQ(std::string(back->begin(), back->end()), plain);
    }
    // In order: a length that is not a multiple of four, too many pads, a character outside the
    // alphabet, and data after the padding.
    for (const char* bad : {"Zg=", "Z===", "Zm9v!A==", "Zg==Zg=="}) EXPECT_FALSE(CryptUtils::FromBase64(bad).has_value()) << bad;
}

TEST_F(CryptUtilsTest, LzmaFileHasTheClassicHeaderAndRoundTrips) {
    const fs::path in = dataDir / "in.bin", packed = dataDir / "in.bin.7z", out = dataDir / "out.bin";
    const std::string data = SampleData(300000);
    WriteAll(in, data);
    // A longer stale output must not keep its tail.
    WriteAll(packed, std::string(2'000'000, 'x'));
    WriteAll(out, std::string(2'000'000, 'y'));

    ASSERT_TRUE(CryptUtils::CompressFileLZMA(in.string(), packed.string()));
    const std::string header = ReadAll(packed).substr(0, 13);
    // 0x5D packs lc 3, lp 0 and pb 2 as (2 * 5 + 0) * 9 + 3 = 93. Four little-endian bytes give
    // the dictionary size, 0x00400000 or 4 MiB, and eight more give the unpacked length.
    const unsigned char expected[13] = {0x5D, 0, 0, 0x40, 0, 0xE0, 0x93, 0x04, 0, 0, 0, 0, 0};  // 300000 = 0x493E0
    // The explicit length is needed because the header's second byte is zero and would end a C
    // string.
    EXPECT_EQ(header, std::string(reinterpret_cast<const char*>(expected), 13));
    // The stale file held 2,000,000 bytes, so this also shows that its tail is gone.
    EXPECT_LT(fs::file_size(packed), data.size());
    EXPECT_TRUE(CryptUtils::IsLZMACompressFile(packed.string()));
    EXPECT_FALSE(CryptUtils::IsLZMACompressFile(in.string()));

    ASSERT_TRUE(CryptUtils::DecompressFileLZMA(packed.string(), out.string()));
    EXPECT_EQ(ReadAll(out), data);
    // Includes the negative format check above: finding that a file is not LZMA must not be logged
    // as an error.
    EXPECT_EQ(logs.Count(engine::LogType::Error), 0) << logs.Dump();
}

TEST_F(CryptUtilsTest, LzmaOfAnEmptyFileRoundTrips) {
    const fs::path in = dataDir / "empty", packed = dataDir / "empty.7z", out = dataDir / "empty.out";
    WriteAll(in, "");
    ASSERT_TRUE(CryptUtils::CompressFileLZMA(in.string(), packed.string()));
    ASSERT_TRUE(CryptUtils::DecompressFileLZMA(packed.string(), out.string()));
    // fs::file_size throws when the path is absent, so decompressing must really create the empty
    // file.
    EXPECT_EQ(fs::file_size(out), 0u);
}

TEST_F(CryptUtilsTest, BadLzmaInputFailsWithOneLineAndKeepsTheEarlierOutput) {
    const fs::path in = dataDir / "in.bin", packed = dataDir / "in.7z", out = dataDir / "out.bin";
    WriteAll(in, SampleData(200000));
    ASSERT_TRUE(CryptUtils::CompressFileLZMA(in.string(), packed.string()));
    const std::string whole = ReadAll(packed);

    // Half the file keeps a valid header, 13 bytes are a header with no stream, and 7 bytes stop
    // two bytes into the length field (1 + 4 + 2). The last entry was never LZMA.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"truncated stream", whole.substr(0, whole.size() / 2)},
        {"header only", whole.substr(0, 13)},
        {"short header", whole.substr(0, 7)},
        {"garbage", std::string(5000, '\x7f')},
    };
    for (const auto& [label, bytes] : cases) {
        logs.Clear();
        const fs::path bad = dataDir / "bad.7z";
        WriteAll(bad, bytes);
        // Rewritten for each case, so damage done by one case cannot pass unnoticed in the next.
        WriteAll(out, "earlier");
        EXPECT_FALSE(CryptUtils::DecompressFileLZMA(bad.string(), out.string())) << label;
        EXPECT_EQ(ReadAll(out), "earlier") << label;
        EXPECT_EQ(logs.Count(engine::LogType::Error), 1) << label << "\n" << logs.Dump();
    }

    // A missing input leaves an earlier result alone, in both directions.
    for (bool compress : {true, false}) {
        logs.Clear();
        const std::string missing = (dataDir / "missing").string();
        EXPECT_FALSE(compress ? CryptUtils::CompressFileLZMA(missing, out.string())
                              : CryptUtils::DecompressFileLZMA(missing, out.string()));
        // The text is still the one written by the last round of the loop above.
        EXPECT_EQ(ReadAll(out), "earlier");
        EXPECT_EQ(logs.Count(engine::LogType::Error), 1);
    }
    // Nothing is left beside the target.
    for (const auto& entry : fs::directory_iterator(dataDir)) {
        EXPECT_EQ(entry.path().string().find(".part-"), std::string::npos) << entry.path();
    }
    // Decoding onto its own input would truncate the input first.
    EXPECT_FALSE(CryptUtils::DecompressFileLZMA(packed.string(), packed.string()));
    EXPECT_EQ(ReadAll(packed), whole);
}

// The dictionary field is 0xFFFFFFFF, one byte short of 4 GiB, while the length field asks for
// only 16 bytes of output. The strings are built with explicit lengths (5 + 8 + 17 = 30) because
// they contain zero bytes.
TEST_F(CryptUtilsTest, LzmaDictionaryBeyondTheMemoryLimitIsRefused) {
    // 30 bytes whose header asks for a 4 GiB dictionary.
    std::string bomb = std::string("\x5D\xFF\xFF\xFF\xFF", 5) + std::string("\x10\0\0\0\0\0\0\0", 8) + std::string(17, '\0');
    const fs::path bad = dataDir / "bomb.7z", out = dataDir / "bomb";
    WriteAll(bad, bomb);
    EXPECT_FALSE(CryptUtils::DecompressFileLZMA(bad.string(), out.string()));
    EXPECT_FALSE(fs::exists(out));
    EXPECT_EQ(logs.Count("memory limit"), 1) << logs.Dump();
}

TEST_F(CryptUtilsTest, CiphersMatchKnownVectorsAndRoundTrip) {
    // Sixteen bytes fill whole blocks in both ciphers, so padding adds a complete block: 24 bytes
    // of Triple DES output and 32 of AES.
    const CryptUtils::Bytes plain = FromText("hello world 1234");
    auto des = CryptUtils::TripleDESEncrypt(plain, "MarrowValePloomKey2024!!", "Ploom@MV");
    ASSERT_TRUE(des.has_value());
    EXPECT_EQ(Hex(*des), "30de8e08583520fcd8bb2be85afd93bc2720cc6592fad4dd");
    auto aes = CryptUtils::AESEncrypt(plain, "0123456789abcdef0123456789abcdef", "fedcba9876543210");
    ASSERT_TRUE(aes.has_value());
    EXPECT_EQ(Hex(*aes), "8e0a8f127fedccc9c1080ab71726aefa2b363045ab4bab4ab4a87f3ebce36b3f");
    EXPECT_EQ(CryptUtils::AESDecrypt(*aes, "0123456789abcdef0123456789abcdef", "fedcba9876543210"), plain);

    const std::string key = "MarrowValePloomKey2024!!", iv = "Ploom@MV";
    const std::string aesKey = "0123456789abcdef", aesIv = "fedcba9876543210";
    // The 1000-byte text is a multiple of the 8-byte block but not of the 16-byte one, so the two
    // ciphers pad it differently.
    for (const std::string& text : std::vector<std::string>{"", "x", "héllo, wörld", std::string(1000, 'q')}) {
        const std::string c = CryptUtils::EncryptC(text, key, iv);
        // For the empty text this demands non-empty output, which padding provides.
        EXPECT_NE(c, text);
        EXPECT_EQ(CryptUtils::DecryptC(c, key, iv), text);
        const std::string t = CryptUtils::EncryptT(text, aesKey, aesIv);
        EXPECT_EQ(CryptUtils::DecryptT(t, aesKey, aesIv), text);
        EXPECT_EQ(CryptUtils::Encrypt(text, key, iv, CryptUtils::EncryptType::N), text);
        EXPECT_EQ(CryptUtils::Encrypt(text, key, iv, "C"), c);
    }
    // The masks change the bytes before the cipher sees them.
    EXPECT_NE(CryptUtils::EncryptC("hello world 1234", key, iv), CryptUtils::ToBase64(*des));
    EXPECT_EQ(logs.Count(engine::LogType::Error), 0) << logs.Dump();
}

TEST_F(CryptUtilsTest, CipherMisuseGivesEmptyWithOneLine) {
    const std::string key = "MarrowValePloomKey2024!!", iv = "Ploom@MV";
    // The calls are wrapped in functions so that each runs after the log is cleared. In the
    // wrong-key case the inner encryption must succeed silently, as a single error line is allowed
    // for both calls.
    const std::vector<std::pair<std::string, std::function<std::string()>>> cases = {
        {"short key", [&] { return CryptUtils::EncryptC("text", "short", iv); }},
        {"short iv", [&] { return CryptUtils::EncryptT("text", "0123456789abcdef", "iv"); }},
        {"not base64", [&] { return CryptUtils::DecryptC("###", key, iv); }},
        {"wrong key", [&] { return CryptUtils::DecryptC(CryptUtils::EncryptC("text", key, iv), "XarrowValePloomKey2024!?", iv); }},
        {"unknown type", [&] { return CryptUtils::Encrypt("text", key, iv, "Q"); }},
    };
    for (const auto& [label, run] : cases) {
        logs.Clear();
        EXPECT_EQ(run(), "") << label;
        EXPECT_EQ(logs.Count(engine::LogType::Error), 1) << label << "\n" << logs.Dump();
    }
    EXPECT_EQ(CryptUtils::Encrypt("text", key, iv, static_cast<CryptUtils::EncryptType>(9)), "");
}

TEST_F(CryptUtilsTest, DefaultKeyAndIvComeFromThePackagedSetting) {
    std::string key, iv;
    ASSERT_TRUE(CryptUtils::DefaultKeyAndIV(key, iv));
    // Triple DES takes three 8-byte keys, 24 bytes together, and an IV of one 8-byte block.
    EXPECT_EQ(key.size(), 24u);
    EXPECT_EQ(iv.size(), 8u);
    const std::string sealed = CryptUtils::Encrypt("secret");
    EXPECT_EQ(sealed, CryptUtils::EncryptC("secret", key, iv));
    EXPECT_EQ(CryptUtils::Decrypt(sealed), "secret");

    // The new pair replaces the defaults for the calls that follow; sealed still comes from the
    // packaged pair.
    CryptUtils::SetDefaultKeyAndIV("ABCDEFGHIJKLMNOPQRSTUVWX", "12345678");
    EXPECT_EQ(CryptUtils::Encrypt("secret", CryptUtils::EncryptType::T), "");  // a 24-byte AES key needs a 16-byte IV
    EXPECT_EQ(CryptUtils::Decrypt(CryptUtils::Encrypt("secret")), "secret");
    EXPECT_NE(CryptUtils::Encrypt("secret"), sealed);
}

TEST_F(CryptUtilsTest, DefaultKeyMissingFromResourcesGivesEmpty) {
    // Passes only if no default pair is still held from another test, since a remembered one would
    // hide the missing setting.
    UseResourceRoot(dataDir);
    EXPECT_EQ(CryptUtils::Encrypt("secret"), "");
    EXPECT_EQ(logs.Count("CryptSettings"), 1);
}

// The worker threads need real time: frames run until the job reports, within a bound.
class CryptUtilsAsyncTest : public testsupport::EngineTest {
protected:
    // Callbacks arrive while frames are stepped, so waiting without Step would never end. The
    // bound counts frames, not time, and the final done() call also catches a job that finished in
    // the last step.
    template <class F>
    bool RunUntil(F done) {
        for (int i = 0; i < 200000 && !done(); ++i) {
            Step();
            std::this_thread::yield();
        }
        return done();
    }
};

TEST_F(CryptUtilsAsyncTest, EachMd5JobReportsItsOwnResult) {
    std::string first, second;
    // The 4 MiB job will probably outlast the short one started next, so the test accepts either
    // finishing order.
    CryptUtils::Md5Asyn(FromText(std::string(4 << 20, 'a')), [&](const std::string& md5) { first = md5; });
    CryptUtils::Md5Asyn(FromText("abc"), [&](const std::string& md5) { second = md5; });
    EXPECT_EQ(first, "");  // reported on a later frame, on the main thread
    EXPECT_NE(engine::GameObject::Find("__MD5Thread__"), nullptr);
    ASSERT_TRUE(RunUntil([&] { return !first.empty() && !second.empty(); }));
    EXPECT_EQ(first, CryptUtils::Md5(std::string(4 << 20, 'a')));
    EXPECT_EQ(second, "900150983CD24FB0D6963F7D28E17F72");
    // The static value is shared by the jobs and keeps one result only; the callbacks are what tie
    // a result to its job.
    EXPECT_TRUE(CryptUtils::lastMd5Value == first || CryptUtils::lastMd5Value == second);
    Step();
    EXPECT_EQ(engine::GameObject::Find("__MD5Thread__"), nullptr);
}

TEST_F(CryptUtilsAsyncTest, Md5OfAFileThatCannotBeReadStillCallsBackEmpty) {
    // The optional separates a callback that delivered "" from one that never ran.
    std::optional<std::string> result;
    // Preset so the last check proves that a failed job overwrites the earlier value.
    CryptUtils::lastMd5Value = "earlier";
    CryptUtils::Md5FromFileAsyn((dataDir / "missing").string(), [&](const std::string& md5) { result = md5; });
    ASSERT_TRUE(RunUntil([&] { return result.has_value(); }));
    EXPECT_EQ(*result, "");
    EXPECT_EQ(CryptUtils::lastMd5Value, "");
}

TEST_F(CryptUtilsAsyncTest, LzmaJobsCallBackWithTheirKey) {
    const fs::path in = dataDir / "in.bin", packed = dataDir / "in.7z", out = dataDir / "out.bin";
    const std::string data = SampleData(100000);
    WriteAll(in, data);
    std::string key;
    // The callback receives only the key and no success flag, so success is judged from the files.
    CryptUtils::CompressFileLZMAAsyn(in.string(), packed.string(), "pack", [&](const std::string& k) { key = k; });
    ASSERT_NE(engine::GameObject::Find("__LZMAThread__"), nullptr);
    ASSERT_TRUE(RunUntil([&] { return !key.empty(); }));
    EXPECT_EQ(key, "pack");
    // Without this the next wait would end at once on the key left by the first job.
    key.clear();
    CryptUtils::DecompressFileLZMAAsyn(packed.string(), out.string(), "unpack", [&](const std::string& k) { key = k; });
    ASSERT_TRUE(RunUntil([&] { return !key.empty(); }));
    EXPECT_EQ(key, "unpack");
    EXPECT_EQ(ReadAll(out), data);
}

}  // namespace
