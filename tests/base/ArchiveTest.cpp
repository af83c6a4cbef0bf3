/*
 * Checks Compress, GZipOutputStreamWithName and ZipHelper by writing archives and reading them
 * back. Files go below the fixture's dataDir, and libzip and zlib are called directly to build
 * inputs or inspect outputs, so a mistake shared by the writer and reader under test would still
 * show. The failure tests look at three things together: the return value, the files left on disk
 * and the number of log entries. Log counts add up within a test, which is why some tests clear
 * the logs before the next step.
 */
#include <gtest/gtest.h>
#include <zip.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "base/Compress.h"
#include "base/GZipOutputStreamWithName.h"
#include "base/ZipHelper.h"
#include "engine/core/Clock.h"
#include "tests/support/EngineTest.h"
#include "tests/support/Files.h"

namespace fs = std::filesystem;

namespace {

using testsupport::ReadAll;
using testsupport::WriteAll;


// Lists the names stored in a zip through libzip. An archive that cannot be opened also gives an
// empty set, so an empty result alone does not prove that a valid archive exists.
std::set<std::string> EntryNames(const fs::path& zipPath) {
    std::set<std::string> names;
    zip_t* za = zip_open(zipPath.c_str(), ZIP_RDONLY, nullptr);
    if (!za) return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) names.insert(zip_get_name(za, i, 0));
    zip_discard(za);
    return names;
}

// A zip written by libzip with the entry names given, as a hostile archive would carry them.
void MakeZip(const fs::path& zipPath, const std::vector<std::pair<std::string, std::string>>& entries) {
    zip_t* za = zip_open(zipPath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
    ASSERT_NE(za, nullptr);
    for (const auto& [name, data] : entries) {
        // libzip reads the buffer only when zip_close writes the archive, and the last argument of
        // zip_source_buffer makes it release the memory with free. The data therefore needs its
        // own malloc copy; the extra byte keeps the request above zero for empty data.
        char* copy = static_cast<char*>(std::malloc(data.size() + 1));
        std::memcpy(copy, data.data(), data.size());
        zip_source_t* src = zip_source_buffer(za, copy, data.size(), 1);
        ASSERT_GE(zip_file_add(za, name.c_str(), src, ZIP_FL_ENC_RAW), 0) << name;
    }
    ASSERT_EQ(zip_close(za), 0);
}

class ArchiveTest : public testsupport::EngineTest {};

TEST_F(ArchiveTest, CompressFileNames) {
    EXPECT_TRUE(Compress::IsCompressFile("a.7z"));
    // The extension counts anywhere in the name, not just at its end. GetDefaultFileName likewise
    // removes each ".7z", including the one in the folder name "x.7z".
    EXPECT_TRUE(Compress::IsCompressFile("a.7z.bak"));
    EXPECT_FALSE(Compress::IsCompressFile("a.zip"));
    EXPECT_EQ(Compress::GetCompressFileName("a.bin"), "a.bin.7z");
    EXPECT_EQ(Compress::GetDefaultFileName("x.7z/a.bin.7z"), "x/a.bin");
    EXPECT_FALSE(Compress::CompressDirectory(dataDir.string(), "out"));
}

TEST_F(ArchiveTest, CompressBesideAndDecompressWithoutTheExtension) {
    const fs::path in = dataDir / "level.bytes";
    const std::string data(50000, 'L');
    WriteAll(in, data);
    // The second argument has no effect here: the output lands beside the input under the input's
    // name plus ".7z".
    ASSERT_TRUE(Compress::CompressFile(in.string(), "ignored"));
    ASSERT_TRUE(fs::exists(dataDir / "level.bytes.7z"));
    // With the original gone, the later comparison can succeed only if decompression recreated the
    // file.
    fs::remove(in);
    ASSERT_TRUE(Compress::DecompressFile((dataDir / "level.bytes.7z").string(), "ignored"));
    EXPECT_EQ(ReadAll(in), data);

    EXPECT_FALSE(Compress::DecompressFileLZMA((dataDir / "none.7z").string(), (dataDir / "none").string()));
    EXPECT_EQ(logs.Count(engine::LogType::Error), 1);
    // A name without ".7z" would decompress onto itself.
    logs.Clear();
    EXPECT_FALSE(Compress::DecompressFile(in.string(), ""));
    EXPECT_EQ(ReadAll(in), data);
    EXPECT_EQ(logs.Count(engine::LogType::Error), 1);
}

// Inflates a whole gzip text in one call, or returns "<bad gzip>". Adding 16 to the window bits
// makes zlib expect a gzip wrapper and check its checksum and length. Z_FINISH needs the complete
// output to fit the 1 MiB buffer, so larger test data would be reported as bad.
std::string Gunzip(const std::string& gz) {
    z_stream zs{};
    inflateInit2(&zs, 16 + MAX_WBITS);
    std::string out(1 << 20, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gz.data()));
    zs.avail_in = static_cast<uInt>(gz.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    const int rc = inflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    inflateEnd(&zs);
    return rc == Z_STREAM_END ? out : "<bad gzip>";
}

// Reads the header byte by byte after a full write. Along the way it shows that a refused level
// leaves the stream usable, and that a write after Finish is refused and logged.
TEST_F(ArchiveTest, GzipHeaderCarriesNameCommentAndLocalTime) {
    engine::WallClock::SetZone(3600, "CET");
    std::ostringstream sink;
    {
        GZipOutputStreamWithName gz(sink);
        gz.SetFileName("save.json");
        gz.SetComment("v2");
        EXPECT_FALSE(gz.SetLevel(10));
        EXPECT_EQ(logs.Count("Compression level must be 0-9"), 1);
        EXPECT_TRUE(gz.SetLevel(9));
        EXPECT_TRUE(gz.Write(std::string(10000, 'z')));
        EXPECT_TRUE(gz.Write("tail"));
        EXPECT_TRUE(gz.Finish());
        EXPECT_EQ(gz.state(), GZipOutputStreamWithName::OutputState::Finished);
        EXPECT_FALSE(gz.Write("late"));
        EXPECT_EQ(logs.Count("Write not permitted in current state"), 1);
    }
    const std::string bytes = sink.str();
    ASSERT_GT(bytes.size(), 30u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0x1F);
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0x8B);
    EXPECT_EQ(bytes[2], 8);
    // The flag byte combines 0x08, a name is present, with 0x10, a comment is present.
    EXPECT_EQ(bytes[3], 0x18);
    std::uint32_t mtime = 0;
    // The gzip time field is little-endian, so byte 4 is the lowest. The expected value is Unix
    // time plus the 3600 seconds of the zone set above, whereas the gzip format itself defines the
    // field as plain Unix time.
    for (int i = 0; i < 4; ++i) mtime |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[4 + i])) << (8 * i);
    EXPECT_EQ(mtime, static_cast<std::uint32_t>(engine::WallClock::NowUnixSeconds() + 3600));
    EXPECT_EQ(static_cast<unsigned char>(bytes[9]), 0xFF);
    // The fixed header takes 10 bytes; the two zero-terminated texts follow, 9 + 1 + 2 + 1 = 13
    // bytes. The explicit length is needed because the literal contains zeros.
    EXPECT_EQ(bytes.substr(10, 13), std::string("save.json\0v2\0", 13));
    EXPECT_EQ(Gunzip(bytes), std::string(10000, 'z') + "tail");
}

