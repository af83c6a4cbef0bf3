#pragma once
// The configuration of a bundled scene, named by a scene record's SceneConfigPath. Its
// records carry no fields yet, and nothing reads or writes such a file.
#include <vector>

struct SceneConfig {
    struct Vector3 {};
    struct Quaternion {};
    struct SceneObject {};
    struct SceneConfigData {
        std::vector<SceneObject> SceneObjects;
    };

    SceneConfigData Data;
};
