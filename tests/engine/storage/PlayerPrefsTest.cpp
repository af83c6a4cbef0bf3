#include "engine/storage/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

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

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class PlayerPrefsTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        file = dataDir / "prefs.sqlite";
    }
    void TearDown() override {
        PlayerPrefs::CloseWithoutSaving();
        PlayerPrefs::Open({});
        EngineTest::TearDown();
    }

    // Rows on disk as another process would see them.
    int StoredRows() {
        sqlite3* db = nullptr;
        int count = -1;
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &stmt, nullptr) == SQLITE_OK &&
                sqlite3_step(stmt) == SQLITE_ROW) {
                count = sqlite3_column_int(stmt, 0);
            }
            sqlite3_finalize(stmt);
        }
        sqlite3_close(db);
        return count;
    }

    int Errors() const { return logs.Count(engine::LogType::Error); }

    fs::path file;
};

TEST_F(PlayerPrefsTest, CrashLosesOnlyUnsavedWrites) {
    PlayerPrefs::Open(file);
    PlayerPrefs::SetInt("saved", 1);
    PlayerPrefs::SetString("savedText", "kept");
    PlayerPrefs::Save();

    PlayerPrefs::SetInt("saved", 99);
    PlayerPrefs::SetInt("unsaved", 2);
    PlayerPrefs::DeleteKey("savedText");
    EXPECT_EQ(PlayerPrefs::GetInt("saved"), 99) << "reads see unsaved writes";
    EXPECT_EQ(PlayerPrefs::GetInt("unsaved"), 2);
    EXPECT_FALSE(PlayerPrefs::HasKey("savedText"));
    EXPECT_EQ(StoredRows(), 2) << "unsaved writes must not reach the file";

    PlayerPrefs::CloseWithoutSaving();
    EXPECT_EQ(PlayerPrefs::GetInt("saved"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("unsaved"));
    EXPECT_EQ(PlayerPrefs::GetString("savedText"), "kept");
    EXPECT_EQ(Errors(), 0) << logs.Dump();
}

TEST_F(PlayerPrefsTest, UnsavedDeleteAllIsLostInACrash) {
    PlayerPrefs::Open(file);
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::Save();
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    PlayerPrefs::CloseWithoutSaving();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
}

TEST_F(PlayerPrefsTest, TypedValuesSurviveSaveAndReopen) {
    const std::string withNul("a\0b", 3);
    PlayerPrefs::Open(file);
    PlayerPrefs::SetInt("int", -2147483647 - 1);
    PlayerPrefs::SetFloat("float", 0.1f);
    PlayerPrefs::SetString("text", "héllo 世界");
    PlayerPrefs::SetString("empty", "");
    PlayerPrefs::SetString("digits", "007");
    PlayerPrefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    PlayerPrefs::SetString("nul", withNul);
    PlayerPrefs::SetString("key with 'quotes'; DROP TABLE prefs;--", "x");
    PlayerPrefs::SetFloat("retyped", 1.5f);
    PlayerPrefs::SetInt("retyped", 7);
    PlayerPrefs::Close();

    PlayerPrefs::Open(file);
    EXPECT_EQ(PlayerPrefs::GetInt("int"), -2147483647 - 1);
    EXPECT_EQ(PlayerPrefs::GetFloat("float"), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetString("text"), "héllo 世界");
    EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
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
    PlayerPrefs::SetInt("new", 4);
    PlayerPrefs::Save();
    PlayerPrefs::CloseWithoutSaving();
    EXPECT_FALSE(PlayerPrefs::HasKey("old"));
    EXPECT_FALSE(PlayerPrefs::HasKey("stays"));
    EXPECT_EQ(PlayerPrefs::GetInt("new"), 4);
    EXPECT_EQ(StoredRows(), 1);
}

TEST_F(PlayerPrefsTest, DefaultFileLivesInThePersistentFolder) {
    PlayerPrefs::SetInt("k", 1);
    PlayerPrefs::Save();
    EXPECT_EQ(PlayerPrefs::FilePath(), dataDir / "data" / "prefs.sqlite");
    EXPECT_TRUE(fs::is_regular_file(dataDir / "data" / "prefs.sqlite"));
}

// Writes content at the preference file's place, or a database of another shape.
struct CorruptCase {
    const char* name;
    void (*make)(const fs::path& file);
};

void WriteGarbage(const fs::path& file) {
    std::ofstream(file, std::ios::binary) << "this is not a database, just some text that is long enough to matter";
}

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
        if (name.starts_with("prefs.sqlite.corrupt-1700000000") && entry.path() != olderAside) asides.push_back(entry.path());
    }
    ASSERT_EQ(asides.size(), 1u);
    EXPECT_TRUE(ReadFile(asides[0]) == original) << "the aside holds the file as it was found";

    EXPECT_FALSE(PlayerPrefs::HasKey("id"));
    PlayerPrefs::SetInt("fresh", 1);
    PlayerPrefs::Close();
    PlayerPrefs::Open(file);
    EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 1);
    EXPECT_EQ(Errors(), 1) << logs.Dump();
}

INSTANTIATE_TEST_SUITE_P(Cases, CorruptPrefsTest,
                         ::testing::Values(CorruptCase{"NotADatabase", WriteGarbage}, CorruptCase{"WrongSchema", WriteWrongSchema}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
