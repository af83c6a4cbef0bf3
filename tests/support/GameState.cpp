#include "tests/support/GameState.h"

#include "base/CryptUtils.h"
#include "base/Singleton.h"
#include "base/ZipHelper.h"
#include "gamedata/Common.h"
#include "gamedata/PlayerData.h"
#include "gamedata/RemoteConfig.h"
#include "native/QZEngineHelper.h"
#include "native/QZNative.h"
#include "native/QZProductCatalogue.h"
#include "native/sound/YHSound2D.h"
#include "services/analytics/AdjustEventHelper.h"
#include "services/analytics/AdjustPurchase.h"
#include "services/analytics/ExceptionHandler.h"
#include "services/analytics/FacebookEventHelper.h"
#include "services/analytics/GameAnalyticsHelper.h"
#include "services/consent/ConsentGate.h"
#include "services/consent/Gdpr.h"
#include "services/consent/GdprInit.h"
#include "services/consent/TopGdprTips.h"
#include "services/iap/IapManager.h"

namespace testsupport {

void ResetGameState() {
    SingletonRegistry::ForgetAll();
    TARVI::QZNative::ResetInstance();
    YHSound2D::ResetStatics();
    QZProductCatalogue::SetLookup(nullptr);
    QZEngineHelper::s_canClickLastTimeMap.clear();
    QZEngineHelper::s_filePaths.clear();

    PlayerData::SkinInfo.reset();
    PlayerData::PetInfo.reset();
    PlayerData::IsInit = false;
    PlayerData::parabola_open = false;
    PlayerData::reward_level = false;
    PlayerData::change_body_normal_level = false;
    PlayerData::change_body_normal_level_win = false;

    RemoteConfig::defaultValueDict.reset();

    Common::s_soundIds.clear();
    Common::s_localization_audio_path.reset();
    Common::s_lastAdPos = Common::AdsPosition::Bottom;

    CryptUtils::lastMd5Value.clear();
    ZipHelper::rootPath.clear();

    IapManager::Reset();
    AdjustPurchase::Reset();
    AdjustEventHelper::Reset();
    ExceptionHandler::Instance = nullptr;
    FacebookEventHelper::Reset();
    GameAnalyticsHelper::Reset();
    GdprInit::Reset();
    ConsentGate::Reset();
    Gdpr::pageNum = 1;
    TopGdprTips::Inst = nullptr;
    TopGdprTips::isshow = false;
    TopGdprTips::ButtonShow = false;
}

}  // namespace testsupport
