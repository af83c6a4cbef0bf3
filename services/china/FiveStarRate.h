#pragma once
// The China edition's store-review panel: on the store channels "OPPO", "VIVO" and
// "TAPTAP", while the platform side's review offer (native action 148) says so, it asks the
// player to rate the game in the store and counts the review once the player comes back
// after at least REWARD_TIME seconds away. Anywhere else it removes itself at start.
// It pays no coins itself.
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

// The review offer as action 148 answers it.
struct RewardModel {
    bool ifButtShow = false;
    // Seconds before the close button appears.
    int buttCloseCountdown = 0;
};

class FiveStarRate : public engine::Component {
public:
    static constexpr int RewardNum = 300;
    static constexpr const char* RATE_KEY = "Is_Reviewed_Store";
    static constexpr const char* RATE_TIME_KEY = "FiveStartRewardTime";
    // Seconds the player must stay away after opening the store.
    static constexpr int REWARD_TIME = 5;
    static constexpr const char* kStoreUrl = "market://details?id=com.ploom.marrowvale";

    // Closed by the player: stays away for the rest of the process.
    static inline bool HasClose = false;

    engine::Ref<engine::GameObject> GoldImg;
    engine::Ref<engine::Button> close;
    engine::Ref<engine::Button> open;
    engine::Ref<engine::Text> jiangliNum;
    std::optional<RewardModel> data;
    // The store was opened and the player has not come back yet.
    bool IsClick = false;

    bool IsShowRate();

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool pause) override;

    void OnOpen();
    void OnClose();

private:
    engine::Routine Run();
    void Bind(const engine::Ref<engine::Button>& button, void (FiveStarRate::*handler)());
    engine::Vector3 localScale_{1, 1, 1};
};
