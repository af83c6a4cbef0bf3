#pragma once
// A timeline: tracks of clips, each clip a start, a duration, a behaviour type and field
// values for the behaviour. JSON under the resource root:
//   { "duration": 5,
//     "tracks": [ { "name": "Result", "clips": [
//         { "start": 1, "duration": 0.5, "type": "PlayWinAsset", "fields": { "Result": "Victory" } } ] } ] }
// Without "duration" the timeline ends with its last clip.
#include <memory>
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
