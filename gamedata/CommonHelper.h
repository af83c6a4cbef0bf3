#pragma once
// Shortcuts the game's code uses for sound effects ("Common:" + name) and haptics, the
// reward pickers with their stored cursors, pet creation, the tracking level number,
// screen and position mapping, fog and small scene-tree helpers.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "services/ads/AdsManager.h"

namespace engine {
class GameObject;
class RectTransform;
class Transform;
}

class CommonHelper {
public:
    static void PlayAudio(const std::string& audioKey);
    static void StopAudio(const std::string& audioKey);
    // A UI impact feedback of the intensity, only while the vibration switch is on.
    static void Vibrate(int intensity);

    // Sets the A/B flags of PlayerData for a configuration version; a version outside
    // 1090..1094 leaves them as they are.
    static void SetABTestData(int confversion);

    // Cross-promotion over a window's rectangle, placed by its children "CrossPromoa",
    // "CrossPromob" and "CrossPromoc" (a to b its width, a to c its height).
    static void ShowCross(AdsManager::ECrossType type, engine::RectTransform* tran);
    static void HideCross(engine::RectTransform* tran = nullptr);

    // The next reward suit with a cloth that is neither owned nor excepted, or -1.
    static int GetNoOwnSkin(bool isResultReward, bool autoNext, const std::vector<int>* exceptIdList = nullptr);
    // The next reward pet neither owned nor excepted, or -1.
    static int GetNoOwnPet(const std::vector<int>* exceptIdList = nullptr);
    static bool CheckHaveNoOwnRewardSkin(bool isResultReward);
    // The pet model of a pet id under parent, replacing the pet already there; null (after
    // one logged line) for an unknown id or a missing template.
    static engine::GameObject* CreatePet(int index, engine::Transform* parent, bool isInUi);
    static int GetCopperHearthCurrentLevel();
    static bool IsNotchScreen();
    static std::optional<std::vector<std::string>> ConvertToStringArray(const std::string& s);
    static void SetFog(const engine::Color& c, float start, float end);
    static bool IsPointerOverSceneObject();
    static engine::Vector3 WorldPosToUiPos(const engine::Vector3& worldPos);
    static engine::Vector3 UiPosToWorldPos(const engine::Vector3& uiPos);

    static engine::Vector3 GetVerticalDir(const engine::Vector3& dir);
    static engine::GameObject* GetPrefabNode();
    static engine::Transform* FindByName(engine::Transform* parent, const std::string& name);
    static void SetObjLayer(engine::GameObject* obj, int layer);
    static void ClearEditData(engine::Transform* node);
    static void AdjustNodeChildPos(engine::Transform* node, const engine::Vector3& posOffest);
};
