/*
 * Checks the preference store against real SQLite files: which changes reach the disk and when,
 * how typed values come back, and what happens when the file is damaged or cannot be written.
 * CloseWithoutSaving plays the crash, since it drops what was not saved, and the next read or Open
 * goes back to the file. Where the state on disk matters, a test looks at it through a SQLite
 * connection of its own. The damage tests spoil the file behind the store's back and then check
 * the logged errors, the ".corrupt-" files left beside it and the values that can still be read.
 */
#include "engine/storage/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "tests/support/EngineTest.h"

namespace {

namespace fs = std::filesystem;
using engine::PlayerPrefs;

// Reads in binary, so the result can be compared byte for byte; a file that cannot be opened gives
// an empty string.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class PlayerPrefsTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Set here and not in a constructor, because the base set-up runs first and provides the
        // data folder.
        file = dataDir / "prefs.sqlite";
    }
    void TearDown() override {
        // The store is static and outlives the fixture, so it is closed before the base tear-down,
        // and without writing out what a test left pending.
        PlayerPrefs::CloseWithoutSaving();
        PlayerPrefs::Open({});
        EngineTest::TearDown();
    }

    // Rows on disk as another process would see them.
    int StoredRows() {
        sqlite3* db = nullptr;
        // Stays -1 when the file cannot be opened or has no prefs table, so a failure is not taken
        // for an empty table.
        int count = -1;
        // Read-only, so looking neither creates a missing file nor changes an existing one.
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &stmt, nullptr) == SQLITE_OK &&
                sqlite3_step(stmt) == SQLITE_ROW) {
                count = sqlite3_column_int(stmt, 0);
            }
            // Must come before the close: sqlite3_close refuses while a statement is still open.
            // Finalizing a null statement does nothing.
            sqlite3_finalize(stmt);
        }
        // Also needed after a failed open, since SQLite usually hands back a handle then too.
        sqlite3_close(db);
        return count;
    }

    int Errors() const { return logs.Count(engine::LogType::Error); }

    // The database under test. The read-only test points it at a subfolder instead.
    fs::path file;
};

