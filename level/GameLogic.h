#pragma once
// The level scene's own component and the level blackboard every level component and the
// result windows read. One GameLogic sits in every level scene; it must come first in the
// scene file so that its creation (which resets the blackboard and decides the level kind)
// runs before the runners and gears wake.
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

class LevelTemplate;

// The runner kind; there is no member 0.
enum class ControllerType { Player = 1, Npc = 2 };

// The heaven/hell mode of a level.
enum class LevelChangeType {
    Normal = 0,  // no mode chosen
    Heaven = 1,  // heaven scenery, bags, suit and pet
    Hell = 2,    // hell scenery, bags, suit and pet
};

class GameLogic : public engine::Component {
public:
    // --- the level blackboard (process-wide) ---
    static inline bool GameToExtend = false;  // the post-win extend run is on
    static inline bool GameToResult = false;  // a result is set; runners stop their per-frame work
    static inline bool GameToStart = false;   // the level has started
    static inline bool IsRewardLevel = false;  // a coin level, set by the coin-level offer
    static inline bool IsSpecialLevel = false;  // row LevelType 3 under a body-change A/B flag
    static inline int CurrentLevelAddCoinCount = 0;  // coins picked up in this level
    static inline int HitNpcMarkCount = 0;     // the player's hits on rival-side gears
    static inline int HitPlayerMarkCount = 0;  // the player's hits on player-side gears
    static inline int CurrentRewardLevelIndex = 0;
    static inline int TryOnSkinId = -1;  // suit id put on as a try-on in this level
    static inline int TryOnPetId = -1;   // pet id put on as a try-on in this level
    static inline float ExtendMultiple = 1.f;  // coin multiplier of the extend run
    static inline float MoveSpeed = 0.f;  // walking speed of both runners, units per second
    static inline LevelChangeType CurrentLevelChangeType = LevelChangeType::Normal;
    static inline LevelChangeType CurrentRewardLevelChangeType = LevelChangeType::Normal;
    // A "Wind" lift left the player's runner raised; lower it when the heaven/hell mode starts.
    static inline bool ChangeNeedRecover = false;
    // A result window (win or loss) has been opened in this level; a second one is refused.
    static inline bool ResultWindowOpened = false;

    static void StartGameByTap();
    static void ImmediateStartGame();
    static void AddCurrentLevelCoinCount(int count);

    void ClearLevelData();
    void CheckSpecialLevel();
    void ShowBanner();

    // Either body-change A/B flag of PlayerData is set (the _AB / _92 columns apply).
    static bool IsBodyChangeAB();
    // Body weight instead of love: a reward or a special level.
    static bool IsWeightLevel() { return IsRewardLevel || IsSpecialLevel; }
    // The LevelTemplate row of PlayerData.CurrentLevelIndex; an index without a row is
    // logged and level 1's row is used instead (null only when the table has no row 1).
    static const LevelTemplate* CurrentLevelRow();
    // The level's result action: ResultActionType, or its _92 twin under a body-change flag.
    static int CurrentResultAction();
    // Opens the win window (with the level end type) or the lose window, at most once per
    // level; false when a result window was already opened.
    static bool OpenResultWindow(bool victory);

    void Awake() override;
    void Start() override;

private:
    engine::Routine RewardLevelChange();
};
