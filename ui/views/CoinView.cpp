/*
 * Shows the coin balance and animates payments announced by COIN_ADD, while COIN_REFRESH sets the
 * number directly. Both routes end in ShowCoins, which keeps shown_ and the text equal. The
 * balance itself is only read from PlayerData.
 */
#include "ui/views/CoinView.h"

#include <string>

#include "engine/scene/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "gamedata/ConstantDefine.h"
#include "gamedata/EventListenerManager.h"
#include "gamedata/PlayerData.h"
#include "ui/widgets/UiNodes.h"

void CoinView::Awake() {
    CoinText = uinodes::Get<engine::Text>(transform(), "CoinNode/Frame/Text");
    CoinIcon = uinodes::Node(transform(), "CoinNode/Icon");
    CoinFlyNode = uinodes::Node(transform(), "CoinFlyNode");
    if (CoinFlyNode) {
        for (engine::Transform* coin : CoinFlyNode->children()) CoinList.emplace_back(coin);
    }
    EventListenerManager::RegisterEventListener<int, engine::Vector3>(
        this, ConstantDefine::COIN_ADD, [this](int addCount, engine::Vector3 start) { OnCoinAdd(addCount, start); });
    EventListenerManager::RegisterEventListener<>(this, ConstantDefine::COIN_REFRESH, [this] { ShowCoins(PlayerData::CoinCount()); });
}

void CoinView::Init(const engine::Args& args) {
    BaseView::Init(args);
    ShowCoins(PlayerData::CoinCount());
}

void CoinView::OnDestroy() {
    // Both listeners registered in Awake capture this, so they must go before the view does; the
    // base call then drops the window's registration.
    EventListenerManager::UnregisterEventListener(this, ConstantDefine::COIN_ADD);
    EventListenerManager::UnregisterEventListener(this, ConstantDefine::COIN_REFRESH);
    BaseView::OnDestroy();
}

void CoinView::ShowCoins(int value) {
    shown_ = value;
    if (CoinText) CoinText->SetText(std::to_string(value));
}

void CoinView::OnCoinAdd(int addCount, const engine::Vector3& start) {
    // Paid by the sender: count up from the balance before this payment.
    const int to = PlayerData::CoinCount();
    // With a stored balance of 150 after a payment of 50, the display starts at 100 and counts to
    // 150.
    const int from = to - addCount;
    // An earlier count is stopped first, or two tweens would both write shown_.
    CoinChangeAnimation.Kill(false);
    ShowCoins(from);
    // The tween reads its start value from shown_, so ShowCoins(from) has to come before it.
    CoinChangeAnimation = engine::tween::To<int>(
                              this, [this] { return shown_; }, [this](const int& v) { ShowCoins(v); }, to, 1.f)
                              .SetEase(engine::tween::Ease::Linear);
    if (!CoinIcon) return;
    for (std::size_t k = 0; k < CoinList.size(); ++k) {
        engine::Ref<engine::Transform> coin = CoinList[k];
        // Coins start 0.1 s apart and fly for 0.3 s: the first leaves at 0.1 s and lands at 0.4 s,
        // the fifth leaves at 0.5 s and lands at 0.8 s. The references are tested again on launch
        // because nodes may be gone by then.
        engine::tween::DelayedCall(this, 0.1f * static_cast<float>(k + 1), [this, coin, start] {
            if (!coin || !CoinIcon) return;
            coin->SetPosition(start);
            coin->gameObject()->SetActive(true);
            engine::tween::DOMove(coin.get(), CoinIcon->position(), 0.3f).OnComplete([coin] {
                if (coin) coin->gameObject()->SetActive(false);
            });
        });
    }
}

ENGINE_REGISTER_COMPONENT(CoinView, BaseView) {}
