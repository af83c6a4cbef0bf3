#pragma once
// A timeline: tracks of clips, each clip a start, a duration, a behaviour type and field
// values for the behaviour. JSON under the resource root:
//   { "duration": 5,
//     "tracks": [ { "name": "Result", "clips": [
//         { "start": 1, "duration": 0.5, "type": "PlayWinAsset", "fields": { "Result": "Victory" } } ] },
//       { "name": "Flowers", "binding": "Finish/Flowers", "clips": [
//         { "start": 0, "duration": 2, "type": "Activation" },
//         { "start": 0, "duration": 2, "type": "AnimationClip", "fields": { "clip": "Anim/FlowerGrow" } } ] } ] }
// Without "duration" the timeline ends with its last clip.
// A track's "binding" names the object its clips act on: a path below the director's
// object ("" is that object), or else a path from a scene root ("Level/Finish");
// inactive objects are found too. A binding that names nothing is one warning per play.
// Built-in clip types: "Activation" (the bound object is active during the clip and
// inactive elsewhere while the timeline plays; a pause leaves it as it is) and
// "AnimationClip" (plays the keyframe clip "clip" on the bound object over the clip's
// span, by the clip's wrap mode).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/storage/Resources.h"

namespace engine {

struct TimelineClip {
    float start = 0;     // seconds
    float duration = 0;  // seconds; 0 is an instant
    std::string type;    // a registered clip type
    Json fields = Json::object();
};

struct TimelineTrack {
    std::string name;
    std::optional<std::string> binding;  // object path; none: the clips act on no object
    std::vector<TimelineClip> clips;
};

class TimelineAsset : public Asset {
public:
    float duration = 0;
    std::vector<TimelineTrack> tracks;

    // Null, after one error line naming source, when malformed. Clips of unknown
    // types are left out with one line each.
    static std::shared_ptr<TimelineAsset> Parse(const std::string& text, const std::string& source);
    static std::shared_ptr<TimelineAsset> FromJson(const Json& j, const std::string& source);
    // Resources::Load<TimelineAsset> reads "<path>.json"; registered on first use.
    static void RegisterLoader();
};

}  // namespace engine