TEST_F(PlayerPrefsTest, CrashLosesOnlyUnsavedWrites) {
    PlayerPrefs::Open(file);
    PlayerPrefs::SetInt("saved", 1);
    PlayerPrefs::SetString("savedText", "kept");
    PlayerPrefs::Save();

    // One pending change of each kind: an overwrite, a new key and a delete. All of them must be
    // visible to reads and absent from the file.
    PlayerPrefs::SetInt("saved", 99);
    PlayerPrefs::SetInt("unsaved", 2);
    PlayerPrefs::DeleteKey("savedText");
    EXPECT_EQ(PlayerPrefs::GetInt("saved"), 99) << "reads see unsaved writes";
    EXPECT_EQ(PlayerPrefs::GetInt("unsaved"), 2);
    EXPECT_FALSE(PlayerPrefs::HasKey("savedText"));
    // Still the two rows of the Save above: the new key is not there yet and the deleted one is
    // not gone.
    EXPECT_EQ(StoredRows(), 2) << "unsaved writes must not reach the file";

    PlayerPrefs::CloseWithoutSaving();
    // No Open is needed: the read after the simulated crash finds the last saved state by itself.
    EXPECT_EQ(PlayerPrefs::GetInt("saved"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("unsaved"));
    EXPECT_EQ(PlayerPrefs::GetString("savedText"), "kept");
    EXPECT_EQ(Errors(), 0) << logs.Dump();
}

TEST_F(PlayerPrefsTest, UnsavedDeleteAllIsLostInACrash) {
    PlayerPrefs::Open(file);
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::Save();
    // Like single writes, this hides the keys from reads at once but leaves the file alone until a
    // Save.
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    PlayerPrefs::CloseWithoutSaving();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
}

TEST_F(PlayerPrefsTest, TypedValuesSurviveSaveAndReopen) {
    // The length is given because construction from the bare literal would stop at the NUL and
    // keep only "a".
    const std::string withNul("a\0b", 3);
    PlayerPrefs::Open(file);
    // The smallest int, written as a sum because 2147483648 does not fit an int literal.
    PlayerPrefs::SetInt("int", -2147483647 - 1);
    PlayerPrefs::SetFloat("float", 0.1f);
    PlayerPrefs::SetString("text", "héllo 世界");
    PlayerPrefs::SetString("empty", "");
    PlayerPrefs::SetString("digits", "007");
    // SQLite turns a NaN bound as a floating-point value into NULL, so this value does not survive
    // by plain binding.
    PlayerPrefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    PlayerPrefs::SetString("nul", withNul);
    // The key must be handled as data; pasted into a statement, its quote would end the string
    // early.
    PlayerPrefs::SetString("key with 'quotes'; DROP TABLE prefs;--", "x");
    PlayerPrefs::SetFloat("retyped", 1.5f);
    // The later write replaces the type along with the value, so the float getter finds nothing
    // under this key below.
    PlayerPrefs::SetInt("retyped", 7);
    // There is no Save before it, so the values read back below also show that Close writes
    // pending changes.
    PlayerPrefs::Close();

    PlayerPrefs::Open(file);
    EXPECT_EQ(PlayerPrefs::GetInt("int"), -2147483647 - 1);
    EXPECT_EQ(PlayerPrefs::GetFloat("float"), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetString("text"), "héllo 世界");
    EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
    // An empty text is a stored value, so the default must not take its place.
    EXPECT_EQ(PlayerPrefs::GetString("empty", "default"), "");
    EXPECT_EQ(PlayerPrefs::GetString("nul"), withNul);
    EXPECT_EQ(PlayerPrefs::GetString("digits"), "007") << "a text that looks like a number stays text";
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan")));
    EXPECT_EQ(PlayerPrefs::GetString("key with 'quotes'; DROP TABLE prefs;--"), "x");
    EXPECT_EQ(PlayerPrefs::GetInt("retyped"), 7);

    // A key answers only to the getter of its own type.
    EXPECT_EQ(PlayerPrefs::GetFloat("retyped", -1.f), -1.f);
    EXPECT_EQ(PlayerPrefs::GetInt("float", 5), 5);
    EXPECT_EQ(PlayerPrefs::GetString("int", "none"), "none");
    EXPECT_EQ(PlayerPrefs::GetInt("missing", 3), 3);
    EXPECT_FALSE(PlayerPrefs::HasKey("missing"));
}

TEST_F(PlayerPrefsTest, DeletesReachTheFileOnSave) {
    PlayerPrefs::Open(file);
    PlayerPrefs::SetInt("gone", 1);
    PlayerPrefs::SetInt("old", 2);
    PlayerPrefs::SetInt("stays", 3);
    PlayerPrefs::Save();

    PlayerPrefs::DeleteKey("gone");
    PlayerPrefs::Close();
    PlayerPrefs::Open(file);
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
    EXPECT_EQ(PlayerPrefs::GetInt("stays"), 3);

    // Writes after DeleteAll survive it; everything before it goes.
    PlayerPrefs::DeleteAll();
    // Written after the DeleteAll but within the same Save, so the order of the two has to be kept
    // on the way to the file.
    PlayerPrefs::SetInt("new", 4);
    PlayerPrefs::Save();
    PlayerPrefs::CloseWithoutSaving();
    EXPECT_FALSE(PlayerPrefs::HasKey("old"));
    EXPECT_FALSE(PlayerPrefs::HasKey("stays"));
    EXPECT_EQ(PlayerPrefs::GetInt("new"), 4);
    EXPECT_EQ(StoredRows(), 1);
}

TEST_F(PlayerPrefsTest, DefaultFileLivesInThePersistentFolder) {
    // There is no Open before this, so the store has to choose its file by itself.
    PlayerPrefs::SetInt("k", 1);
    PlayerPrefs::Save();
    EXPECT_EQ(PlayerPrefs::FilePath(), dataDir / "data" / "prefs.sqlite");
    EXPECT_TRUE(fs::is_regular_file(dataDir / "data" / "prefs.sqlite"));
}

// Writes content at the preference file's place, or a database of another shape.
struct CorruptCase {
    // Becomes the last part of the test's name through the generator given to
    // INSTANTIATE_TEST_SUITE_P.
    const char* name;
    void (*make)(const fs::path& file);
};

void WriteGarbage(const fs::path& file) {
    // The temporary stream is closed at the end of the statement, so the bytes are in the file
    // before the test goes on.
    std::ofstream(file, std::ios::binary) << "this is not a database, just some text that is long enough to matter";
}

// Makes a sound SQLite database whose prefs table has other columns, so opening it succeeds and
// only a look at the table itself shows that it is of no use.
void WriteWrongSchema(const fs::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE prefs (id INTEGER PRIMARY KEY, blob BLOB); INSERT INTO prefs VALUES (1, x'00')", nullptr,
                 nullptr, nullptr);
    sqlite3_close(db);
}

