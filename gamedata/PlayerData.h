#pragma once
// The player's stored progress on the preference store, the owned and dressed outfits and
// pets as two JSON records, and four A/B flags kept in memory only. Every setter writes
// and saves at once, except "First_Run" and the "LevelPassCount<n>" counters, which reach
// storage with the next save of any key. An operation that changes several keys (the level
// advance, a bundle purchase, a new outfit or pet, the first-run records) saves them in one
// transaction, so a kill keeps all of it or none. Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <vector>

class StoreTemplate;

class PlayerData {
public:
    // "SkinInfoJson": {"OwnSkinList":[...],"CurrentBoySkinIndex":n,"CurrentGirlSkinIndex":n}
    class PlayerSkinInfo {
    public:
        std::vector<int> OwnSkinList;  // cloth ids, no duplicates
        int CurrentBoySkinIndex = 0;
        int CurrentGirlSkinIndex = 0;

        bool CheckSkinIsOwn(int index) const;
        void AddOwnSkin(int index);
        int GetCurrentBoySkinIndex() const { return CurrentBoySkinIndex; }
        void SetCurrentBoySkinIndex(int index) { CurrentBoySkinIndex = index; }
        int GetCurrentGirlSkinIndex() const { return CurrentGirlSkinIndex; }
        void SetCurrentGirlSkinIndex(int index) { CurrentGirlSkinIndex = index; }
    };

    // "PetInfoJson": {"OwnPetList":[...],"CurrentPetIndex":n}; pet 0 = no pet.
    class PlayerPetInfo {
    public:
        std::vector<int> OwnPetList;  // pet ids, no duplicates
        int CurrentPetIndex = 0;

        bool CheckSkinIsOwn(int index) const;
        void AddOwnPet(int index);
        int GetCurrentPetIndex() const { return CurrentPetIndex; }
        void SetCurrentPetIndex(int index) { CurrentPetIndex = index; }
    };

    using Callback = std::function<void()>;

    // A/B flags; the start-up sets them from the remote configuration version.
    static inline bool parabola_open = false;
    static inline bool reward_level = false;
    static inline bool change_body_normal_level = false;
    static inline bool change_body_normal_level_win = false;

    static inline std::optional<PlayerSkinInfo> SkinInfo;  // empty until Init
    static inline std::optional<PlayerPetInfo> PetInfo;  // empty until Init
    static inline bool IsInit = false;

    // Loads the two records, or creates the first-run ones; later calls do nothing.
    static void Init();

    static int CurrentLevelIndex();  // 1 to 240
    static void SetCurrentLevelIndex(int value);
    static int MaxUnlockLevel();
    static void SetMaxUnlockLevel(int value);
    static int LevelClearCount();  // completed loops of 240 levels
    static void SetLevelClearCount(int value);
    static int CoinCount();
    static void SetCoinCount(int value);
    static int CurrentSkinProgress();  // percent toward the next reward suit
    static void SetCurrentSkinProgress(int value);
    static int ShopBundle();
    static void SetShopBundle(int value);
    static bool CheckShopBundleBought();
    static bool IsShake();
    static void SetIsShake(bool value);
    static int OpenInterstitialFlag();
    static void SetOpenInterstitialFlag(int value);
    static std::string SkinInfoJson();
    static void SetSkinInfoJson(const std::string& value);
    static std::string PetInfoJson();
    static void SetPetInfoJson(const std::string& value);

    // The level advance after a won level that is not a reward level.
    static void SetCurrentLevelIndexNext();

    // True while the records are not loaded yet.
    static bool CheckSkinOwn(int clothId);
    static bool CheckPetOwn(int petId);
    // Add when absent, then store the record (also when nothing changed).
    static void AddOwnSkin(int clothId);
    static void AddOwnPet(int petId);
    static int GetCurrentBoySkinIndex();
    static int GetCurrentGirlSkinIndex();
    static int GetCurrentPetIndex();
    static void SetCurrentBoySkinIndex(int clothId);
    static void SetCurrentGirlSkinIndex(int clothId);
    static void SetCurrentPetIndex(int petId);

    // Dress by the cloth's gender; sends "ChangeSkin" only when the dressed id changes. The
    // callback runs in every case.
    static void DressSkin(int clothId, const Callback& callback = {});
    static void DressPet(int petId, const Callback& callback = {});
    static void GetNewSkin(int clothId, const Callback& callback = {});
    static void GetNewPet(int petId, const Callback& callback = {});

    // Grants a purchased store row by its key; a null row (no such product) grants nothing.
    static void BuyIap(const StoreTemplate& row);
    static void BuyIap(const StoreTemplate* row) {
        if (row) BuyIap(*row);
    }

    static void SetLevelPass(int level);
    static bool CheckLevelFirstPass(int level);

    // Deletes every stored preference of the app and clears IsInit.
    static void ResetData();

    // Where an unreadable stored record is kept aside before the first-run one replaces it.
    static inline const std::string BAD_SKIN_INFO_JSON = "SkinInfoJson_Unreadable";
    static inline const std::string BAD_PET_INFO_JSON = "PetInfoJson_Unreadable";

private:
    static void SaveSkinInfo();
    static void SavePetInfo();
    static void CreateFirstRunSkinInfo();
    static void CreateFirstRunPetInfo();
    static void LoadSkinInfo();
    static void LoadPetInfo();
};
