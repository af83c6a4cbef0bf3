/*
 * Applies the project's JSON settings to the layer names, the collision matrix and the tag list.
 * Load resets all three to the built-in state, then hands each known member to its reader. Names
 * go to LayerMask and ignored pairs to Physics; only the tags are kept here. A reader reports a
 * bad entry through Fault, which logs it and clears the shared ok flag, then goes on with the
 * next, so a false result can still leave good entries in force.
 */
#include "engine/app/ProjectSettings.h"

#include <algorithm>
#include <optional>

#include "engine/core/Log.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/storage/JsonAsset.h"

namespace engine {

namespace {

const char* const kFile = "ProjectSettings";

const char* const kBuiltInTags[] = {"Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player", "GameController"};

struct State {
    // True once the file holds a tag array, even an empty one; until then IsTagDefined accepts any
    // name.
    bool hasTagList = false;
    std::vector<std::string> tags;  // the built-in ones, then the file's
};
State& S() {
    static State s;
    return s;
}

// Returns void so that a reader can report and leave in one statement, "return Fault(...)".
void Fault(const std::string& what, bool& ok) {
    Debug::LogError(std::string("ProjectSettings: ") + what);
    ok = false;
}

std::optional<int> LayerOf(const Json& j) {
    if (j.is_number_integer()) {
        // The range is checked on the wide value, before a cast to int could turn a large number
        // into a valid layer.
        const long long n = j.get<long long>();
        if (n >= 0 && n < LayerMask::Count) return static_cast<int>(n);
        return std::nullopt;
    }
    if (j.is_string()) {
        const int n = LayerMask::NameToLayer(j.get<std::string>());
        if (n >= 0) return n;
    }
    return std::nullopt;
}

void ReadLayers(const Json& layers, bool& ok) {
    if (!layers.is_object()) return Fault("\"layers\" must be an object of layer numbers and names", ok);
    for (auto it = layers.begin(); it != layers.end(); ++it) {
        const std::string& key = it.key();
        // At most two digits, so stoi can neither throw nor overflow. "8" and "08" both mean layer
        // 8; "100", "-1" and "x" become -1 and are refused below.
        const bool digits = !key.empty() && key.size() <= 2 && std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
        const int layer = digits ? std::stoi(key) : -1;
        if (layer < 0 || layer >= LayerMask::Count) {
            Fault("layer \"" + key + "\" is not a layer number from 0 to 31", ok);
            continue;
        }
        if (!it->is_string()) {
            Fault("the name of layer " + key + " must be a text", ok);
            continue;
        }
        const std::string name = it->get<std::string>();
        const int taken = LayerMask::NameToLayer(name);
        // Compared with the names in force at this moment: built-in ones and those set by earlier
        // entries. Giving a layer the name it already has passes, because taken equals layer.
        if (!name.empty() && taken >= 0 && taken != layer) {
            Fault("layer " + key + ": the name \"" + name + "\" is layer " + std::to_string(taken) + "'s already", ok);
            continue;
        }
        LayerMask::SetLayerName(layer, name);
    }
}

void ReadMatrix(const Json& matrix, bool& ok) {
    const Json* ignore = matrix.is_object() && matrix.contains("ignore") ? &matrix["ignore"] : nullptr;
    if (!ignore || !ignore->is_array()) return Fault("\"collisionMatrix\" must be { \"ignore\": [ [layer, layer], ... ] }", ok);
    for (const Json& pair : *ignore) {
        // A pair of the wrong shape leaves both empty and so meets the same fault as an unknown
        // layer. [12, 12] is valid and keeps objects of layer 12 from touching each other.
        std::optional<int> a, b;
        if (pair.is_array() && pair.size() == 2) {
            a = LayerOf(pair[0]);
            b = LayerOf(pair[1]);
        }
        if (!a || !b) {
            Fault("collision pair " + pair.dump() + " does not name two layers", ok);
            continue;
        }
        Physics::IgnoreLayerCollision(*a, *b, true);
    }
}

void ReadTags(const Json& tags, bool& ok) {
    if (!tags.is_array()) return Fault("\"tags\" must be a list of texts", ok);
    S().hasTagList = true;
    for (const Json& t : tags) {
        if (!t.is_string() || t.get<std::string>().empty()) {
            Fault("tag " + t.dump() + " is not a name", ok);
            continue;
        }
        const std::string tag = t.get<std::string>();
        // A repeated tag, or a built-in one such as "Player", is kept once.
        if (std::find(S().tags.begin(), S().tags.end(), tag) == S().tags.end()) S().tags.push_back(tag);
    }
}

}  // namespace

void ProjectSettings::Reset() {
    LayerMask::ResetNames();
    for (int a = 0; a < LayerMask::Count; ++a) {
        // Starting at a visits each unordered pair once, including a layer with itself. This
        // relies on (a, b) and (b, a) being the same pair to Physics.
        for (int b = a; b < LayerMask::Count; ++b) Physics::IgnoreLayerCollision(a, b, false);
    }
    S().hasTagList = false;
    S().tags.assign(std::begin(kBuiltInTags), std::end(kBuiltInTags));
}

bool ProjectSettings::Load() {
    Reset();
    // A missing file is a valid setup, and the state from Reset stands.
    if (!Resources::Resolve(kFile, {".json"})) return true;
    std::optional<Json> j = JsonAsset::Read(kFile, "ProjectSettings");
    if (!j) return false;
    if (!j->is_object()) {
        Debug::LogError("ProjectSettings: the file is not a JSON object");
        return false;
    }
    bool ok = true;
    for (auto it = j->begin(); it != j->end(); ++it) {
        if (it.key() != "layers" && it.key() != "collisionMatrix" && it.key() != "tags") {
            // An unknown member is skipped but still makes Load return false.
            Fault("member \"" + it.key() + "\" is not understood and is ignored", ok);
        }
    }
    // Names first: the matrix may name layers.
    if (auto it = j->find("layers"); it != j->end()) ReadLayers(*it, ok);
    if (auto it = j->find("collisionMatrix"); it != j->end()) ReadMatrix(*it, ok);
    if (auto it = j->find("tags"); it != j->end()) ReadTags(*it, ok);
    return ok;
}

bool ProjectSettings::IsTagDefined(const std::string& tag) {
    if (!S().hasTagList) return true;
    return std::find(S().tags.begin(), S().tags.end(), tag) != S().tags.end();
}

const std::vector<std::string>& ProjectSettings::tags() {
    // Fills the list for a caller that comes before the first Load or Reset. The reference is to
    // the live list, which a later Reset rewrites.
    if (S().tags.empty()) S().tags.assign(std::begin(kBuiltInTags), std::end(kBuiltInTags));
    return S().tags;
}

}  // namespace engine
