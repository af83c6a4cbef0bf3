/*
 * Fills a scrolling list with one cell per level number. Init builds the numbers and hands them to
 * RefreshItem with two functions, one that creates a cell and one that updates an existing cell.
 * The cells are kept in LevelItemList, which lets the helper tell what is already there.
 */
#include "ui/views/LevelView.h"

#include <functional>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "gamedata/ConstantDefine.h"
#include "gamedata/EventListenerManager.h"
#include "gamedata/PreloadResourceData.h"
#include "ui/UIManager.h"
#include "ui/widgets/EventHandle.h"
#include "ui/widgets/UiNodes.h"
#include "ui/widgets/ViewItemRefreshHelper.h"

void LevelView::Awake() {
    CloseBtn = uinodes::Node(transform(), "Close");
    ContentNode = uinodes::Node(transform(), "Scroll View/Viewport/Content");
    EventHandle::RegistEvent<EventHandle::Click>(CloseBtn.get(), [](engine::GameObject*) {
        UIManager::CloseWindow<LevelView>(true);
        // Sent after the window is closed, so listeners react with the list already gone.
        EventListenerManager::SendEvent(ConstantDefine::SHOW_CROSS);
    });
}

void LevelView::Init(const engine::Args& args) {
    BaseView::Init(args);
    std::vector<int> levels;
    // Level numbers start at 1 and include MaxLevelCount: a maximum of 3 gives 1, 2, 3.
    for (int n = 1; n <= ConstantDefine::MaxLevelCount; ++n) levels.push_back(n);
    // Declared as std::function so that RefreshItem can deduce its template arguments; a bare
    // lambda would need them spelled out at the call.
    std::function<void(const int&)> generate = [this](const int& level) {
        const auto& prefab = PreloadResourceData::LevelItemPrefab;
        if (!prefab || !ContentNode) return;
        engine::GameObject* go = engine::Content::Instantiate(*prefab);
        if (!go) return;
        go->transform()->SetParent(ContentNode.get(), true);
        // Set after the parent, since the local scale is relative to it.
        go->transform()->SetLocalScale({1, 1, 1});
        if (auto* label = uinodes::Get<engine::Text>(go->transform(), "Text")) label->SetText(std::to_string(level));
        auto* cell = go->GetComponent<LevelItem>();
        if (!cell) return;
        cell->Refresh(engine::Args::Of(level));
        LevelItemList.emplace_back(cell);
    };
    std::function<void(LevelItem&, const int&)> refresh = [](LevelItem& cell, const int& level) {
        cell.Refresh(engine::Args::Of(level));
    };
    // Must come before RefreshItem: generate reads the prefab when it is called and creates
    // nothing without it.
    if (!PreloadResourceData::LevelItemPrefab) PreloadResourceData::LoadPrefab();
    ViewItemRefreshHelper::RefreshItem(LevelItemList, levels, generate, refresh);
}

ENGINE_REGISTER_COMPONENT(LevelView, BaseView) {}
