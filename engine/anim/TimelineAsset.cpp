/*
 * Builds a TimelineAsset from JSON: tracks of clips sorted by start, and a total duration. Parse
 * and the registered loader both lead to FromJson, where a malformed value throws Bad and rejects
 * the whole asset, while an unknown clip type costs only that clip. Types are looked up in
 * PlayableRegistry during the load, so a behaviour must be registered before a timeline that uses
 * it is read.
 */
#include "engine/anim/TimelineAsset.h"

#include <algorithm>

#include "engine/anim/PlayableBehaviour.h"
#include "engine/core/Log.h"
#include "engine/storage/JsonAsset.h"

namespace engine {

namespace {
struct Bad {
    std::string why;
};
float Seconds(const Json& j, const char* key, float def, bool required) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) {
        if (required) throw Bad{std::string("a clip has no \"") + key + "\""};
        return def;
    }
    if (!it->is_number()) throw Bad{std::string("\"") + key + "\" must be a number"};
    float v = it->get<float>();
    // Negated so that NaN is refused together with negative values; 0 passes and makes an instant
    // clip.
    if (!(v >= 0)) throw Bad{std::string("\"") + key + "\" must not be negative"};
    return v;
}
}  // namespace

std::shared_ptr<TimelineAsset> TimelineAsset::FromJson(const Json& j, const std::string& source) {
    auto a = std::make_shared<TimelineAsset>();
    try {
        if (!j.is_object()) throw Bad{"the file is not a JSON object"};
        float end = 0;
        auto tracks = j.find("tracks");
        if (tracks != j.end() && !tracks->is_array()) throw Bad{"\"tracks\" must be a list"};
        if (tracks != j.end()) {
            for (const Json& tj : *tracks) {
                if (!tj.is_object()) throw Bad{"a track is not an object"};
                TimelineTrack track;
                // Unlike a binding, a name of the wrong type is ignored and the track keeps an
                // empty name.
                if (auto n = tj.find("name"); n != tj.end() && n->is_string()) track.name = n->get<std::string>();
                if (auto b = tj.find("binding"); b != tj.end() && !b->is_null()) {
                    if (!b->is_string()) throw Bad{"a track's \"binding\" must be an object path"};
                    track.binding = b->get<std::string>();
                }
                auto clips = tj.find("clips");
                if (clips != tj.end() && !clips->is_array()) throw Bad{"\"clips\" must be a list"};
                // A track without "clips" is left out altogether, while one with an empty list is
                // kept.
                if (clips == tj.end()) continue;
                for (const Json& cj : *clips) {
                    if (!cj.is_object()) throw Bad{"a clip is not an object"};
                    TimelineClip clip;
                    clip.start = Seconds(cj, "start", 0, true);
                    clip.duration = Seconds(cj, "duration", 0, false);
                    auto type = cj.find("type");
                    if (type == cj.end() || !type->is_string()) throw Bad{"a clip has no \"type\""};
                    clip.type = type->get<std::string>();
                    if (auto f = cj.find("fields"); f != cj.end()) {
                        if (!f->is_object()) throw Bad{"the fields of a " + clip.type + " clip must be an object"};
                        // Kept as raw JSON here; PlayableDirector::Build matches the keys to the
                        // behaviour's fields on each play.
                        clip.fields = *f;
                    }
                    // Counted before the type check, so a clip that is left out still holds its
                    // place in the length: a known clip ending at 2 and an unknown one ending at 5
                    // give 5.
                    end = std::max(end, clip.start + clip.duration);
                    if (!PlayableRegistry::Find(clip.type)) {
                        Debug::LogError("Timeline " + source + ": unknown clip type \"" + clip.type + "\"; the clip is left out");
                        continue;
                    }
                    track.clips.push_back(std::move(clip));
                }
                // Stable, so clips with the same start keep their file order.
                std::stable_sort(track.clips.begin(), track.clips.end(),
                                 [](const TimelineClip& x, const TimelineClip& y) { return x.start < y.start; });
                a->tracks.push_back(std::move(track));
            }
        }
        // A given duration wins even when clips end after it; a null one falls back to the latest
        // clip end.
        a->duration = j.contains("duration") ? Seconds(j, "duration", end, false) : end;
    } catch (const Bad& bad) {
        Debug::LogError("Timeline " + source + ": " + bad.why);
        return nullptr;
    } catch (const std::exception& e) {
        Debug::LogError("Timeline " + source + ": " + e.what());
        return nullptr;
    }
    return a;
}

std::shared_ptr<TimelineAsset> TimelineAsset::Parse(const std::string& text, const std::string& source) {
    // Bad text gives a discarded value here instead of an exception.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        Debug::LogError("Timeline " + source + ": not valid JSON");
        return nullptr;
    }
    return FromJson(j, source);
}

void TimelineAsset::RegisterLoader() {
    // The static makes the registration happen once, however often this is called.
    static const bool done = (JsonAsset::Register<TimelineAsset>("Timeline", &TimelineAsset::FromJson), true);
    (void)done;
}

// Loadable through Resources before any component that uses one exists.
[[maybe_unused]] const bool kTimelineAssetLoaderRegistered = (TimelineAsset::RegisterLoader(), true);

}  // namespace engine
