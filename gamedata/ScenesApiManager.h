#pragma once
// The persistent scene loader ("__SCENES_API_MANAGER__") and the static fields that carry
// a level's result across a scene load and decide whether the next level scene opens the
// start screen.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

class ScenesApiManager : public engine::Component {
public:
    static inline int InResultLevelIndex = -1;  // level number of the win being shown
    static inline int InResultClearCount = -1;
    static inline int InRewardLevelIndex = -1;  // the normal level just won
    static inline int InRewardClearCount = -1;
    static inline bool ShowStartView = true;  // the next level scene opens the start screen
    static inline ScenesApiManager* Instance = nullptr;
    static inline bool IsInit = false;

    static void Init();
    static void ResetInResultData();

    // Closes and destroys the windows, opens the fade when asked, then loads the scene.
    void LoadScene(const std::string& name, bool needFade);
    // Loads the scene of a level number's LevelTemplate row (its A/B scene under a
    // body-change flag); a level without a row is logged and nothing is loaded.
    void LoadSceneByIndex(int index);
    engine::Routine LoadSceneByAssets(std::string name);

    void Awake() override;
    void OnDestroy() override;
};
