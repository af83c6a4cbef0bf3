/*
 * Rewinds the statics that outlive an engine, class by class: where a class offers its own reset
 * that is called, and elsewhere its fields are assigned their starting values by hand. The scenes
 * are put right first and the storage roots come at the end. Nothing here looks for leftovers, so
 * a new static that a test can change needs its own line, or its value leaks into the next test of
 * the same binary.
 */
#include "tests/support/GameState.h"

#include "base/CryptUtils.h"
#include "base/Platform.h"
#include "base/Singleton.h"
#include "base/ZipHelper.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/scene/detail/WorldState.h"
#include "gamedata/Common.h"
#include "gamedata/ConstantDefine.h"
#include "gamedata/PlayerData.h"
#include "gamedata/PreloadResourceData.h"
#include "gamedata/RemoteConfig.h"
#include "gamedata/ScenesApiManager.h"
#include "gamedata/Voice.h"
#include "level/GameLogic.h"
#include "level/GuideController.h"
#include "native/QZCaptureHelper.h"
#include "native/QZEngineHelper.h"
#include "native/QZNative.h"
#include "native/QZProductCatalogue.h"
#include "native/TestMessageBox.h"
#include "native/sound/YHSound2D.h"
#include "resources/bundles/AssetBundleCommon.h"
#include "resources/bundles/AssetBundleManager.h"
#include "resources/bundles/AssetBundleSubGameManager.h"
#include "resources/bundles/ResourcesManager.h"
#include "resources/levels/ResManager.h"
#include "resources/levels/WebApi.h"
#include "services/ads/AdsManager.h"
#include "services/ads/CrossPromoView.h"
#include "services/analytics/AdjustEventHelper.h"
#include "services/analytics/AdjustPurchase.h"
#include "services/analytics/ExceptionHandler.h"
#include "services/analytics/FacebookEventHelper.h"
#include "services/analytics/GameAnalyticsHelper.h"
#include "services/china/AntiAddictSystem.h"
#include "services/china/FissionSystem.h"
#include "services/china/FiveStarRate.h"
#include "services/consent/ConsentGate.h"
#include "services/consent/Gdpr.h"
#include "services/consent/GdprInit.h"
#include "services/consent/TopGdprTips.h"
#include "services/iap/IapManager.h"
#include "services/startup/AbTest.h"
#include "services/tracking/CopperHearthHelper.h"
#include "ui/views/ShopView.h"
#include "ui/widgets/MessageBox.h"

