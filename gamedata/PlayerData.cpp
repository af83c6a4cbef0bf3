/*
 * Keeps the player's progress, coins, outfits and pets in PlayerPrefs. Plain numbers are read from
 * and written to the store on each call, while the outfit and pet records live in memory as
 * SkinInfo and PetInfo and are written back whole as JSON after a change. Init has to run first to
 * fill these two records; until then, changes to them are logged and ignored. Setters save at once
 * unless a SaveBatch is open, and dressing a different cloth or pet also sends a bus message.
 */
#include "gamedata/PlayerData.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/storage/PlayerPrefs.h"
#include "gamedata/ConstantDefine.h"
#include "gamedata/EventListenerManager.h"
#include "gamedata/tables/ClothTemplate.h"
#include "gamedata/tables/PetTemplate.h"
#include "gamedata/tables/StoreTemplate.h"
#include "services/ads/AdsManager.h"

ENGINE_REGISTER_RECORD_AS(PlayerData::PlayerSkinInfo, "PlayerSkinInfo") {
    t.Field("OwnSkinList", &PlayerData::PlayerSkinInfo::OwnSkinList)
        .Field("CurrentBoySkinIndex", &PlayerData::PlayerSkinInfo::CurrentBoySkinIndex)
        .Field("CurrentGirlSkinIndex", &PlayerData::PlayerSkinInfo::CurrentGirlSkinIndex);
}

ENGINE_REGISTER_RECORD_AS(PlayerData::PlayerPetInfo, "PlayerPetInfo") {
    t.Field("OwnPetList", &PlayerData::PlayerPetInfo::OwnPetList)
        .Field("CurrentPetIndex", &PlayerData::PlayerPetInfo::CurrentPetIndex);
}

namespace {

using engine::PlayerPrefs;

// Open SaveBatch scopes; while one is open the setters only write, and the outermost scope
// saves every key in one transaction, so a kill keeps all of a change or none of it.
int gBatchDepth = 0;

class SaveBatch {
public:
    SaveBatch() { ++gBatchDepth; }
    ~SaveBatch() {
        // With two nested scopes the inner destructor takes the depth from 2 to 1 and saves
        // nothing; the outer one takes it to 0 and saves.
        if (--gBatchDepth == 0) PlayerPrefs::Save();
    }
    // A copy would lower the depth on destruction without having raised it.
    SaveBatch(const SaveBatch&) = delete;
    SaveBatch& operator=(const SaveBatch&) = delete;
};

void SaveInt(const std::string& key, int value) {
    PlayerPrefs::SetInt(key, value);
    if (gBatchDepth == 0) PlayerPrefs::Save();
}

void SaveString(const std::string& key, const std::string& value) {
    PlayerPrefs::SetString(key, value);
    if (gBatchDepth == 0) PlayerPrefs::Save();
}

// A record that parses is still unusable when it dresses a cloth without a row.
bool DressesKnownCloths(const PlayerData::PlayerSkinInfo& info) {
    return ClothTemplate::Tem(info.CurrentBoySkinIndex) != nullptr && ClothTemplate::Tem(info.CurrentGirlSkinIndex) != nullptr;
}

// Ids of a table column such as "2,9,20,22", in order; pieces that are not whole numbers
// are left out.
std::vector<int> SplitIds(const std::string& text) {
    std::vector<int> ids;
    std::string_view rest(text);
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        // When no comma is left, npos as the length takes the whole remaining text.
        std::string_view piece = rest.substr(0, comma);
        int value = 0;
        auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        // The number must fill the piece. In "2, 9,7x" only 2 is kept: from_chars takes no leading
        // space, so " 9" fails, and for "7x" it stops before the x. A value too large for int
        // fails through ec.
        if (!piece.empty() && ec == std::errc() && end == piece.data() + piece.size()) {
            ids.push_back(value);
        } else if (!piece.empty()) {
            engine::Debug::LogWarning("PlayerData: not an id in a store row: " + std::string(piece));
        }
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return ids;
}

// Returns void so that a setter can log and leave in one return statement.
void LogRecordMissing(const char* operation) {
    engine::Debug::LogWarning(std::string("PlayerData.") + operation + " before PlayerData.Init: ignored");
}

}  // namespace

