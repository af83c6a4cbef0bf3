/*
 * Loads the curve files of one resource folder into a shared list and finds curves in it by name.
 * The list fills on first use: CurveAssets registers the JSON loader, has the folder loaded and
 * keeps the assets that are curves. Get and GetCurve go through it, so neither needs a set-up
 * call.
 */
#include "base/TweenCurveUtils.h"

#include <fstream>
#include <sstream>

#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace {
std::shared_ptr<AnimationCurveAsset> LoadCurve(const std::filesystem::path& file, const std::string& path) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, bad JSON gives a discarded value, which the is_object test below turns
    // away.
    const engine::Json j = engine::Json::parse(text.str(), nullptr, false);
    auto asset = std::make_shared<AnimationCurveAsset>();
    if (!j.is_object() || !j.contains("keys") || !j["keys"].is_array()) {
        engine::Debug::LogError("TweenCurveUtils: " + path + " is not a curve");
        return nullptr;
    }
    for (const engine::Json& key : j["keys"]) {
        if (!key.is_array() || key.size() != 2 || !key[0].is_number() || !key[1].is_number()) {
            engine::Debug::LogError("TweenCurveUtils: " + path + " has a key that is not [time, value]");
            // One bad key rejects the whole curve.
            return nullptr;
        }
        engine::AnimationKey k;
        k.time = key[0].get<float>();
        k.value = engine::Vector4(key[1].get<float>(), 0, 0, 0);
        asset->curve.keys.push_back(k);
    }
    return asset;
}

void EnsureLoader() {
    // A static local's initializer runs once, also when several threads arrive together.
    static const bool registered = [] {
        engine::Resources::RegisterLoader<AnimationCurveAsset>({".json"}, LoadCurve);
        return true;
    }();
    (void)registered;
}
}  // namespace

const std::vector<std::shared_ptr<AnimationCurveAsset>>& TweenCurveUtils::CurveAssets() {
    // If nothing was found, the next call searches the folder again.
    if (curveAssets.empty()) {
        EnsureLoader();
        for (const auto& asset : engine::Resources::LoadAll("AnimationCurves", typeid(AnimationCurveAsset))) {
            if (auto curve = std::dynamic_pointer_cast<AnimationCurveAsset>(asset)) curveAssets.push_back(curve);
        }
    }
    return curveAssets;
}

std::shared_ptr<AnimationCurveAsset> TweenCurveUtils::Get(const std::string& name) {
    for (const auto& asset : CurveAssets())
        if (asset->name() == name) return asset;
    return nullptr;
}

// Returns a copy, so changing it leaves the shared asset as it was.
std::optional<engine::AnimationCurve> TweenCurveUtils::GetCurve(const std::string& name) {
    auto asset = Get(name);
    if (!asset) return std::nullopt;
    return asset->curve;
}
