/*
 * Pins how FileHelper, Platform and TextEncodings handle paths, encodings, copies, deletes, HTTP
 * reads and property lists. Files are laid out under the fixture's streaming and dataDir folders,
 * and logs is counted so that a failure leaves the expected number of error lines. Blocking calls
 * are checked directly, while coroutines are started on a host component and frames are stepped
 * until a callback or a target file appears. HTTP cases talk to a server inside the test process.
 * The free functions near the end build XML and binary property lists, including damaged and
 * looping ones, for the parser tests.
 */
#include <gtest/gtest.h>
#include <plist/plist.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "base/CryptUtils.h"
#include "base/FileHelper.h"
#include "base/Platform.h"
#include "engine/app/Application.h"
#include "engine/core/Clock.h"
#include "engine/scene/GameObject.h"
#include "tests/base/LocalServer.h"
#include "tests/support/EngineTest.h"
#include "tests/support/Files.h"
#include "tests/support/StreamingAssetsTest.h"

namespace fs = std::filesystem;

namespace {

using testsupport::ReadAll;
using testsupport::WriteAll;


// An empty component that exists only so the tests have something to start coroutines on.
class Host : public engine::Component {};

class FileHelperTest : public StreamingAssetsTest {
protected:
    void SetUp() override {
        // The base set-up goes first, so the host object is not created in an engine that is still
        // being prepared.
        StreamingAssetsTest::SetUp();
        host = engine::GameObject::Create("host")->AddComponent<Host>();
    }
    // Made afresh for each test and not deleted here; the object it was added to is created
    // through GameObject.
    Host* host = nullptr;
};

TEST_F(FileHelperTest, PathArithmetic) {
    struct Rel {
        std::string root, path, expected;
    };
    // The root may be found anywhere in the path, and its last occurrence counts, so
    // "/res/a/res/b" gives "b". Backslashes become slashes even when the root is absent and the
    // path is otherwise returned whole.
    for (const Rel& c : std::vector<Rel>{
             {"/data/res", "/data/res/a/b.txt", "a/b.txt"},
             {"res", "C:\\game\\res\\x\\y.bin", "x/y.bin"},
             {"/other", "C:\\game\\res\\y.bin", "C:/game/res/y.bin"},
             {"/data/res", "/data/res", ""},
             {"res", "/res/a/res/b", "b"},
         }) {
        EXPECT_EQ(FileHelper::AbsoluteToRelativePath(c.root, c.path), c.expected) << c.path;
    }
    // The cut is made at the last dot anywhere in the path. With no dot in the file name, one in a
    // folder name is used and the rest of the path is lost.
    EXPECT_EQ(FileHelper::GetPathWithoutExtension("/a/b.c/file"), "/a/b");
    EXPECT_EQ(FileHelper::GetPathWithoutExtension("/a/b/file.tar.gz"), "/a/b/file.tar");
    EXPECT_EQ(FileHelper::GetPathWithoutExtension("noext"), "noext");
    EXPECT_EQ(FileHelper::CreateFileName("shot_", 7, ".png", 3), "shot_007.png");
    // The width is a minimum, so longer numbers are not cut. A minus sign does not count towards
    // it: -7 becomes -007.
    EXPECT_EQ(FileHelper::CreateFileName("shot_", 12345, ".png", 3), "shot_12345.png");
    EXPECT_EQ(FileHelper::CreateFileName("n", -7, "", 3), "n-007");
    EXPECT_TRUE(FileHelper::IsIgnoreFile("a/b.meta", {".manifest", ".meta"}));
    EXPECT_FALSE(FileHelper::IsIgnoreFile("a/b.meta", {}));
    // Only the last folder name is compared, with a trailing slash ignored; a listed folder higher
    // up does not match.
    EXPECT_TRUE(FileHelper::IsIgnoreFolder("/x/y/.svn/", {".svn"}));
    EXPECT_FALSE(FileHelper::IsIgnoreFolder("/x/.svn/y", {".svn"}));
}

TEST_F(FileHelperTest, WritableFoldersAreCreated) {
    // Asking for the path has a side effect: missing folders are created, nested ones included.
    const std::string folder = FileHelper::GetWritableFolderPath("Caches/a");
    EXPECT_EQ(folder, engine::Application::persistentDataPath().string() + "/Caches/a");
    EXPECT_TRUE(fs::is_directory(folder));
    // An empty name yields the root with a trailing slash, whereas a named folder comes back
    // without one.
    EXPECT_EQ(FileHelper::GetCachesFolderPath(""), engine::Application::persistentDataPath().string() + "/");
    EXPECT_EQ(FileHelper::GetTemporaryFolderPath(), engine::Application::temporaryCachePath().string() + "/");
}

TEST_F(FileHelperTest, PlatformRootsAreCapturedOnFirstUse) {
    const std::string streamingRoot = Platform::STREAMING_ASSETS_PATH();
    EXPECT_EQ(streamingRoot, streaming.string());
    EXPECT_EQ(Platform::PERSISTENT_DATA_PATH(), engine::Application::persistentDataPath().string());
    // A later change of the application path must not reach Platform, so the path has to be set
    // before the first use. The equality with this test's own folder above also needs any value
    // captured by an earlier test to be gone.
    engine::Application::SetStreamingAssetsPath(dataDir / "elsewhere");
    EXPECT_EQ(Platform::STREAMING_ASSETS_PATH(), streamingRoot);
}

TEST_F(FileHelperTest, BlockingReadOfFiles) {
    // The three leading bytes are the UTF-8 byte order mark, which must not reach the JSON text.
    WriteAll(streaming / "cfg.json", "\xEF\xBB\xBF{\"a\":1}");
    EXPECT_EQ(FileHelper::ReadStreamingAssetsFileAllText("cfg.json"), "{\"a\":1}");
    EXPECT_EQ(logs.Count(engine::LogType::Error), 0);

    // A missing file reads like an empty one; the error line with the full path is what
    // distinguishes them.
    EXPECT_EQ(FileHelper::ReadStreamingAssetsFileAllText("nope.json"), "");
    EXPECT_EQ(logs.Count("File not exist at: " + (streaming / "nope.json").string()), 1) << logs.Dump();
}

TEST_F(FileHelperTest, TextInOtherEncodings) {
    // The characters take one, two, three and four bytes in UTF-8, and the last one needs a
    // surrogate pair in UTF-16.
    const std::string text = "Aé€😀";
    struct Case {
        TextEncoding encoding;
        std::string bytes;
    };
    // ASCII puts one question mark per character, not per byte or UTF-16 unit, so three marks
    // follow the A. The wide forms are built with explicit lengths because they hold zero bytes.
    for (const Case& c : std::vector<Case>{
             {TextEncoding::UTF8, text},
             {TextEncoding::ASCII, "A???"},
             {TextEncoding::Unicode, std::string("A\0\xE9\0\xAC\x20\x3D\xD8\x00\xDE", 10)},
             {TextEncoding::BigEndianUnicode, std::string("\0A\0\xE9\x20\xAC\xD8\x3D\xDE\x00", 10)},
             {TextEncoding::UTF32, std::string("A\0\0\0\xE9\0\0\0\xAC\x20\0\0\x00\xF6\x01\0", 16)},
         }) {
        EXPECT_EQ(TextEncodings::Encode(text, c.encoding), c.bytes) << static_cast<int>(c.encoding);
        // ASCII has already lost the three other characters, so it cannot be decoded back to the
        // text.
        if (c.encoding != TextEncoding::ASCII) {
            EXPECT_EQ(TextEncodings::Decode(c.bytes, c.encoding), text);
        }
    }
    // The literal is split before the A because a hex escape takes in every hex digit that
    // follows, and A is one.
    EXPECT_EQ(TextEncodings::Decode(std::string_view("\xFF\xFE" "A\0", 4), TextEncoding::UTF8), "A");  // the mark wins
    // A sequence cut off by the end of the input turns into U+FFFD, whose UTF-8 form is EF BF BD.
    EXPECT_EQ(TextEncodings::Decode("a\xC3", TextEncoding::UTF8), "a\xEF\xBF\xBD");
    // The digest is taken over the encoded bytes, without a byte order mark: U+00E9 becomes E9 00.
    EXPECT_EQ(CryptUtils::Md5(std::string_view("é"), TextEncoding::Unicode), CryptUtils::Md5(std::string_view("\xE9\0", 2)));

    WriteAll(streaming / "utf16.txt", "\xFF\xFE" + TextEncodings::Encode(text, TextEncoding::Unicode));
    EXPECT_EQ(FileHelper::ReadFileAllText((streaming / "utf16.txt").string(), TextEncoding::UTF8), text);
    // This file has no mark, so the encoding passed in decides how it is read.
    WriteAll(streaming / "be.txt", TextEncodings::Encode(text, TextEncoding::BigEndianUnicode));
    std::optional<std::string> got;
    host->StartCoroutine(FileHelper::ReadFileAllText((streaming / "be.txt").string(), TextEncoding::BigEndianUnicode,
                                                     [&](const std::string& t) { got = t; }));
    Step(2);
    // The fallback text makes a callback that never ran visible in the failure message.
    EXPECT_EQ(got.value_or("<none>"), text);
}

TEST_F(FileHelperTest, FrameSteppedReadCallsBackAlsoForAMissingFile) {
    WriteAll(streaming / "cfg.txt", "payload");
    std::optional<std::string> got, missing;
    host->StartCoroutine(FileHelper::ReadStreamingAssetsFileAllText("cfg.txt", [&](const std::string& t) { got = t; }));
    host->StartCoroutine(FileHelper::ReadFileAllText((streaming / "gone.txt").string(), [&](const std::string& t) { missing = t; }));
    // A file that exists is delivered a frame later, but a missing one calls back during
    // StartCoroutine. Callers must therefore have their state ready before starting the read.
    EXPECT_FALSE(got.has_value());
    ASSERT_TRUE(missing.has_value());
    EXPECT_EQ(*missing, "");
    EXPECT_EQ(logs.Count("File not exist at: "), 1);
    Step();
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, "payload");
}

