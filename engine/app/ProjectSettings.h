#pragma once
// The project's settings as content: layer names, the layer collision matrix and the tag
// list, in "ProjectSettings.json" under the resource root, read once at start:
//   { "layers": { "8": "Barrier", "17": "GuideTarget" },
//     "collisionMatrix": { "ignore": [ ["Barrier", "BoxFood"], [12, 12] ] },
//     "tags": [ "Player", "Coin" ] }
// Layers 0..31 by number; the built-in names (Default, TransparentFX, Ignore Raycast,
// Water, UI) stay unless the file renames them. "ignore" lists pairs of layers (names or
// numbers) whose objects never touch; every other pair does. Tags are the names content
// may give objects besides the built-in ones (Untagged, Respawn, Finish, EditorOnly,
// MainCamera, Player, GameController); content that gives another tag is one error line
// (the tag is still set). Without the file, layers keep their built-in names, every pair
// touches and any tag is accepted.
#include <string>
#include <vector>

namespace engine {

class ProjectSettings {
public:
    // Reads the file from the resource root and applies it: layer names, matrix and tags
    // start from the built-in state first. False (after one error line per fault; good
    // entries still apply) when the file is bad; true when it is missing or good.
    static bool Load();
    // Back to the built-in state.
    static void Reset();

    // True when the tag is built in or listed, or when no tag list was loaded.
    static bool IsTagDefined(const std::string& tag);
    static const std::vector<std::string>& tags();
};

}  // namespace engine
