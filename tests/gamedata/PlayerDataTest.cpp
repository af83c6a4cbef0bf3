/*
 * Exercises the player's stored progress: levels, coins, skins, pets and purchases. After Init,
 * PlayerData holds the skin and pet records in memory and stores them as JSON in PlayerPrefs, so
 * tests compare the getters with the raw keys. Crash drops unsaved writes and reopens the store,
 * which shows what was really saved, and CommitsInLog counts the transactions a change took.
 * ResetData clears memory and store, so one test can run Init several times.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/storage/PlayerPrefs.h"
#include "gamedata/ConstantDefine.h"
#include "gamedata/EventListenerManager.h"
#include "gamedata/PlayerData.h"
#include "gamedata/tables/StoreTemplate.h"
#include "tests/support/EngineTest.h"
#include "tests/support/Files.h"

namespace {

using engine::PlayerPrefs;

// Compared as exact text, so field order and the lack of spaces matter. The two skins worn at the
// start, 7 and 14, are also the two owned.
constexpr const char* kFirstRunSkins = R"({"OwnSkinList":[7,14],"CurrentBoySkinIndex":7,"CurrentGirlSkinIndex":14})";
constexpr const char* kFirstRunPets = R"({"OwnPetList":[],"CurrentPetIndex":0})";

struct Listener : engine::Object {};

// Transactions committed to the store's write-ahead log so far: frames of the log's
// current generation that end a commit.
int CommitsInLog(const std::filesystem::path& db) {
    // SQLite keeps its write-ahead log beside the database, under the same name with -wal added.
    const std::string wal = testsupport::ReadAll(db.string() + "-wal");
    auto be32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        // The fields are big-endian, so the bytes 00 00 10 00 give 4096. The unsigned cast keeps
        // bytes above 127 from being sign-extended into the higher bits.
        for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(wal[at + i]);
        return v;
    };
    // A log shorter than its 32-byte header holds no commits, and reading the header fields from
    // it would run past the end.
    if (wal.size() < 32) return 0;
    const std::size_t pageSize = be32(8);
    int commits = 0;
    // A frame is a 24-byte header followed by one page: with pages of 4096 bytes, frames start at
    // 32, 4152 and 8272. The bound leaves out a frame that is cut off at the end of the file.
    for (std::size_t at = 32; at + 24 + pageSize <= wal.size(); at += 24 + pageSize) {
        // A frame carries the two salts of the log header it was written under. When the log is
        // reused from the start, old frames stay behind the new ones with other salts, so the
        // first mismatch ends the count.
        if (be32(at + 8) != be32(16) || be32(at + 12) != be32(20)) break;
        // This field is nonzero only in the last frame of a transaction, so a commit that wrote
        // three pages still counts as one.
        if (be32(at + 4) != 0) ++commits;
    }
    return commits;
}

class PlayerDataTest : public testsupport::EngineTest {
protected:
    // A crash: unsaved writes are lost, saved ones come back.
    static void Crash() {
        // The path is taken before closing, because the reopening needs it.
        const auto file = PlayerPrefs::FilePath();
        PlayerPrefs::CloseWithoutSaving();
        PlayerPrefs::Open(file);
    }
};

TEST_F(PlayerDataTest, FirstRunCreatesTheRecordsAndKeepsFirstRunUnsaved) {
    PlayerData::Init();

    EXPECT_TRUE(PlayerData::IsInit);
    EXPECT_EQ(PlayerPrefs::GetString("SkinInfoJson"), kFirstRunSkins);
    EXPECT_EQ(PlayerPrefs::GetString("PetInfoJson"), kFirstRunPets);
    EXPECT_EQ(PlayerPrefs::GetInt("First_Run"), 1);
    EXPECT_EQ(PlayerData::GetCurrentBoySkinIndex(), 7);
    EXPECT_EQ(PlayerData::GetCurrentGirlSkinIndex(), 14);
    EXPECT_EQ(PlayerData::GetCurrentPetIndex(), 0);

    // The records were saved; "First_Run" waits for the next save of another key.
    Crash();
    EXPECT_EQ(PlayerPrefs::GetString("SkinInfoJson"), kFirstRunSkins);
    EXPECT_FALSE(PlayerPrefs::HasKey("First_Run"));
}

TEST_F(PlayerDataTest, InitRunsOnce) {
    PlayerData::Init();
    // Changes the stored text behind PlayerData's back. A second Init that really loaded would
    // report skin 1; the expected 7 shows that it returned early.
    PlayerPrefs::SetString("SkinInfoJson", R"({"OwnSkinList":[1],"CurrentBoySkinIndex":1,"CurrentGirlSkinIndex":8})");
    PlayerData::Init();
    EXPECT_EQ(PlayerData::GetCurrentBoySkinIndex(), 7);
}

TEST_F(PlayerDataTest, LaterRunsLoadTheStoredRecords) {
    // The flag and both records are written before Init, to look like the store of an earlier run.
    PlayerPrefs::SetInt("First_Run", 1);
    PlayerPrefs::SetString("SkinInfoJson", R"({"OwnSkinList":[7,14,3],"CurrentBoySkinIndex":3,"CurrentGirlSkinIndex":14})");
    PlayerPrefs::SetString("PetInfoJson", R"({"OwnPetList":[5],"CurrentPetIndex":5})");
    PlayerData::Init();

    EXPECT_EQ(PlayerData::SkinInfo->OwnSkinList, (std::vector<int>{7, 14, 3}));
    EXPECT_EQ(PlayerData::GetCurrentBoySkinIndex(), 3);
    EXPECT_EQ(PlayerData::GetCurrentPetIndex(), 5);
    EXPECT_TRUE(PlayerData::CheckPetOwn(5));
    EXPECT_FALSE(PlayerData::CheckPetOwn(6));
}

TEST_F(PlayerDataTest, EmptyStoredRecordIsRecreatedAsOnFirstRun) {
    PlayerPrefs::SetInt("First_Run", 1);
    // Only the pet record is present. The missing skin record is recreated while the pets are
    // loaded, so one record does not affect the other.
    PlayerPrefs::SetString("PetInfoJson", R"({"OwnPetList":[5],"CurrentPetIndex":5})");
    PlayerData::Init();
    EXPECT_EQ(PlayerPrefs::GetString("SkinInfoJson"), kFirstRunSkins);
    EXPECT_EQ(PlayerData::GetCurrentPetIndex(), 5);
}

TEST_F(PlayerDataTest, UnreadableStoredRecordIsKeptAsideAndReplaced) {
    struct Case {
        const char* key;
        const char* badKey;
        const char* firstRun;
    };
    for (const Case& c : {Case{"SkinInfoJson", "SkinInfoJson_Unreadable", kFirstRunSkins},
                          Case{"PetInfoJson", "PetInfoJson_Unreadable", kFirstRunPets}}) {
        // Clears the initialised state, without which the next Init would do nothing, and removes
        // the keys left by the previous round.
        PlayerData::ResetData();
        logs.Clear();
        PlayerPrefs::SetInt("First_Run", 1);
        PlayerPrefs::SetString("SkinInfoJson", kFirstRunSkins);
        PlayerPrefs::SetString("PetInfoJson", kFirstRunPets);
        // Both records were valid up to here; this replaces one of them with JSON that breaks off
        // inside a list and cannot be parsed.
        PlayerPrefs::SetString(c.key, R"({"OwnSkinList":[7,14)");

        PlayerData::Init();

        EXPECT_EQ(PlayerPrefs::GetString(c.badKey), R"({"OwnSkinList":[7,14)") << c.key;
        EXPECT_EQ(PlayerPrefs::GetString(c.key), c.firstRun) << c.key;
        EXPECT_TRUE(logs.Contains(c.badKey)) << logs.Dump();
        // The set-aside text must be on disk and not just in memory, since it is the sole copy of
        // what the player had.
        Crash();
        EXPECT_EQ(PlayerPrefs::GetString(c.badKey), R"({"OwnSkinList":[7,14)") << c.key;
    }
    EXPECT_EQ(PlayerData::GetCurrentPetIndex(), 0);
}

TEST_F(PlayerDataTest, PropertiesHaveTheirDefaultsAndSaveAtOnce) {
    EXPECT_EQ(PlayerData::CurrentLevelIndex(), 1);
    EXPECT_EQ(PlayerData::MaxUnlockLevel(), 1);
    EXPECT_EQ(PlayerData::LevelClearCount(), 0);
    EXPECT_EQ(PlayerData::CoinCount(), 0);
    EXPECT_EQ(PlayerData::CurrentSkinProgress(), 0);
    EXPECT_EQ(PlayerData::ShopBundle(), 0);
    EXPECT_FALSE(PlayerData::CheckShopBundleBought());
    EXPECT_TRUE(PlayerData::IsShake());
    EXPECT_EQ(PlayerData::OpenInterstitialFlag(), 0);

    PlayerData::SetCurrentLevelIndex(12);
    PlayerData::SetMaxUnlockLevel(13);
    PlayerData::SetLevelClearCount(2);
    PlayerData::SetCoinCount(350);
    PlayerData::SetCurrentSkinProgress(65);
    PlayerData::SetShopBundle(1);
    PlayerData::SetIsShake(false);
    PlayerData::SetOpenInterstitialFlag(1);
    PlayerData::SetSkinInfoJson("s");
    PlayerData::SetPetInfoJson("p");
    // Comes last for a reason: the pass count is not saved by this call, and no later save carries
    // it to disk, so the key is gone after the crash.
    PlayerData::SetLevelPass(12);
    Crash();

    EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevelIndex"), 12);
    EXPECT_EQ(PlayerPrefs::GetInt("MaxUnlockLevel"), 13);
    EXPECT_EQ(PlayerPrefs::GetInt("LevelClearCount"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("CoinCount"), 350);
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentSkinProgress"), 65);
    EXPECT_TRUE(PlayerData::CheckShopBundleBought());
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(PlayerPrefs::GetInt("IsShake", -1), 0);
    EXPECT_FALSE(PlayerData::IsShake());
    EXPECT_EQ(PlayerPrefs::GetInt("OpenInterstitialFlag"), 1);
    EXPECT_EQ(PlayerPrefs::GetString("SkinInfoJson"), "s");
    EXPECT_EQ(PlayerPrefs::GetString("PetInfoJson"), "p");
    EXPECT_FALSE(PlayerPrefs::HasKey("LevelPassCount12"));
}

TEST_F(PlayerDataTest, LevelPassCounts) {
    PlayerData::SetLevelPass(40);
    EXPECT_TRUE(PlayerData::CheckLevelFirstPass(40));
    PlayerData::SetLevelPass(40);
    EXPECT_EQ(PlayerPrefs::GetInt("LevelPassCount40"), 2);
    // A first pass means a count of exactly one: one pass gives true, while two passes, or none as
    // for level 4, give false.
    EXPECT_FALSE(PlayerData::CheckLevelFirstPass(40));
    EXPECT_FALSE(PlayerData::CheckLevelFirstPass(4));
}

TEST_F(PlayerDataTest, LevelAdvance) {
    struct Case {
        int index, maxUnlock, clears;
        int wantIndex, wantMaxUnlock, wantClears;
    };
    // Going from 5 to 6 leaves an unlock level of 10 alone, while going from 10 to 11 raises 5 to
    // 11. Level 240 is the last: the index returns to 1, the clear count grows by one and the
    // unlock level becomes 241, one past the end.
    const Case cases[] = {
        {5, 10, 0, 6, 10, 0},       {10, 5, 0, 11, 11, 0},    {239, 239, 0, 240, 240, 0},
        {240, 240, 0, 1, 241, 1},   {240, 241, 3, 1, 241, 4}, {1, 241, 1, 2, 241, 1},
    };
    for (const Case& c : cases) {
        PlayerData::SetCurrentLevelIndex(c.index);
        PlayerData::SetMaxUnlockLevel(c.maxUnlock);
        PlayerData::SetLevelClearCount(c.clears);
        PlayerData::SetCurrentLevelIndexNext();
        Crash();
        EXPECT_EQ(PlayerData::CurrentLevelIndex(), c.wantIndex) << c.index;
        EXPECT_EQ(PlayerData::MaxUnlockLevel(), c.wantMaxUnlock) << c.index;
        EXPECT_EQ(PlayerData::LevelClearCount(), c.wantClears) << c.index;
    }
}

TEST_F(PlayerDataTest, OwnershipBeforeAndAfterInit) {
    // Without a loaded record, both checks report the item as owned; after Init, the same skin 3
    // is not.
    EXPECT_TRUE(PlayerData::CheckSkinOwn(3));
    EXPECT_TRUE(PlayerData::CheckPetOwn(3));
    PlayerData::AddOwnSkin(3);  // no record yet: ignored, nothing stored
    EXPECT_FALSE(PlayerPrefs::HasKey("SkinInfoJson"));

    PlayerData::Init();
    EXPECT_FALSE(PlayerData::CheckSkinOwn(3));
    PlayerData::AddOwnSkin(3);
    PlayerData::AddOwnPet(4);
    EXPECT_TRUE(PlayerData::CheckSkinOwn(3));
    EXPECT_EQ(PlayerPrefs::GetString("PetInfoJson"), R"({"OwnPetList":[4],"CurrentPetIndex":0})");

    // Adding an owned cloth changes nothing but stores the record again.
    PlayerPrefs::SetString("SkinInfoJson", "stale");
    PlayerData::AddOwnSkin(7);
    EXPECT_EQ(PlayerData::SkinInfo->OwnSkinList, (std::vector<int>{7, 14, 3}));
    EXPECT_EQ(PlayerPrefs::GetString("SkinInfoJson"),
              R"({"OwnSkinList":[7,14,3],"CurrentBoySkinIndex":7,"CurrentGirlSkinIndex":14})");
}

TEST_F(PlayerDataTest, DressingNotifiesOnlyOnChangeAndAlwaysCallsBack) {
    PlayerData::Init();
    Listener listener;
    std::vector<std::string> events;
    EventListenerManager::RegisterEventListener(&listener, "ChangeSkin", [&](int id) { events.push_back("skin " + std::to_string(id)); });
    EventListenerManager::RegisterEventListener(&listener, "ChangePet", [&](int id) { events.push_back("pet " + std::to_string(id)); });
    int callbacks = 0;
    auto done = [&] { ++callbacks; };

    PlayerData::DressSkin(1, done);   // a boy's cloth
    PlayerData::DressSkin(1, done);   // already worn
    PlayerData::DressSkin(8, done);   // a girl's cloth
    PlayerData::DressSkin(99, done);  // no such cloth
    PlayerData::DressPet(3, done);
    PlayerData::DressPet(3, done);
    // Passing no callback is allowed, which is why seven calls give six callbacks.
    PlayerData::DressPet(0);

    // The repeated skin 1, the unknown skin 99 and the repeated pet 3 send no event but still run
    // their callback.
    EXPECT_EQ(events, (std::vector<std::string>{"skin 1", "skin 8", "pet 3", "pet 0"}));
    EXPECT_EQ(callbacks, 6);
    EXPECT_EQ(PlayerData::GetCurrentBoySkinIndex(), 1);
    EXPECT_EQ(PlayerData::GetCurrentGirlSkinIndex(), 8);
    // Dressing does not grant ownership: skins 1 and 8 are worn while the owned list stays at 7
    // and 14.
    EXPECT_EQ(PlayerPrefs::GetString("SkinInfoJson"),
              R"({"OwnSkinList":[7,14],"CurrentBoySkinIndex":1,"CurrentGirlSkinIndex":8})");

    // Getting a new item adds it to the owned list and puts it on in one step, with one callback,
    // so the count goes from six to eight.
    PlayerData::GetNewSkin(27, done);
    PlayerData::GetNewPet(8, done);
    EXPECT_TRUE(PlayerData::CheckSkinOwn(27));
    EXPECT_EQ(PlayerData::GetCurrentBoySkinIndex(), 27);
    EXPECT_EQ(PlayerPrefs::GetString("PetInfoJson"), R"({"OwnPetList":[8],"CurrentPetIndex":8})");
    EXPECT_EQ(callbacks, 8);
}

TEST_F(PlayerDataTest, EachMultiKeyChangeIsOneTransaction) {
    PlayerData::Init();
    // Starting at the last level makes the advance change three values at once: index, clear count
    // and unlock level.
    PlayerData::SetCurrentLevelIndex(240);
    const auto file = PlayerPrefs::FilePath();
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"advance past the last level", [] { PlayerData::SetCurrentLevelIndexNext(); }},
        {"bundle purchase", [] { PlayerData::BuyIap(StoreTemplate::Tem("ShopBundle")); }},
        {"new outfit", [] { PlayerData::GetNewSkin(9); }},
    };
    for (const Case& c : cases) {
        const int before = CommitsInLog(file);
        c.change();
        // Zero commits would mean that the change was not saved, and more than one would let a
        // crash between them leave it half done.
        EXPECT_EQ(CommitsInLog(file) - before, 1) << c.what;
    }
    EXPECT_EQ(PlayerData::CurrentLevelIndex(), 1);
    EXPECT_EQ(PlayerData::LevelClearCount(), 1);
    EXPECT_EQ(PlayerData::MaxUnlockLevel(), 241);
}

TEST_F(PlayerDataTest, OutfitRecordDressingNoKnownClothIsSetAside) {
    // Both texts parse, but neither dresses two known skins. In the second, the valid boy skin 7
    // does not rescue the record: the whole of it is set aside because of girl skin 999.
    for (const char* stored : {"{}", R"({"OwnSkinList":[7],"CurrentBoySkinIndex":7,"CurrentGirlSkinIndex":999})"}) {
        PlayerData::ResetData();
        logs.Clear();
        PlayerPrefs::SetInt("First_Run", 1);
        PlayerPrefs::SetString("SkinInfoJson", stored);
        PlayerData::Init();
        EXPECT_EQ(PlayerPrefs::GetString("SkinInfoJson_Unreadable"), stored);
        EXPECT_EQ(PlayerPrefs::GetString("SkinInfoJson"), kFirstRunSkins) << stored;
        EXPECT_EQ(PlayerData::GetCurrentGirlSkinIndex(), 14) << stored;
        EXPECT_EQ(logs.Count(engine::LogType::Error), 1) << logs.Dump();
    }
}

TEST_F(PlayerDataTest, BuyingProducts) {
    PlayerData::Init();
    PlayerData::SetCoinCount(100);
    Listener listener;
    int skinEvents = 0;
    EventListenerManager::RegisterEventListener(&listener, "ChangeSkin", [&](int) { ++skinEvents; });

    // Neither this product nor an unknown name changes the coins or marks the bundle as bought.
    PlayerData::BuyIap(StoreTemplate::Tem("NoAds"));
    PlayerData::BuyIap(StoreTemplate::Tem("NoSuchProduct"));
    EXPECT_EQ(PlayerData::CoinCount(), 100);
    EXPECT_FALSE(PlayerData::CheckShopBundleBought());

    PlayerData::BuyIap(StoreTemplate::Tem("ShopBundle"));
    // The records in memory survive this, so the proof of saving lies in the coin count, the
    // bundle flag and the raw pet text.
    Crash();
    // The bundle adds 12000 coins to the 100 already there.
    EXPECT_EQ(PlayerData::CoinCount(), 12100);
    EXPECT_EQ(PlayerData::SkinInfo->OwnSkinList, (std::vector<int>{7, 14, 2, 9, 20, 22}));
    EXPECT_EQ(PlayerData::PetInfo->OwnPetList, (std::vector<int>{2, 8}));
    EXPECT_EQ(PlayerPrefs::GetString("PetInfoJson"), R"({"OwnPetList":[2,8],"CurrentPetIndex":0})");
    EXPECT_TRUE(PlayerData::CheckShopBundleBought());
    // The bundle's skins are owned but not put on, so the worn skin stays 7 and no change event is
    // sent.
    EXPECT_EQ(PlayerData::GetCurrentBoySkinIndex(), 7);
    EXPECT_EQ(skinEvents, 0);

    PlayerData::BuyIap(StoreTemplate::Tem("PopBundle"));
    // Another 12000 coins are added, but the skin list keeps its six entries.
    EXPECT_EQ(PlayerData::CoinCount(), 24100);
    EXPECT_EQ(PlayerData::SkinInfo->OwnSkinList.size(), 6u);

    StoreTemplate other = *StoreTemplate::Tem("ShopBundle");
    // A copy of the bundle row under another key gives nothing, so the key decides what is
    // granted, not the other columns.
    other.key = "Elsewhere";
    PlayerData::BuyIap(other);
    EXPECT_EQ(PlayerData::CoinCount(), 24100);
}

TEST_F(PlayerDataTest, ResetDataDeletesEverythingAndAllowsAFreshInit) {
    PlayerData::Init();
    PlayerData::SetCoinCount(500);
    PlayerData::AddOwnSkin(3);
    // Written straight to the store, to show that the reset also deletes keys not set through
    // PlayerData.
    PlayerPrefs::SetInt("isRemovedAds", 1);

    PlayerData::ResetData();
    EXPECT_FALSE(PlayerData::IsInit);
    EXPECT_FALSE(PlayerPrefs::HasKey("CoinCount"));
    EXPECT_FALSE(PlayerPrefs::HasKey("isRemovedAds"));

    PlayerData::Init();
    EXPECT_EQ(PlayerPrefs::GetString("SkinInfoJson"), kFirstRunSkins);
    // Skin 3 was owned before the reset, so this also shows that the old record in memory was not
    // carried over.
    EXPECT_FALSE(PlayerData::CheckSkinOwn(3));
}

}  // namespace