TEST_F(FileHelperTest, WritesTruncateAndCreateFolders) {
    const fs::path file = dataDir / "deep" / "er" / "f.bin";
    ASSERT_TRUE(FileHelper::WriteTextToFile(file.string(), "a much longer first text"));
    // The second text is shorter on purpose: without truncation the tail of the first would
    // remain.
    ASSERT_TRUE(FileHelper::WriteTextToFile(file.string(), "short"));
    EXPECT_EQ(ReadAll(file), "short");
    // A null pointer counts as no data whatever the length says, and the file is still emptied.
    ASSERT_TRUE(FileHelper::WriteBytesToFile(file.string(), nullptr, 10));
    EXPECT_EQ(fs::file_size(file), 0u);
    // Unlike the text writer above, this call does not create the missing parent folder, so it
    // fails and logs.
    EXPECT_FALSE(FileHelper::CreateAssetbundleFile((dataDir / "no" / "folder.bin").string(), "x", 1));
    EXPECT_EQ(logs.Count(engine::LogType::Error), 1);

    EXPECT_EQ(FileHelper::GetFileSize(file.string()), 0);
    // Zero stands for an empty and for a missing file alike, so a caller who cares must test for
    // existence separately.
    EXPECT_EQ(FileHelper::GetFileSize((dataDir / "missing").string()), 0);
    EXPECT_EQ(FileHelper::GetFileCrc((dataDir / "missing").string()), 0u);
}

