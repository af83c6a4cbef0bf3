/*
 * Draws one level's state against the player's current level and plays the end-of-level animation
 * on the cell. Refresh picks the marks and keeps the table row that GetCurrentIndex reads.
 * ShowOverAni fades the current mark and then pops up the win or failed node, both found by Awake.
 */
#include "ui/widgets/LevelTipItem.h"

#include <cstdlib>

#include "engine/scene/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "gamedata/PlayerData.h"
#include "gamedata/tables/LevelTemplate.h"
#include "ui/widgets/UiNodes.h"

void LevelTipItem::Awake() {
    engine::Transform* t = transform();
    AdditionNode = uinodes::Node(t, "AdditionNode");
    CoinNode = uinodes::Node(t, "AdditionNode/Coin");
    SpecialNode = uinodes::Node(t, "AdditionNode/Special");
    FinishedNode = uinodes::Node(t, "Finished");
    CurrentNode = uinodes::Get<engine::Image>(t, "Current");
    AniNode = uinodes::Node(t, "AniNode");
    AniWin = uinodes::Node(t, "AniNode/Win");
    AniFailed = uinodes::Node(t, "AniNode/Failed");
}

void LevelTipItem::Refresh(const engine::Args& args) {
    const int level = args.Get<int>(0, -1);
    Config = LevelTemplate::Tem(level);
    const int current = PlayerData::CurrentLevelIndex();
    // With current level 5, cell 3 shows Finished, cell 5 shows Current and cell 7 shows neither.
    uinodes::SetActive(FinishedNode.get(), level < current);
    if (CurrentNode) CurrentNode->gameObject()->SetActive(level == current);
    uinodes::SetActive(AdditionNode.get(), false);
}

void LevelTipItem::Hide() { gameObject()->SetActive(false); }

void LevelTipItem::ShowOverAni(bool isVictory) {
    uinodes::SetActive(AniNode.get(), true);
    engine::Image* current = CurrentNode.get();
    // Held as a Ref because the callback runs later, when the node may be gone; the callback tests
    // it first.
    engine::Ref<engine::Transform> ani = isVictory ? AniWin : AniFailed;
    auto seq = engine::tween::Sequence::Create();
    // Without a Current image there is no fade, and the callback is the sequence's first step.
    if (current) {
        seq.Append(engine::tween::To<engine::Color>(
                       current, [current] { return current->color(); }, [current](const engine::Color& c) { current->SetColor(c); },
                       engine::Color{1, 1, 1, 0}, 0.5f)
                       .SetEase(engine::tween::Ease::Linear));
    }
    seq.AppendCallback([ani] {
        if (!ani) return;
        ani->gameObject()->SetActive(true);
        engine::tween::DOScale(ani.get(), 1.f, 0.5f);
    });
    seq.SetTarget(this);
}

// The level is parsed back from the row's text key, so key "12" gives 12.
int LevelTipItem::GetCurrentIndex() const { return Config ? std::atoi(Config->key.c_str()) : -1; }

ENGINE_REGISTER_COMPONENT(LevelTipItem, engine::Component) {}
