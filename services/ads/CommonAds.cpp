// The ad helpers of Common and CommonHelper, beside the ads facade they serve.
#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "gamedata/Common.h"
#include "gamedata/CommonHelper.h"
#include "native/QZNative.h"
#include "services/ads/AdsManager.h"

namespace {
// The banner size code the game asks for.
constexpr char kBannerSize = '5';
}  // namespace

// An audit package counts as ad-free whatever the bridge reports; the bridge is asked only for
// other packages.
bool Common::IsAdsRemoved() { return IsAuditPackage() || TARVI::QZNative::Instance()->IsAdsRemoved(); }

void Common::ShowBanner(AdsPosition adPos) {
    if (IsAdsRemoved()) return;
    // Stored only past the ad-free check, so a refused call leaves the previous position in place.
    s_lastAdPos = adPos;
    // Top sends -1 as the last argument; any other position sends -2.
    TARVI::QZNative::Instance()->ShowBanner("", kBannerSize, -2, adPos == AdsPosition::Top ? -1 : -2);
}

void Common::ShowInterstitial() {
    auto* bridge = TARVI::QZNative::Instance();
    if (IsAdsRemoved() || !bridge->IsInterstitialReady()) return;
    bridge->ShowInterstitial(TARVI::InterstitialLocation::Default);
}

bool Common::IsAdsReallyVisible() { return TARVI::QZNative::Instance()->IsBannerReallyVisible(); }

engine::Vector2 Common::GetAdsRealSize() {
    // With ads removed the size is zero, so a layout that makes room for the banner reserves none.
    if (IsAdsRemoved()) return {0, 0};
    return TARVI::QZNative::Instance()->GetBannerRealSize(kBannerSize);
}

// The bridge answers in text, and nothing but exactly "1" counts as initialised.
bool Common::IsMaxSDKInitialized() { return TARVI::QZNative::Instance()->CallAction_Retstr(7050, "") == "1"; }

void CommonHelper::ShowCross(AdsManager::ECrossType type, engine::RectTransform* tran) {
    if (!tran) {
        engine::Debug::LogWarning("CommonHelper: no rectangle for the cross-promotion");
        return;
    }
    // The corner markers are looked up by name under tran, so these children must keep their
    // names.
    AdsManager::ShowCross(type, tran, tran->Find("CrossPromoa"), tran->Find("CrossPromob"), tran->Find("CrossPromoc"));
}

void CommonHelper::HideCross(engine::RectTransform* tran) { AdsManager::HideCross(); }