bool PlayerData::PlayerSkinInfo::CheckSkinIsOwn(int index) const {
    return std::find(OwnSkinList.begin(), OwnSkinList.end(), index) != OwnSkinList.end();
}

// Adding an owned id again changes nothing, so the list keeps its order and gains no duplicates.
void PlayerData::PlayerSkinInfo::AddOwnSkin(int index) {
    if (!CheckSkinIsOwn(index)) OwnSkinList.push_back(index);
}

bool PlayerData::PlayerPetInfo::CheckSkinIsOwn(int index) const {
    return std::find(OwnPetList.begin(), OwnPetList.end(), index) != OwnPetList.end();
}

void PlayerData::PlayerPetInfo::AddOwnPet(int index) {
    if (!CheckSkinIsOwn(index)) OwnPetList.push_back(index);
}

void PlayerData::Init() {
    // Repeated calls keep the records in memory; only ResetData makes Init work again.
    if (IsInit) return;
    if (PlayerPrefs::GetInt(ConstantDefine::FIRST_RUN, 0) != 0) {
        LoadSkinInfo();
        LoadPetInfo();
    } else {
        CreateFirstRunSkinInfo();
        CreateFirstRunPetInfo();
        // A later change to the records saves this flag along with it, so if a kill loses the
        // flag, the next start overwrites nothing but first-run records.
        PlayerPrefs::SetInt(ConstantDefine::FIRST_RUN, 1);  // saved with the next save of any key
    }
    IsInit = true;
}

void PlayerData::CreateFirstRunSkinInfo() {
    // Turns the four SaveSkinInfo calls below into writes of the same key, of which the last one
    // stands when the batch saves. Inside the batch of LoadSkinInfo, the saving is left to that
    // outer scope.
    SaveBatch batch;
    SkinInfo = PlayerSkinInfo{};
    SkinInfo->AddOwnSkin(ConstantDefine::DefaultBoySkinIndex);
    SaveSkinInfo();
    SkinInfo->AddOwnSkin(ConstantDefine::DefaultGirlSkinIndex);
    SaveSkinInfo();
    SkinInfo->SetCurrentBoySkinIndex(ConstantDefine::DefaultBoySkinIndex);
    SaveSkinInfo();
    SkinInfo->SetCurrentGirlSkinIndex(ConstantDefine::DefaultGirlSkinIndex);
    SaveSkinInfo();
}

void PlayerData::CreateFirstRunPetInfo() {
    PetInfo = PlayerPetInfo{};
    SavePetInfo();
}

void PlayerData::LoadSkinInfo() {
    const std::string text = SkinInfoJson();
    // A key that was never written reads as empty text; that is no damage, so nothing is logged or
    // kept aside.
    if (text.empty()) {
        CreateFirstRunSkinInfo();
        return;
    }
    auto parsed = engine::JsonMapper::FromJson<PlayerSkinInfo>(text);
    if (parsed && DressesKnownCloths(*parsed)) {
        SkinInfo = std::move(*parsed);
        return;
    }
    // Keep what was stored, so it can be looked at, instead of losing it silently.
    engine::Debug::LogError("PlayerData: the stored " + ConstantDefine::SKIN_INFO_JSON +
                            (parsed ? " dresses a cloth that has no row" : " is not a readable outfit record") +
                            "; kept under " + BAD_SKIN_INFO_JSON + ", starting from the first-run outfits");
    // Puts the copy of the old text and the new record into one save. CreateFirstRunSkinInfo
    // overwrites the original key, so without the batch the copy would be a separate save.
    SaveBatch batch;
    SaveString(BAD_SKIN_INFO_JSON, text);
    CreateFirstRunSkinInfo();
}