// Switches the level halfway through the data and again just before Finish, when no more input
// follows. Both switches must leave one continuous stream that inflates to the full text.
TEST_F(ArchiveTest, GzipLevelChangeAfterDataKeepsEveryByte) {
    std::string data;
    // The formula gives varied but repeatable text, starting "0,7919,5831,".
    for (int i = 0; i < 50000; ++i) data += std::to_string(i * 7919 % 10007) + ",";
    std::ostringstream sink;
    GZipOutputStreamWithName gz(sink, 512);
    ASSERT_TRUE(gz.Write(data.substr(0, data.size() / 2)));
    EXPECT_TRUE(gz.SetLevel(1));
    EXPECT_EQ(gz.GetLevel(), 1);
    ASSERT_TRUE(gz.Write(data.substr(data.size() / 2)));
    EXPECT_TRUE(gz.SetLevel(9));
    ASSERT_TRUE(gz.Finish());
    EXPECT_EQ(Gunzip(sink.str()), data);
}

TEST_F(ArchiveTest, GzipWithoutNameOrDataIsStillValid) {
    std::ostringstream sink;
    GZipOutputStreamWithName gz(sink);
    // Dispose without a prior Finish must still complete the stream, trailer included, or Gunzip
    // would return its error text. The flag byte is 0 as neither a name nor a comment was set.
    gz.Dispose();
    EXPECT_EQ(gz.state(), GZipOutputStreamWithName::OutputState::Closed);
    EXPECT_EQ(sink.str()[3], 0);
    EXPECT_EQ(Gunzip(sink.str()), "");
}

