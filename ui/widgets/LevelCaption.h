#pragma once
// The level caption the start screen and the HUD share: "关卡<n>" and the couple's step of
// the current level (from its result action type).
#include <string>

namespace engine {
class Text;
}

class LevelCaption {
public:
    // The caption of a result action type; "" for any other value.
    static std::string ActionCaption(int resultActionType);
    // The current level's result action type (the A/B column under a body-change flag).
    static int CurrentActionType();
    // Sets the level text and its caption and sizes the level text to 50.
    static void Show(engine::Text* levelTxt, engine::Text* levelInfo);
};