void PlayerData::LoadPetInfo() {
    const std::string text = PetInfoJson();
    if (text.empty()) {
        CreateFirstRunPetInfo();
        return;
    }
    // Only readability decides here: a current pet id without a table row is accepted, whereas
    // LoadSkinInfo refuses such a cloth id.
    if (auto parsed = engine::JsonMapper::FromJson<PlayerPetInfo>(text)) {
        PetInfo = std::move(*parsed);
        return;
    }
    engine::Debug::LogError("PlayerData: the stored " + ConstantDefine::PET_INFO_JSON +
                            " is not a readable pet record; kept under " + BAD_PET_INFO_JSON +
                            ", starting from no pets");
    SaveBatch batch;
    SaveString(BAD_PET_INFO_JSON, text);
    CreateFirstRunPetInfo();
}

void PlayerData::SaveSkinInfo() {
    if (SkinInfo) SetSkinInfoJson(engine::JsonMapper::ToJson(*SkinInfo));
}

void PlayerData::SavePetInfo() {
    if (PetInfo) SetPetInfoJson(engine::JsonMapper::ToJson(*PetInfo));
}

// The getters below read the store each time and supply the value for an absent key: 1 for the
// current level, the highest unlocked level and the vibration switch, 0 for the other numbers and
// empty text for the two JSON records.
int PlayerData::CurrentLevelIndex() { return PlayerPrefs::GetInt(ConstantDefine::CURRENT_LEVEL_INDEX, 1); }
void PlayerData::SetCurrentLevelIndex(int value) { SaveInt(ConstantDefine::CURRENT_LEVEL_INDEX, value); }
int PlayerData::MaxUnlockLevel() { return PlayerPrefs::GetInt(ConstantDefine::MAX_UNLOCK_LEVEL, 1); }
void PlayerData::SetMaxUnlockLevel(int value) { SaveInt(ConstantDefine::MAX_UNLOCK_LEVEL, value); }
int PlayerData::LevelClearCount() { return PlayerPrefs::GetInt(ConstantDefine::LEVEL_CLEAR_COUNT, 0); }
void PlayerData::SetLevelClearCount(int value) { SaveInt(ConstantDefine::LEVEL_CLEAR_COUNT, value); }
int PlayerData::CoinCount() { return PlayerPrefs::GetInt(ConstantDefine::COIN_COUNT, 0); }
void PlayerData::SetCoinCount(int value) { SaveInt(ConstantDefine::COIN_COUNT, value); }
int PlayerData::CurrentSkinProgress() { return PlayerPrefs::GetInt(ConstantDefine::CURRENT_SKIN_PROGRESS, 0); }
void PlayerData::SetCurrentSkinProgress(int value) { SaveInt(ConstantDefine::CURRENT_SKIN_PROGRESS, value); }
int PlayerData::ShopBundle() { return PlayerPrefs::GetInt(ConstantDefine::SHOP_BUNDLE, 0); }
void PlayerData::SetShopBundle(int value) { SaveInt(ConstantDefine::SHOP_BUNDLE, value); }
bool PlayerData::CheckShopBundleBought() { return ShopBundle() == 1; }
bool PlayerData::IsShake() { return PlayerPrefs::GetInt(ConstantDefine::IS_SHAKE, 1) == 1; }
void PlayerData::SetIsShake(bool value) { SaveInt(ConstantDefine::IS_SHAKE, value ? 1 : 0); }
int PlayerData::OpenInterstitialFlag() { return PlayerPrefs::GetInt(ConstantDefine::OPEN_INTERSTITIAL_FLAG, 0); }
void PlayerData::SetOpenInterstitialFlag(int value) { SaveInt(ConstantDefine::OPEN_INTERSTITIAL_FLAG, value); }
std::string PlayerData::SkinInfoJson() { return PlayerPrefs::GetString(ConstantDefine::SKIN_INFO_JSON, ""); }
void PlayerData::SetSkinInfoJson(const std::string& value) { SaveString(ConstantDefine::SKIN_INFO_JSON, value); }
std::string PlayerData::PetInfoJson() { return PlayerPrefs::GetString(ConstantDefine::PET_INFO_JSON, ""); }
void PlayerData::SetPetInfoJson(const std::string& value) { SaveString(ConstantDefine::PET_INFO_JSON, value); }