class CorruptPrefsTest : public PlayerPrefsTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptPrefsTest, FileIsKeptAsideAndAFreshStoreUsed) {
    GetParam().make(file);
    const std::string original = ReadFile(file);
    // Fixes the time in the aside's name: 1700000000123 ms is second 1700000000.
    engine::WallClock::Set(1700000000123);
    // An aside from an earlier failure in the same second must survive.
    const fs::path olderAside = dataDir / "prefs.sqlite.corrupt-1700000000";
    std::ofstream(olderAside) << "older";

    PlayerPrefs::Open(file);
    ASSERT_EQ(Errors(), 1) << logs.Dump();
    EXPECT_EQ(logs.Count("PlayerPrefs: " + file.string() + " is corrupt"), 1) << logs.Dump();
    EXPECT_EQ(ReadFile(olderAside), "older");

    std::vector<fs::path> asides;
    for (const auto& entry : fs::directory_iterator(dataDir)) {
        const std::string name = entry.path().filename().string();
        // Matches by prefix, since the plain name is already taken and the new aside must carry
        // something after it.
        if (name.starts_with("prefs.sqlite.corrupt-1700000000") && entry.path() != olderAside) asides.push_back(entry.path());
    }
    ASSERT_EQ(asides.size(), 1u);
    // Compared inside EXPECT_TRUE, which keeps the raw bytes of both files out of a failure
    // message.
    EXPECT_TRUE(ReadFile(asides[0]) == original) << "the aside holds the file as it was found";

    EXPECT_FALSE(PlayerPrefs::HasKey("id"));
    PlayerPrefs::SetInt("fresh", 1);
    PlayerPrefs::Close();
    PlayerPrefs::Open(file);
    EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 1);
    // Still the one error from the first Open, so the fresh store was closed and opened again
    // without a complaint.
    EXPECT_EQ(Errors(), 1) << logs.Dump();
}

INSTANTIATE_TEST_SUITE_P(Cases, CorruptPrefsTest,
                         ::testing::Values(CorruptCase{"NotADatabase", WriteGarbage}, CorruptCase{"WrongSchema", WriteWrongSchema}),
                         [](const auto& info) { return std::string(info.param.name); });

// Overwrites the first page of the named b-tree (the key index, or the table) in the
// closed file with noise, as a bad sector would.
void DamagePageOf(const fs::path& file, const char* what) {
    sqlite3* db = nullptr;
    // Page 0 stands for "not found", as SQLite numbers its pages from 1.
    int page = 0, pageSize = 4096;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    // The page size is asked for along with the root page, because the byte offset depends on
    // both.
    const std::string sql = std::string("SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_schema WHERE ") + what;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
        page = sqlite3_column_int(stmt, 0);
        pageSize = sqlite3_column_int(stmt, 1);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    // Stops before anything is written if the lookup failed. Page 1 is ruled out too, as it holds
    // the file header and the schema, and damage there would be another case.
    ASSERT_GT(page, 1);
    // Opened for reading and writing, which keeps the contents; out alone would empty the file.
    std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
    // With pages of 4096 bytes, page 3 starts at (3 - 1) * 4096 = 8192.
    f.seekp(static_cast<std::streamoff>(page - 1) * pageSize);
    const std::string noise(static_cast<std::size_t>(pageSize), '\x5A');
    f.write(noise.data(), static_cast<std::streamsize>(noise.size()));
}

int Asides(const fs::path& dir) {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // SQLite's "-wal" and "-shm" companions are left out, so one database set aside counts
        // once.
        n += name.find(".corrupt-") != std::string::npos && !name.ends_with("-wal") && !name.ends_with("-shm") ? 1 : 0;
    }
    return n;
}

TEST_F(PlayerPrefsTest, DamagedIndexIsFoundAtOpenAndEveryRowCarriedOver) {
    PlayerPrefs::Open(file);
    for (int i = 0; i < 400; ++i) PlayerPrefs::SetString("key" + std::to_string(i), std::string(40, 'a' + i % 26));
    PlayerPrefs::Close();
    // Only the index is hit. The rows themselves stay whole, which is why all 400 can be expected
    // back.
    DamagePageOf(file, "type = 'index'");

    PlayerPrefs::Open(file);
    EXPECT_EQ(logs.Count("is corrupt (quick_check"), 1) << logs.Dump();
    EXPECT_EQ(Asides(dataDir), 1);
    // 399 % 26 is 9, so the text is forty times 'j'.
    EXPECT_EQ(PlayerPrefs::GetString("key399"), std::string(40, 'a' + 399 % 26));
    // The fresh store takes saves again, and already holds the carried rows.
    PlayerPrefs::SetInt("later", 7);
    PlayerPrefs::Save();
    EXPECT_EQ(Errors(), 1) << logs.Dump();
    // The 400 carried rows and "later".
    EXPECT_EQ(StoredRows(), 401);
}

