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
}

}  // namespace testsupport