// Moves on one level and raises the unlocked level if needed: from 5 with 9 unlocked, the current
// level becomes 6 and 9 stays. From 240, next is 241, so a loop is counted, the level returns to 1
// and the unlocked level becomes 241. No later step within a loop exceeds that, so every level
// stays unlocked.
void PlayerData::SetCurrentLevelIndexNext() {
    SaveBatch batch;
    const int next = CurrentLevelIndex() + 1;
    // Past the last level this value is replaced by 1 before the batch closes, so 241 is not what
    // gets saved.
    SetCurrentLevelIndex(next);
    if (next > ConstantDefine::MaxLevelCount) {
        SetLevelClearCount(LevelClearCount() + 1);
        SetCurrentLevelIndex(1);
        SetMaxUnlockLevel(ConstantDefine::MaxLevelCount + 1);
        return;
    }
    if (next > MaxUnlockLevel()) SetMaxUnlockLevel(next);
}

// Before Init there is no record, and every id then counts as owned.
bool PlayerData::CheckSkinOwn(int clothId) { return !SkinInfo || SkinInfo->CheckSkinIsOwn(clothId); }
bool PlayerData::CheckPetOwn(int petId) { return !PetInfo || PetInfo->CheckSkinIsOwn(petId); }

void PlayerData::AddOwnSkin(int clothId) {
    if (!SkinInfo) return LogRecordMissing("AddOwnSkin");
    SkinInfo->AddOwnSkin(clothId);
    SaveSkinInfo();
}

void PlayerData::AddOwnPet(int petId) {
    if (!PetInfo) return LogRecordMissing("AddOwnPet");
    PetInfo->AddOwnPet(petId);
    SavePetInfo();
}

// Without a record the three current ids read as 0.
int PlayerData::GetCurrentBoySkinIndex() { return SkinInfo ? SkinInfo->GetCurrentBoySkinIndex() : 0; }
int PlayerData::GetCurrentGirlSkinIndex() { return SkinInfo ? SkinInfo->GetCurrentGirlSkinIndex() : 0; }
int PlayerData::GetCurrentPetIndex() { return PetInfo ? PetInfo->GetCurrentPetIndex() : 0; }

// Stores the id without looking at its row, gender or ownership. DressSkin is the way in that
// checks the row, picks the boy or girl slot and tells the listeners.
void PlayerData::SetCurrentBoySkinIndex(int clothId) {
    if (!SkinInfo) return LogRecordMissing("SetCurrentBoySkinIndex");
    SkinInfo->SetCurrentBoySkinIndex(clothId);
    SaveSkinInfo();
}

void PlayerData::SetCurrentGirlSkinIndex(int clothId) {
    if (!SkinInfo) return LogRecordMissing("SetCurrentGirlSkinIndex");
    SkinInfo->SetCurrentGirlSkinIndex(clothId);
    SaveSkinInfo();
}

void PlayerData::SetCurrentPetIndex(int petId) {
    if (!PetInfo) return LogRecordMissing("SetCurrentPetIndex");
    PetInfo->SetCurrentPetIndex(petId);
    SavePetInfo();
}