TEST_F(ArchiveTest, ZipRoundTripNamesEntriesRelativeToTheFolder) {
    const fs::path src = dataDir / "pack";
    WriteAll(src / "a.txt", "alpha");
    WriteAll(src / "sub" / "b.bin", std::string(70000, 'b'));
    // An empty folder gets no entry in the archive, so unpacking does not bring it back.
    fs::create_directories(src / "empty");
    const fs::path zipPath = dataDir / "pack.zip";
    ASSERT_TRUE(ZipHelper::CreateZip(src.string(), zipPath.string()));
    // CreateZip leaves the source folder in the static rootPath with a slash appended; this prefix
    // is what gets cut from the entry names.
    EXPECT_EQ(ZipHelper::rootPath, src.string() + "/");
    EXPECT_EQ(EntryNames(zipPath), (std::set<std::string>{"a.txt", "sub/b.bin"}));

    const fs::path out = dataDir / "out";
    ASSERT_TRUE(ZipHelper::UnzipFile(zipPath.string(), out.string() + "/"));
    EXPECT_EQ(ReadAll(out / "a.txt"), "alpha");
    EXPECT_EQ(ReadAll(out / "sub" / "b.bin"), std::string(70000, 'b'));
    EXPECT_FALSE(fs::exists(out / "empty"));
    EXPECT_EQ(logs.Count(engine::LogType::Error), 0) << logs.Dump();
}

TEST_F(ArchiveTest, ZipOfAFolderWhosePathRecursLosesEveryOccurrence) {
    // The folder "p/" also occurs deeper in the file's path; both go from the entry name.
    fs::current_path(dataDir);
    // The relative root "p/" is short enough to recur: removing it throughout "p/x/p/f.txt" leaves
    // "x/f.txt". Relative paths here depend on the working directory having been moved to dataDir.
    WriteAll("p/x/p/f.txt", "f");
    ASSERT_TRUE(ZipHelper::CreateZip("p", (dataDir / "r.zip").string()));
    EXPECT_EQ(EntryNames(dataDir / "r.zip"), (std::set<std::string>{"x/f.txt"}));
}

TEST_F(ArchiveTest, ZipOfAnEmptyFolderIsAnEmptyArchive) {
    fs::create_directories(dataDir / "none");
    ASSERT_TRUE(ZipHelper::CreateZip((dataDir / "none").string(), (dataDir / "none.zip").string()));
    EXPECT_TRUE(EntryNames(dataDir / "none.zip").empty());
    // 22 bytes is a zip's end record with no comment and nothing before it. The size check matters
    // because EntryNames is also empty for an unreadable file.
    EXPECT_EQ(fs::file_size(dataDir / "none.zip"), 22u);
    EXPECT_TRUE(ZipHelper::UnzipFile((dataDir / "none.zip").string(), (dataDir / "o/").string()));
}

TEST_F(ArchiveTest, UnzipRefusesEntriesThatLeaveTheTargetFolder) {
    const fs::path zipPath = dataDir / "evil.zip";
    const std::string abs = (dataDir / "abs.txt").string();
    // Five of the seven names must be refused, while the first and last are still extracted; one
    // refusal makes the overall result false without stopping the loop. From "target", the name
    // "dir/../../escape2.txt" would resolve to a file directly in dataDir.
    MakeZip(zipPath, {{"good.txt", "good"},
                      {"../escape.txt", "bad"},
                      {"dir/../../escape2.txt", "bad"},
                      {abs, "bad"},
                      {"a\\b.txt", "bad"},
                      {"C:/win.txt", "bad"},
                      {"dir/ok.txt", "ok"}});
    const fs::path out = dataDir / "target";
    EXPECT_FALSE(ZipHelper::UnzipFile(zipPath.string(), out.string() + "/"));
    EXPECT_EQ(ReadAll(out / "good.txt"), "good");
    EXPECT_EQ(ReadAll(out / "dir" / "ok.txt"), "ok");
    EXPECT_FALSE(fs::exists(dataDir / "escape.txt"));
    EXPECT_FALSE(fs::exists(dataDir / "escape2.txt"));
    EXPECT_FALSE(fs::exists(abs));
    EXPECT_FALSE(fs::exists(out / "a\\b.txt"));
    EXPECT_FALSE(fs::exists(out / "C:"));
    EXPECT_EQ(logs.Count("refused entry"), 5) << logs.Dump();

    // The rule looks at the name's parts, not at where the path ends up: "a/../b" would stay
    // inside the folder and is refused all the same.
    for (const char* name : {"", "/x", "..", "a/../b", "a\\b", "C:x", "a\tb"}) EXPECT_FALSE(ZipHelper::IsSafeEntryName(name)) << name;
    for (const char* name : {"a", "a/b.c", "dir/", "x.y.z"}) EXPECT_TRUE(ZipHelper::IsSafeEntryName(name)) << name;
}

