#pragma once
// The level blackboard that every level component and the result windows read, and the
// level start.
#include "engine/scene/Component.h"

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
    static inline bool GameToResult = false;  // a result is set; runners stop their per-frame work
    static inline bool GameToStart = false;   // the level has started
    static inline bool IsRewardLevel = false;  // a coin level, set by the coin-level offer
    static inline bool IsSpecialLevel = false;  // row LevelType 3 under a body-change A/B flag
    static inline int CurrentLevelAddCoinCount = 0;  // coins picked up in this level
    static inline int HitNpcMarkCount = 0;
    static inline int HitPlayerMarkCount = 0;
    static inline int CurrentRewardLevelIndex = 0;
    static inline int TryOnSkinId = -1;
    static inline int TryOnPetId = -1;
    static inline float ExtendMultiple = 1.f;

    // Starts the level and reports the start (tap to start, the heaven/hell choice).
    static void StartGameByTap();
    // Starts the level without reporting it.
    static void ImmediateStartGame();
};