TEST_F(FileHelperTest, FolderSizeSumsWholeKilobytesPerFile) {
    WriteAll(dataDir / "sz" / "a", std::string(2047, 'a'));       // 1
    WriteAll(dataDir / "sz" / "b", std::string(1023, 'b'));       // 0
    WriteAll(dataDir / "sz" / "sub" / "c", std::string(5000, 'c'));  // 4
    // Each file is rounded down before adding: 2047, 1023 and 5000 bytes give 1 + 0 + 4 = 5.
    // Dividing the total of 8070 bytes would give 7.
    EXPECT_EQ(FileHelper::GetAllFileSize((dataDir / "sz").string()), 5);
    EXPECT_EQ(FileHelper::GetAllFileSize((dataDir / "none").string()), 0);
}

TEST_F(FileHelperTest, CopyDirectoryHonoursIgnoresAndCoverAndReportsFailure) {
    const fs::path src = dataDir / "src", dst = dataDir / "dst";
    WriteAll(src / "a.txt", "new a");
    WriteAll(src / "b.meta", "meta");
    WriteAll(src / "sub" / "c.txt", "c");
    WriteAll(src / ".svn" / "entries", "svn");
    WriteAll(dst / "a.txt", "old a");

    std::vector<std::string> notified;
    // With the cover flag false an existing target file stays as it is, and the copy still counts
    // as a success.
    ASSERT_TRUE(FileHelper::CopyDirectoryAllChildren(src.string(), dst.string(), {".meta"}, {".svn"}, false,
                                                     [&](const std::string& p) { notified.push_back(p); }));
    EXPECT_EQ(ReadAll(dst / "a.txt"), "old a");
    EXPECT_FALSE(fs::exists(dst / "b.meta"));
    EXPECT_EQ(ReadAll(dst / "sub" / "c.txt"), "c");
    EXPECT_FALSE(fs::exists(dst / ".svn"));
    // The callback gets destination paths, and only for files really copied; the kept a.txt and
    // the ignored entries are not reported.
    EXPECT_EQ(notified, std::vector<std::string>{(dst / "sub" / "c.txt").string()});

    ASSERT_TRUE(FileHelper::CopyDirectoryAllChildren(src.string(), dst.string(), {}, {}, true));
    EXPECT_EQ(ReadAll(dst / "a.txt"), "new a");

    // A destination that is a file cannot take the copy.
    WriteAll(dataDir / "blocker", "file");
    EXPECT_FALSE(FileHelper::CopyDirectoryAllChildren(src.string(), (dataDir / "blocker").string(), {}, {}, true));
    EXPECT_FALSE(FileHelper::CopyDirectoryAllChildren((dataDir / "absent").string(), dst.string(), {}, {}, true));
    // Exactly the two failed directory copies are logged; the earlier successful ones, including
    // the one that skipped files, add nothing.
    EXPECT_EQ(logs.Count(engine::LogType::Error), 2) << logs.Dump();

    EXPECT_FALSE(FileHelper::CopyFile((dataDir / "absent.txt").string(), (dataDir / "x").string(), true));
    // The missing parent folder c1 is created on the way.
    EXPECT_TRUE(FileHelper::CopyFile((src / "a.txt").string(), (dataDir / "c1" / "a.txt").string(), false));
    // An existing target without the cover flag is a failure here, whereas the directory copy
    // merely skips it.
    EXPECT_FALSE(FileHelper::CopyFile((src / "b.meta").string(), (dataDir / "c1" / "a.txt").string(), false));
    EXPECT_EQ(ReadAll(dataDir / "c1" / "a.txt"), "new a");
}

