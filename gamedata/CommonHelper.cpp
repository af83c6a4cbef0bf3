#include "gamedata/CommonHelper.h"

#include "gamedata/Common.h"
#include "gamedata/PlayerData.h"
#include "native/QZNative.h"

void CommonHelper::PlayAudio(const std::string& audioKey) { Common::PlaySoundEffect("Common:" + audioKey); }

void CommonHelper::StopAudio(const std::string& audioKey) { Common::StopSoundEffect("Common:" + audioKey); }

void CommonHelper::Vibrate(int intensity) {
    if (PlayerData::IsShake()) TARVI::QZNative::Instance()->PlayUIImpactFeedback(intensity);
}