// Gender 1 goes to the boy's slot and any other value to the girl's. The callback runs in every
// case, also for an unknown cloth, a missing record or a cloth already worn, so it is no sign that
// something changed.
void PlayerData::DressSkin(int clothId, const Callback& callback) {
    const ClothTemplate* cloth = ClothTemplate::Tem(clothId);
    if (cloth == nullptr) {
        engine::Debug::LogWarning("PlayerData.DressSkin: no cloth " + std::to_string(clothId));
    } else if (!SkinInfo) {
        LogRecordMissing("DressSkin");
    } else if (cloth->Gender == 1) {
        if (clothId != GetCurrentBoySkinIndex()) {
            SetCurrentBoySkinIndex(clothId);
            // Sent after the record has changed, so a listener that asks for the current id gets
            // the new one.
            EventListenerManager::SendEvent(ConstantDefine::CHANGE_SKIN, clothId);
        }
    } else if (clothId != GetCurrentGirlSkinIndex()) {
        SetCurrentGirlSkinIndex(clothId);
        EventListenerManager::SendEvent(ConstantDefine::CHANGE_SKIN, clothId);
    }
    if (callback) callback();
}

// Unlike DressSkin, this stores and announces an id even when the pet table has no row for it.
void PlayerData::DressPet(int petId, const Callback& callback) {
    PetTemplate::Tem(petId);  // builds the pet table; nothing here depends on the row
    if (!PetInfo) {
        LogRecordMissing("DressPet");
    } else if (petId != GetCurrentPetIndex()) {
        SetCurrentPetIndex(petId);
        EventListenerManager::SendEvent(ConstantDefine::CHANGE_PET, petId);
    }
    if (callback) callback();
}

void PlayerData::GetNewSkin(int clothId, const Callback& callback) {
    {
        // The inner block closes the batch before the callback, so the new cloth is owned, worn
        // and saved by then unless a caller holds a batch open. CHANGE_SKIN listeners run earlier,
        // inside the batch, when the values are written but not yet saved.
        SaveBatch batch;
        AddOwnSkin(clothId);
        DressSkin(clothId);
    }
    if (callback) callback();
}

void PlayerData::GetNewPet(int petId, const Callback& callback) {
    {
        // Same scope as in GetNewSkin: ownership and the current pet share one save, made before
        // the callback.
        SaveBatch batch;
        AddOwnPet(petId);
        DressPet(petId);
    }
    if (callback) callback();
}

void PlayerData::BuyIap(const StoreTemplate& row) {
    if (row.key == "NoAds") {
        AdsManager::BuyNoAds();
        return;
    }
    // Both bundles take the same path; a row with another key grants nothing.
    if (row.key != "ShopBundle" && row.key != "PopBundle") return;
    SaveBatch batch;
    SetCoinCount(CoinCount() + row.CoinCount);
    // Bundle items become owned but are not put on. An id the player already has is simply
    // absorbed, with no coins in its place.
    for (int clothId : SplitIds(row.SkinIds)) AddOwnSkin(clothId);
    for (int petId : SplitIds(row.PetIds)) AddOwnPet(petId);
    // One flag serves both bundles, so CheckShopBundleBought is also true after a PopBundle
    // purchase.
    SetShopBundle(1);
    // Last: the ads-removed flag saves at once, and so takes the whole grant with it.
    AdsManager::BuyNoAds();
}

void PlayerData::SetLevelPass(int level) {
    // One counter per level: level 12 counts under "LevelPassCount12".
    const std::string key = ConstantDefine::LEVEL_PASS_COUNT + std::to_string(level);
    PlayerPrefs::SetInt(key, PlayerPrefs::GetInt(key, 0) + 1);  // saved with the next save of any key
}

// True only while the count is exactly 1, so ask after SetLevelPass has counted the pass: 0 before
// the first pass and 2 after the second both give false.
bool PlayerData::CheckLevelFirstPass(int level) {
    return PlayerPrefs::GetInt(ConstantDefine::LEVEL_PASS_COUNT + std::to_string(level), 0) == 1;
}

void PlayerData::ResetData() {
    PlayerPrefs::DeleteAll();
    // Lets Init run again. FIRST_RUN is deleted too, so that Init creates first-run records; until
    // then the old SkinInfo and PetInfo remain in memory.
    IsInit = false;
}