namespace testsupport {

namespace {

// The world's first scene ("Untitled") active again, as at process start: a scene loaded
// by an earlier test would otherwise still be the active one, by name and build index.
// Its handlers of the scene-loaded event belonged to objects that are gone.
void ResetScenes() {
    // Taken by reference, so the assignments below change the live world; front() requires that
    // the list already holds its first scene.
    auto& w = engine::World::State();
    engine::Scene* first = w.scenes.front().get();
    // If the first scene is already active its loaded flag is left alone; otherwise the old scene
    // is marked unloaded before the pointer to it is overwritten.
    if (w.activeScene != first) {
        w.activeScene->SetLoaded(false);
        w.activeScene = first;
        first->SetLoaded(true);
    }
    // These three fields describe a requested load and are cleared together, so a load that an
    // earlier test asked for but did not step through cannot finish in the next one.
    w.loadingScene = nullptr;
    w.pendingSceneLoad.clear();
    w.hasPendingSceneLoad = false;
    w.sceneLoaded.Clear();
}

}  // namespace

void ResetGameState() {
    ResetScenes();
    // Unbinds from the bridge it bound to, so before the bridge goes.
    AdsManager::Reset();
    SingletonRegistry::ForgetAll();
    TARVI::QZNative::ResetInstance();
    YHSound2D::ResetStatics();
    QZProductCatalogue::SetLookup(nullptr);
    QZEngineHelper::s_canClickLastTimeMap.clear();
    QZEngineHelper::s_filePaths.clear();

    // The records go together with IsInit: with the flag false the next PlayerData::Init loads
    // from storage again instead of keeping what an earlier test had earned.
    PlayerData::SkinInfo.reset();
    PlayerData::PetInfo.reset();
    PlayerData::IsInit = false;
    PlayerData::parabola_open = false;
    PlayerData::reward_level = false;
    PlayerData::change_body_normal_level = false;
    PlayerData::change_body_normal_level_win = false;

    RemoteConfig::defaultValueDict.reset();
    // Starting values that are not zero are written out here and below, so a default changed in
    // the class has to be changed here as well.
    ConstantDefine::InterstitialStartLevel = 3;
    ConstantDefine::InterstitialCooldown = 22.f;
    PreloadResourceData::Reset();
    Voice::BgMusicName = "Common:bg";
    Voice::IsPlayingBackMusic = false;
    Voice::IsPauseBackMusic = false;

    GameLogic::GameToExtend = false;
    GameLogic::GameToResult = false;
    GameLogic::GameToStart = false;
    GameLogic::IsRewardLevel = false;
    GameLogic::IsSpecialLevel = false;
    GameLogic::CurrentLevelAddCoinCount = 0;
    GameLogic::HitNpcMarkCount = 0;
    GameLogic::HitPlayerMarkCount = 0;
    GameLogic::CurrentRewardLevelIndex = 0;
    GameLogic::TryOnSkinId = -1;
    GameLogic::TryOnPetId = -1;
    GameLogic::ExtendMultiple = 1.f;
    GameLogic::MoveSpeed = 0.f;
    GameLogic::CurrentLevelChangeType = LevelChangeType::Normal;
    GameLogic::CurrentRewardLevelChangeType = LevelChangeType::Normal;
    GameLogic::ChangeNeedRecover = false;
    GameLogic::ResultWindowOpened = false;
    GuideController::RunningGuide = false;
    GuideController::CurrentStep = GuideController::GuideStep::CheckStart;
    GuideController::IsAimed = false;
    ShopView::CurrentChooseIndex = -1;
    MessageBox::DefaultLayer = 20;
    // These refer to interface objects of the engine that has been shut down, so nothing in the
    // next test may find them.
    TestMessageBox::uistack.clear();
    TestMessageBox::UIRoot = nullptr;
    QZCaptureHelper::s_lastCSRender.reset();
    QZCaptureHelper::s_lastCSTexture.reset();
    QZCaptureHelper::s_lastCSFromFileName.reset();
    QZCaptureHelper::s_watermarkInfo = AppendWatermarkInfo{};
    QZCaptureHelper::isCapFullScreen = true;
    QZCaptureHelper::capSize = {0, 0};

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

    CrossPromoView::Instance = nullptr;
    CopperHearthHelper::ResetStatics();
    AbTest::Reset();
    FissionSystem::ResetStatics();
    AntiAddictSystem::ResetStatics();
    FiveStarRate::HasClose = false;

    ScenesApiManager::Instance = nullptr;
    ScenesApiManager::IsInit = false;
    // Starts true; entering a bonus level turns it false, and without this line a later test would
    // begin with the start view left out.
    ScenesApiManager::ShowStartView = true;
    ScenesApiManager::ResetInResultData();
    ScenesApiManager::InRewardLevelIndex = -1;
    ScenesApiManager::InRewardClearCount = -1;

    AssetBundleManager::ResetStatics();
    AssetBundleSubGameManager::ResetStatics();
    // This is the Common of the assetbundle namespace, not the one whose sound ids are cleared
    // above; a callback left here could reach into a finished test's objects.
    assetbundle::Common::GetAssetBundleDownloadURLBySubGameFunc = nullptr;
    // A new default object rather than null, so there is a pattern to load by; one set by an
    // earlier test is let go.
    ResourcesManager::LoadPattern = std::make_shared<DefaultLoadPattern>();

    ResManager::Reset();
    WebApi::url.clear();
    WebResDataManager::ClearRes();

    // The storage roots last: the resets above may still have used them.
    assetbundle::Common::Reset();
    Platform::Reset();
}

}  // namespace testsupport
