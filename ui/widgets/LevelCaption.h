#pragma once
// The level caption the start screen and the HUD share: "关卡<n>" and the couple's step of
// the current level (from its result action type).
#include <string>

#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class LevelCaption {
public:
    // The caption of a result action type; "" for any other value.
    static std::string ActionCaption(int resultActionType);
    // The current level's result action type (the A/B column under a body-change flag).
    static int CurrentActionType();
    // Sets the level text and its caption and sizes the level text to 50.
    static void Show(engine::Text* levelTxt, engine::Text* levelInfo);

    // The caption's and the stage strip's nodes under "LevelNode", which the start screen
    // and the HUD lay out alike.
    struct Nodes {
        engine::Ref<engine::Transform> levelNode, gridNode, grid;
        engine::Ref<engine::Text> levelTxt, levelInfo;
        engine::Ref<engine::Image> leftIcon, rightIcon;
    };
    static Nodes Find(engine::Transform* windowRoot);
    // Finds the nodes and hands them to the window's fields of the same names; a window
    // that keeps the grid's own node (the HUD) gets that too.
    template <class View>
    static void FindInto(engine::Transform* windowRoot, View& view) {
        const Nodes n = Find(windowRoot);
        view.LevelNode = n.levelNode;
        view.LevelTxt = n.levelTxt;
        view.LevelInfo = n.levelInfo;
        view.LevelGrid = n.grid;
        view.LeftStageIcon = n.leftIcon;
        view.RightStageIcon = n.rightIcon;
        if constexpr (requires { view.LevelGridNode; }) view.LevelGridNode = n.gridNode;
    }
};
