#pragma once
// Scene-side constants of the resource pipeline. Nothing reads them yet: a scene loader
// for bundled main-app scenes would name them with this prefix and ask its own pattern.
#include <memory>
#include <string>

#include "resources/bundles/LoadPattern.h"

class SceneResourcesManager {
public:
    static inline const std::string MAIN_APP_SCENE_PREFIX = "MainApp_";
    static inline std::shared_ptr<ILoadPattern> LoadPattern = std::make_shared<DefaultLoadPattern>();
};