TEST_F(FileHelperTest, DeletesJoinWithTheSeparator) {
    WriteAll(dataDir / "del" / "f.bin", "x");
    // A file that is not there returns false, so true means something was deleted.
    EXPECT_FALSE(FileHelper::DeleteFiles((dataDir / "del").string(), "other.bin"));
    EXPECT_TRUE(FileHelper::DeleteFiles((dataDir / "del").string(), "f.bin"));
    EXPECT_FALSE(fs::exists(dataDir / "del" / "f.bin"));

    WriteAll(dataDir / "del" / "g.bin", "x");
    // The folder ends in a slash here and does not above; the join must name the same file in both
    // forms.
    FileHelper::DeleteFile((dataDir / "del").string() + "/", "g.bin");
    EXPECT_FALSE(fs::exists(dataDir / "del" / "g.bin"));

    WriteAll(dataDir / "all" / "keep.bin", "x");
    WriteAll(dataDir / "all" / "drop.bin", "x");
    WriteAll(dataDir / "all" / "sub" / "inner.bin", "x");
    // Taking away the owner's write permission is what makes the file count as read-only.
    fs::permissions(dataDir / "all" / "keep.bin", fs::perms::owner_write, fs::perm_options::remove);
    // The mask names the attributes to spare: the read-only file stays, while the plain file and
    // the subfolder with its content go.
    FileHelper::DeleteAllChild((dataDir / "all").string(), static_cast<int>(FileAttributes::ReadOnly));
    EXPECT_TRUE(fs::exists(dataDir / "all" / "keep.bin"));
    EXPECT_FALSE(fs::exists(dataDir / "all" / "drop.bin"));
    EXPECT_FALSE(fs::exists(dataDir / "all" / "sub"));
}

