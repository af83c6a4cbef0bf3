#pragma once
// The coin counter at the top of the start screen, the shop and the win window. It shows
// the balance; coins added elsewhere count up over 1 s while coin images fly into its icon.
// The window that grants coins pays them before it sends "CoinAdd": this display never
// changes the balance.
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "ui/BaseView.h"

class CoinView : public BaseView {
public:
    engine::Ref<engine::Text> CoinText;
    engine::Ref<engine::Transform> CoinIcon;
    engine::Ref<engine::Transform> CoinFlyNode;
    std::vector<engine::Ref<engine::Transform>> CoinList;
    engine::tween::Tween CoinChangeAnimation;

    void Awake() override;
    void Init(const engine::Args& args) override;
    void OnDestroy() override;

    // The balance as shown now (it lags the stored balance while counting up).
    int ShownCoins() const { return shown_; }

private:
    void ShowCoins(int value);
    void OnCoinAdd(int addCount, const engine::Vector3& start);
    int shown_ = 0;
};