TEST_F(ArchiveTest, CorruptZipsFailWithoutPartialFiles) {
    const fs::path good = dataDir / "good.zip";
    std::string big;
    // Long, varied text keeps the compressed entry large enough for the byte range damaged below
    // to lie inside it.
    for (int i = 0; i < 20000; ++i) big += std::to_string(i * 7919 % 10007) + ",";
    MakeZip(good, {{"big.csv", big}});
    const std::string bytes = ReadAll(good);

    // The text starts with a zip entry signature but has no directory at the end, so opening it
    // must fail with a single error.
    WriteAll(dataDir / "garbage.zip", "PK\x03\x04 definitely not a zip");
    logs.Clear();
    EXPECT_FALSE(ZipHelper::UnzipFile((dataDir / "garbage.zip").string(), (dataDir / "g/").string()));
    EXPECT_EQ(logs.Count(engine::LogType::Error), 1) << logs.Dump();
    EXPECT_FALSE(ZipHelper::UnzipFile((dataDir / "missing.zip").string(), (dataDir / "g/").string()));

    // Damage the compressed data of the only entry; the directory still reads.
    std::string damaged = bytes;
    // XOR with a nonzero constant is certain to change each of the 60 bytes, whatever they held.
    for (std::size_t i = 200; i < 260; ++i) damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);
    WriteAll(dataDir / "damaged.zip", damaged);
    logs.Clear();
    EXPECT_FALSE(ZipHelper::UnzipFile((dataDir / "damaged.zip").string(), (dataDir / "d/").string()));
    EXPECT_FALSE(fs::exists(dataDir / "d" / "big.csv"));
    EXPECT_EQ(logs.Count(engine::LogType::Error), 1) << logs.Dump();

    // A good file from an earlier unzip survives a damaged entry of the same name.
    WriteAll(dataDir / "d" / "big.csv", "earlier");
    EXPECT_FALSE(ZipHelper::UnzipFile((dataDir / "damaged.zip").string(), (dataDir / "d/").string()));
    EXPECT_EQ(ReadAll(dataDir / "d" / "big.csv"), "earlier");
    // One directory entry means that big.csv is alone, so the failed extraction cleaned up after
    // itself.
    EXPECT_EQ(std::distance(fs::directory_iterator(dataDir / "d"), fs::directory_iterator()), 1) << "no temporary file left";
}

// Places a directory link and a file link where two entries would be written. Both entries must be
// refused with a log line and the files behind the links stay untouched, while the unrelated
// plain.txt is still extracted.
TEST_F(ArchiveTest, UnzipNeverWritesThroughLinksInTheDestination) {
    const fs::path outside = dataDir / "outside";
    fs::create_directories(outside);
    WriteAll(outside / "victim.txt", "keep");
    const fs::path out = dataDir / "out";
    fs::create_directories(out);
    fs::create_directory_symlink(outside, out / "sub");
    fs::create_symlink(outside / "victim.txt", out / "file.txt");
    const fs::path zipPath = dataDir / "links.zip";
    MakeZip(zipPath, {{"sub/new.txt", "x"}, {"file.txt", "y"}, {"plain.txt", "z"}});

    EXPECT_FALSE(ZipHelper::UnzipFile(zipPath.string(), out.string() + "/"));
    EXPECT_FALSE(fs::exists(outside / "new.txt"));
    EXPECT_EQ(ReadAll(outside / "victim.txt"), "keep");
    EXPECT_EQ(ReadAll(out / "plain.txt"), "z");
    EXPECT_EQ(logs.Count("is a link"), 2) << logs.Dump();
}

TEST_F(ArchiveTest, UnzipRefusesArchivesThatExpandPastTheLimit) {
    const fs::path zipPath = dataDir / "big.zip";
    MakeZip(zipPath, {{"a.bin", std::string(600000, 'a')}, {"b.bin", std::string(600000, 'b')}});
    const fs::path out = dataDir / "out";
    // The limit covers the archive as a whole: each file has 600000 bytes and would fit alone, but
    // together they need 1200000. Even a.bin must be absent after the refusal.
    EXPECT_FALSE(ZipHelper::UnzipFile(zipPath.string(), out.string() + "/", 1000000));
    EXPECT_FALSE(fs::exists(out / "a.bin"));
    EXPECT_EQ(logs.Count("expands past the limit"), 1) << logs.Dump();
    // A limit equal to the exact total is accepted, so the bound is inclusive.
    EXPECT_TRUE(ZipHelper::UnzipFile(zipPath.string(), out.string() + "/", 1200000));
    EXPECT_EQ(fs::file_size(out / "b.bin"), 600000u);
}

}  // namespace