TEST_F(FileHelperTest, StreamingCopyFromAPlainPath) {
    WriteAll(streaming / "pack" / "a.bin", "bundle bytes");
    const fs::path dest = dataDir / "out" / "a.bin";
    ASSERT_TRUE(FileHelper::SyncCopyStreamingAssetsToFile((streaming / "pack" / "a.bin").string(), dest.string()));
    EXPECT_EQ(ReadAll(dest), "bundle bytes");

    EXPECT_FALSE(FileHelper::SyncCopyStreamingAssetsToFile((streaming / "none.bin").string(), (dataDir / "n.bin").string()));
    // A failed copy must not leave an empty target that later code could take for a finished one.
    EXPECT_FALSE(fs::exists(dataDir / "n.bin"));
    EXPECT_EQ(logs.Count(engine::LogType::Error), 1);

    const fs::path dest2 = dataDir / "out" / "b.bin";
    host->StartCoroutine(FileHelper::CopyStreamingAssetsToFile((streaming / "pack" / "a.bin").string(), dest2.string()));
    // Waiting ends as soon as the path exists, so the content check after it also needs the file
    // to be complete when it appears.
    for (int i = 0; i < 100 && !fs::exists(dest2); ++i) Step();
    EXPECT_EQ(ReadAll(dest2), "bundle bytes");
}

TEST_F(FileHelperTest, AddressReadsOverHttp) {
    LocalServer server;
    server.server().Get("/ok.txt", [](const httplib::Request&, httplib::Response& res) { res.set_content("from server", "text/plain"); });
    // The error reply carries a body on purpose: it must not be returned as the text of the file.
    server.server().Get("/missing", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("not here", "text/plain");
    });
    server.Start();

    EXPECT_EQ(FileHelper::ReadFileAllText(server.Url("/ok.txt")), "from server");
    EXPECT_EQ(FileHelper::ReadFileAllText(server.Url("/missing")), "");
    // The successful read before it must log nothing, so the one line belongs to the 404.
    EXPECT_EQ(logs.Count(engine::LogType::Error), 1);

    std::optional<std::string> got;
    host->StartCoroutine(FileHelper::ReadFileAllText(server.Url("/ok.txt"), [&](const std::string& t) { got = t; }));
    for (int i = 0; i < 100000 && !got; ++i) Step();
    EXPECT_EQ(got.value_or("<none>"), "from server");

    const fs::path dest = dataDir / "dl" / "ok.txt";
    host->StartCoroutine(FileHelper::CopyStreamingAssetsToFile(server.Url("/ok.txt"), dest.string()));
    for (int i = 0; i < 100000 && !fs::exists(dest); ++i) Step();
    EXPECT_EQ(ReadAll(dest), "from server");

    // The loop below stops at the first error, so the line left by the blocking 404 read has to be
    // removed first.
    logs.Clear();
    host->StartCoroutine(FileHelper::CopyStreamingAssetsToFile(server.Url("/missing"), (dataDir / "dl" / "m").string()));
    for (int i = 0; i < 100000 && logs.Count(engine::LogType::Error) == 0; ++i) Step();
    EXPECT_EQ(logs.Count("\nurl:" + server.Url("/missing") + "\nsrc :"), 1) << logs.Dump();
    // Neither the body of the error reply nor an empty file may end up at the target.
    EXPECT_FALSE(fs::exists(dataDir / "dl" / "m"));
}

// The server stalls; while it does, it moves the real-time clock past the limit. The read
// must give up, and the server's stalled reply must then find the transfer gone.
TEST_F(FileHelperTest, BlockingAddressReadGivesUpAfterTenSecondsOfRealTime) {
    // The lock, condition and flag are declared before the server, so they outlive it; its handler
    // uses them by reference from another thread.
    std::mutex m;
    std::condition_variable cv;
    bool release = false;
    LocalServer server;
    server.server().Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
        // Moves the clock past the ten-second limit without waiting for it. It happens before the
        // handler blocks, so the reader is still expecting a reply when its time runs out.
        engine::RealClock::Advance(10.5);
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [&] { return release; });
        res.set_content("late", "text/plain");
    });
    server.Start();

    const double before = engine::RealClock::Now();
    EXPECT_EQ(FileHelper::ReadFileAllText(server.Url("/slow")), "");
    EXPECT_GE(engine::RealClock::Now() - before, 10.0);
    // The first handler is still blocked at this point, so the server has to run a second one
    // beside it to advance the clock again.
    EXPECT_FALSE(FileHelper::SyncCopyStreamingAssetsToFile(server.Url("/slow"), (dataDir / "slow.bin").string()));
    EXPECT_FALSE(fs::exists(dataDir / "slow.bin"));
    EXPECT_EQ(logs.Count("timed out"), 2) << logs.Dump();
    {
        std::lock_guard<std::mutex> lock(m);
        // Set under the lock, so a handler that has just tested the flag and is about to wait
        // cannot miss the change.
        release = true;
    }
    cv.notify_all();
    // Stopping only after the release matters, since a handler still waiting on the flag could not
    // finish.
    server.Stop();
}