TEST_F(PlayerPrefsTest, DamagedTableKeepsTheRowsThatStillRead) {
    PlayerPrefs::Open(file);
    for (int i = 0; i < 400; ++i) PlayerPrefs::SetString("key" + std::to_string(i), std::string(200, 'b'));
    PlayerPrefs::Close();
    // This time the root of the table itself is lost. How many rows can still be read is left
    // open; the test asks only for one aside and a store that opens without errors afterwards.
    DamagePageOf(file, "type = 'table' AND name = 'prefs'");

    PlayerPrefs::Open(file);
    EXPECT_EQ(logs.Count("is corrupt"), 1) << logs.Dump();
    EXPECT_EQ(Asides(dataDir), 1);
    PlayerPrefs::Close();
    logs.Clear();
    PlayerPrefs::Open(file);
    EXPECT_EQ(Errors(), 0) << "the fresh store opens clean: " << logs.Dump();
}

TEST_F(PlayerPrefsTest, SaveRefusedForDamageSetsTheFileAsideAtOnce) {
    PlayerPrefs::Open(file);
    for (int i = 0; i < 400; ++i) PlayerPrefs::SetInt("key" + std::to_string(i), i);
    PlayerPrefs::Close();
    PlayerPrefs::Open(file);
    // Done while the store has the file open, after the check at Open has passed, so the damage
    // can only come to light later.
    DamagePageOf(file, "type = 'index'");
    // Another connection's commit makes this one read its pages from the file again.
    sqlite3* other = nullptr;
    sqlite3_open(file.c_str(), &other);
    sqlite3_exec(other, "CREATE TABLE other (x)", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    PlayerPrefs::SetInt("key5", 500);
    // The save meets the damage. The file must be set aside and the pending value written to the
    // fresh store within this one call.
    PlayerPrefs::Save();
    EXPECT_EQ(logs.Count("is corrupt"), 1) << logs.Dump();
    EXPECT_EQ(Asides(dataDir), 1);
    // Throws away what is only in memory, so the values below come from the new file: the pending
    // write and a carried row.
    PlayerPrefs::CloseWithoutSaving();
    PlayerPrefs::Open(file);
    EXPECT_EQ(PlayerPrefs::GetInt("key5"), 500);
    EXPECT_EQ(PlayerPrefs::GetInt("key399"), 399);
}

// Sets or clears the immutable attribute; false where the file system or the process
// cannot (then a read-only mode stands in where the process is not all-powerful).
bool SetImmutable(const fs::path& path, bool on) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    // The present flags are read first, so that the write back changes only the immutable bit.
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

TEST_F(PlayerPrefsTest, ReadOnlyStorageKeepsTheProgressAndSaysSoOnce) {
    const fs::path dir = dataDir / "ro";
    // A subfolder of its own, so that the data folder around it stays writable.
    file = dir / "prefs.sqlite";
    PlayerPrefs::Open(file);
    PlayerPrefs::SetInt("level", 42);
    PlayerPrefs::Close();

    // The file comes first. If either step fails, the folder's mode is used instead, and Restore
    // clears whatever was set.
    const bool immutable = SetImmutable(file, true) && SetImmutable(dir, true);
    if (!immutable) fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    // Writable again however the test ends, so the data folder can be removed.
    struct Restore {
        fs::path dir, file;
        ~Restore() {
            SetImmutable(dir, false);
            SetImmutable(file, false);
            // The overload with an error code does not throw, which matters inside a destructor.
            std::error_code ec;
            fs::permissions(dir, fs::perms::owner_all, ec);
        }
    } restore{dir, file};
    // A process with root rights passes this check whatever the mode says, and then the test has
    // nothing to show.
    const bool writable = ::access(dir.c_str(), W_OK) == 0 && !immutable;
    if (writable) GTEST_SKIP() << "this process can write everywhere";

    PlayerPrefs::Open(file);
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 42);
    PlayerPrefs::SetInt("level", 43);
    PlayerPrefs::Save();
    // The second Save fails like the first but must not be logged again.
    PlayerPrefs::Save();
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 43);
    EXPECT_EQ(logs.Count("changes cannot be saved"), 1) << logs.Dump();
    EXPECT_EQ(Errors(), 1) << logs.Dump();
    PlayerPrefs::CloseWithoutSaving();
    // Storage that cannot be written is not a damaged file, so nothing may be set aside.
    EXPECT_EQ(Asides(dir), 0);
}

}  // namespace
