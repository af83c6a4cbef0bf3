/*
 * Turns the catalogue's JSON text into maps of sub-games and banners and keeps one shared result.
 * Load asks Shared for the holder and parses the file only while that holder is empty. Parsing is
 * tolerant: absent or mistyped sections are skipped, and an exception yields an empty catalogue,
 * so callers always get an object.
 */
#include "resources/background/LocalGameStateInfo.h"

#include "base/FileHelper.h"
#include "base/Platform.h"
#include "base/Singleton.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "resources/bundles/AssetBundleCommon.h"

namespace {

// A value of another type counts as missing: a picture whose "type" is the number 5 gets the
// fallback "image".
std::string Text(const engine::Json& j, const char* key, const std::string& fallback = std::string()) {
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
}

}  // namespace

std::unique_ptr<LocalGameStateInfo> LocalGameStateInfo::Parse(const std::string& text, const std::string& file) {
    auto info = std::make_unique<LocalGameStateInfo>();
    if (text.empty()) return info;
    try {
        const engine::Json j = engine::Json::parse(text);
        if (auto games = j.find("mLocalGameStateInfo"); games != j.end() && games->is_object()) {
            for (const auto& [name, g] : games->items()) {
                // A refused name skips only its own entry; the remaining sub-games are still read.
                if (!assetbundle::Common::IsSafeName(name, "sub-game")) continue;
                GameStateInfo state;
                if (auto icon = g.find("iconInfo"); icon != g.end() && icon->is_object()) state.iconInfo.filename = Text(*icon, "filename");
                if (auto pics = g.find("adPic"); pics != g.end() && pics->is_array()) {
                    for (const auto& p : *pics) state.adPic.push_back({Text(p, "type", "image"), Text(p, "filename"), Text(p, "subtype")});
                }
                info->mLocalGameStateInfo[name] = std::move(state);
                // The map sorts by name, so the order of reading is kept separately for
                // GetGameList.
                info->gameOrder_.push_back(name);
            }
        }
        if (auto banners = j.find("mLocalBannerInfoDic"); banners != j.end() && banners->is_object()) {
            for (const auto& [key, b] : banners->items()) info->mLocalBannerInfoDic[key] = {Text(b, "app"), Text(b, "url_prefix"), Text(b, "filename")};
        }
        return info;
    } catch (const std::exception& e) {
        engine::Debug::LogError("LocalGameStateInfo: cannot read " + file + ": " + e.what());
        // A fresh object, so entries read before the exception are not handed out as a partial
        // catalogue.
        return std::make_unique<LocalGameStateInfo>();
    }
}

std::string LocalGameStateInfo::localGameStateInfoFileName() { return Platform::PERSISTENT_DATA_PATH() + "/localgamestateinfo.json"; }

namespace {
std::unique_ptr<LocalGameStateInfo>& Shared() {
    static std::unique_ptr<LocalGameStateInfo> held;
    // The static initializer runs once, so the reset callback is registered a single time however
    // often Shared is called. Once that callback has run, the holder is empty and the next Load
    // reads the file again; references from earlier calls are then invalid.
    static const bool entered = [] {
        SingletonRegistry::Enter([] { held.reset(); });
        return true;
    }();
    (void)entered;
    return held;
}
}  // namespace

LocalGameStateInfo& LocalGameStateInfo::Load() {
    std::unique_ptr<LocalGameStateInfo>& held = Shared();
    if (!held) {
        const std::string file = localGameStateInfoFileName();
        held = Parse(FileHelper::ReadFileAllText(file), file);
    }
    return *held;
}