std::string XmlPlist() {
    // Holds one value of each kind the reader converts. The keys are out of alphabetical order so
    // that a reader which sorts them is noticed.
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
  <key>zeta</key><integer>42</integer>
  <key>alpha</key><string>text</string>
  <key>on</key><true/>
  <key>rate</key><real>1.5</real>
  <key>list</key><array><integer>1</integer><string>two</string></array>
  <key>blob</key><data>AAEC</data>
</dict></plist>)";
}

// The list in the binary form, as the property-list library writes it.
std::string ToBinaryPlist(const std::string& xml) {
    plist_t root = nullptr;
    plist_from_memory(xml.data(), static_cast<uint32_t>(xml.size()), &root);
    // Text that does not parse leaves root null, and the caller gets an empty string.
    if (!root) return "";
    char* bin = nullptr;
    uint32_t length = 0;
    plist_to_bin(root, &bin, &length);
    plist_free(root);
    // Copied by length, as the binary form contains zero bytes. The buffer belongs to the caller
    // and is freed right after.
    std::string binary(bin, length);
    std::free(bin);
    return binary;
}

// The binary list with the first occurrence of from replaced by to (of the same length).
std::string Patched(std::string binary, const std::string& from, const std::string& to) {
    // Equal lengths matter because the format finds its objects through stored byte offsets, which
    // a shift would spoil. If the text is not found the list comes back unchanged.
    const std::size_t at = binary.find(from);
    if (at != std::string::npos) binary.replace(at, from.size(), to);
    return binary;
}

