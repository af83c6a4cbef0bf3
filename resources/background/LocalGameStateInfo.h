#pragma once
// The read-only catalogue of installed sub-games, read once per process from
// "localgamestateinfo.json" in the persistent-data folder. Sub-game names that could
// name a folder outside their parent ("..", absolute, backslashes, drive letters) are
// refused and logged. Main thread.
#include <map>
#include <memory>
#include <string>
#include <vector>

class IconInfo {
public:
    std::string filename;
};

class AdPicInfo {
public:
    std::string type = "image";
    std::string filename;
    std::string subtype;
};

class GameStateInfo {
public:
    IconInfo iconInfo;
    std::vector<AdPicInfo> adPic;
};

class BannerInfo {
public:
    std::string app;
    std::string url_prefix;
    std::string filename;
};

// Further catalogue records the file format reserves; they carry no fields yet.
struct GamePath {};
struct AppResInfo {};
struct MainAppResInfo {};
struct MainAppStateInfo {};
struct SummaryModel {};

class LocalGameStateInfo {
public:
    enum class GameState { NotInstall = 0, CanUpdate = 1, Latest = 2 };

    std::map<std::string, GameStateInfo> mLocalGameStateInfo;
    std::map<std::string, BannerInfo> mLocalBannerInfoDic;

    static std::string localGameStateInfoFileName();

    static LocalGameStateInfo& Instance() { return Load(); }
    // Reads the file on the first call (an empty catalogue when it is missing or
    // malformed); later calls give the same catalogue.
    static LocalGameStateInfo& Load();

    // The sub-game names in the file's order.
    std::vector<std::string> GetGameList() const { return gameOrder_; }

private:
    std::vector<std::string> gameOrder_;
    static std::unique_ptr<LocalGameStateInfo> Parse(const std::string& text, const std::string& file);
};