// A binary list of levels arrays, each holding the next (the last one empty); with loop,
// the last one holds the first instead.
std::string NestedBinaryPlist(std::uint32_t levels, bool loop) {
    // Lays out the header, the objects, the offset table and a 32-byte trailer. With 3 levels and
    // loop set, 5-byte arrays start at 8, 13 and 18 and the table at 23; the references run 0 to
    // 1, 1 to 2 and 2 back to 0.
    std::string bytes = "bplist00";
    std::vector<std::uint32_t> offsets;
    auto bigEndian = [&bytes](std::uint64_t v, int width) {
        for (int i = width - 1; i >= 0; --i) bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    for (std::uint32_t i = 0; i < levels; ++i) {
        offsets.push_back(static_cast<std::uint32_t>(bytes.size()));
        if (i + 1 < levels || loop) {
            // 0xA1 marks an array of one element, followed by the 4-byte index of the object it
            // holds; 0xA0 below is an array with none.
            bytes += '\xA1';
            bigEndian(i + 1 < levels ? i + 1 : 0, 4);
        } else {
            bytes += '\xA0';
        }
    }
    const std::size_t table = bytes.size();
    for (std::uint32_t o : offsets) bigEndian(o, 4);
    // The trailer starts with six zero bytes, then the width of an offset and of a reference, both
    // 4. The object count, the index of the root object and the table position follow as 8-byte
    // numbers.
    bytes += std::string(6, '\0') + '\x04' + '\x04';
    bigEndian(levels, 8);
    bigEndian(0, 8);
    bigEndian(table, 8);
    return bytes;
}

TEST_F(FileHelperTest, PropertyListsReadAsXmlOrBinary) {
    WriteAll(streaming / "store" / "conf.plist", XmlPlist());
    engine::Json xml = FileHelper::ReadStreamingAssetsPlist("store/conf.plist");
    ASSERT_TRUE(xml.is_object()) << logs.Dump();
    EXPECT_EQ(xml.begin().key(), "zeta");  // file order is kept
    EXPECT_EQ(xml["zeta"], 42);
    EXPECT_EQ(xml["alpha"], "text");
    EXPECT_EQ(xml["on"], true);
    EXPECT_DOUBLE_EQ(xml["rate"].get<double>(), 1.5);
    EXPECT_EQ(xml["list"], engine::Json::parse(R"([1,"two"])"));
    // Binary data has no JSON type, so it is expected as its Base64 text.
    EXPECT_EQ(xml["blob"], "AAEC");

    const std::string binary = ToBinaryPlist(XmlPlist());
    ASSERT_EQ(binary.substr(0, 6), "bplist");
    // The sample must contain a zero byte, otherwise it could not show that the reader goes on
    // past one.
    ASSERT_NE(binary.find('\0'), std::string::npos);
    WriteAll(streaming / "store" / "conf.bin.plist", binary);
    EXPECT_EQ(FileHelper::ReadStreamingAssetsPlist("store/conf.bin.plist"), xml);
    EXPECT_EQ(logs.Count(engine::LogType::Error), 0) << logs.Dump();
}

TEST_F(FileHelperTest, HostilePropertyListsAreRefusedWithOneLine) {
    struct Case {
        std::string label, bytes, reason;
    };
    // The accented letter makes the library store that text as UTF-16, and the two-letter key
    // leaves a byte to overwrite; the patched cases below need both.
    const std::string binary = ToBinaryPlist(
        "<plist version=\"1.0\"><dict><key>Kx</key><string>a</string><key>b</key><string>\xC3\xA9\x31</string></dict></plist>");
    // The unpatched list has to parse, so that the later refusals can be put down to the patches
    // alone.
    ASSERT_EQ(FileHelper::ParsePlist(binary), engine::Json::parse("{\"Kx\":\"a\",\"b\":\"\xC3\xA9\x31\"}")) << logs.Dump();
    // 256 levels are accepted and 257 are refused below, which fixes the bound from both sides.
    ASSERT_EQ(FileHelper::ParsePlist(NestedBinaryPlist(256, false)).size(), 1u) << logs.Dump();  // at the bound
    // A reader that recursed freely through 100000 levels could exhaust the stack, so the refusal
    // must come before the descent goes that far.
    std::string deepest = "<plist version=\"1.0\">";
    for (int i = 0; i < 100000; ++i) deepest += "<array>";
    for (int i = 0; i < 100000; ++i) deepest += "</array>";
    deepest += "</plist>";
    const std::vector<Case> cases = {
        {"deep", ReadAll(testsupport::Fixture("plist/deep.plist")), "nested deeper"},
        {"deepest", deepest, "nested deeper"},
        {"NUL in a key", ReadAll(testsupport::Fixture("plist/nul-in-key.plist")), "NUL byte"},
        {"NUL in a text", ReadAll(testsupport::Fixture("plist/nul-in-string.plist")), "NUL byte"},
        {"binary NUL in a text", ReadAll(testsupport::Fixture("plist/nul-in-string.bin.plist")), "NUL byte"},
        {"binary NUL in a key", Patched(binary, "Kx", std::string("K\0", 2)), "NUL byte"},
        {"binary NUL in a UTF-16 text", Patched(binary, std::string("\0\xE9\0\x31", 4), std::string("\0\xE9\0\0", 4)),
         "NUL byte"},
        {"binary deep", NestedBinaryPlist(257, false), "nested deeper"},
        {"binary deepest", NestedBinaryPlist(100000, false), "nested deeper"},
        {"binary loop", NestedBinaryPlist(3, true), "holds itself"},
    };
    for (const Case& c : cases) {
        logs.Clear();
        EXPECT_TRUE(FileHelper::ParsePlist(c.bytes).is_null()) << c.label;
        // One line in all, and the next check wants it to name the reason, so a refusal for some
        // other cause fails the test too.
        EXPECT_EQ(logs.Count(engine::LogType::Error), 1) << c.label << logs.Dump();
        EXPECT_EQ(logs.Count(c.reason), 1) << c.label << logs.Dump();
    }
}

TEST_F(FileHelperTest, BadPropertyListsGiveNullWithOneLine) {
    // A well-formed list whose root is an array: the array reader accepts it, and the plain reader
    // in the loop must refuse it.
    WriteAll(streaming / "arr.plist", "<plist version=\"1.0\"><array><string>a</string></array></plist>");
    WriteAll(streaming / "bad.plist", "this is not a property list");
    // 120 characters end inside the document type line, before the plist element begins.
    WriteAll(streaming / "cut.plist", XmlPlist().substr(0, 120));
    WriteAll(streaming / "empty.plist", "");

    EXPECT_EQ(FileHelper::ReadStreamingAssetsPlistArray("arr.plist"), engine::Json::parse(R"(["a"])"));
    for (const char* name : {"bad.plist", "cut.plist", "empty.plist", "arr.plist", "absent.plist"}) {
        // Clearing for each name lets every kind of bad input be held to exactly one error line.
        logs.Clear();
        EXPECT_TRUE(FileHelper::ReadStreamingAssetsPlist(name).is_null()) << name;
        EXPECT_EQ(logs.Count(engine::LogType::Error), 1) << name << "\n" << logs.Dump();
    }
}

}  // namespace
