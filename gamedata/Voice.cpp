/*
 * Stores four switches as texts and steers the background music with two flags, started and
 * paused. The play methods check the music switch first, so they do nothing while it is off.
 */
#include "gamedata/Voice.h"

#include "gamedata/Common.h"
#include "gamedata/GameSetting.h"
#include "native/QZNative.h"
#include "native/sound/YHSound2D.h"

// Any stored text other than "1" counts as off.
bool Voice::IsOn(const std::string& key) { return GameSetting::GetConfig(key, "1") == "1"; }

void Voice::Store(const std::string& key, bool on) { GameSetting::SetConfig(key, on ? "1" : "0"); }

bool Voice::GetVoice() { return IsOn(voice); }
void Voice::SetVoice(bool able) { Store(voice, able); }

bool Voice::GetMusic() { return IsOn(music); }

void Voice::SetMusic(bool able, bool DoMusic) {
    // Stored before playing, because PlayBgMusic reads the switch again and would otherwise see
    // the old value.
    Store(music, able);
    if (!DoMusic) return;
    if (able)
        PlayBgMusic();
    else
        PauseBackMusic();
}

bool Voice::GetVibrator() { return IsOn(vibrator); }
// The engine has no device vibration; the switch is stored only.
void Voice::SetVibrator(bool able) { Store(vibrator, able); }

bool Voice::GetTouchFeedback() { return IsOn(touchFeedback); }

void Voice::SetTouchFeedback(bool able) {
    Store(touchFeedback, able);
    if (able) TARVI::QZNative::Instance()->PlayUIImpactFeedback(1);
}

void Voice::PlayBgMusic() {
    if (!GetMusic()) return;
    // Music already started is resumed if paused and otherwise left alone, so repeated calls do
    // not restart it.
    if (IsPlayingBackMusic) {
        if (IsPauseBackMusic) {
            YHSound2D::ResumeBackgroundMusic();
            IsPauseBackMusic = false;
        }
        return;
    }
    Common::PlayBackground(BgMusicName);
    IsPlayingBackMusic = true;
}

void Voice::PlayNewBgMusic(const std::string& musicName) {
    if (!GetMusic()) return;
    BgMusicName = musicName;
    IsPlayingBackMusic = true;
    // A new track starts unpaused, so the next PlayBgMusic has nothing to resume.
    IsPauseBackMusic = false;
    Common::PlayBackground(musicName);
}

void Voice::PauseBackMusic() {
    IsPauseBackMusic = true;
    YHSound2D::PauseBackgroundMusic();
}

void Voice::StopBackMusic() {
    // Makes the next PlayBgMusic start the track again instead of resuming it.
    IsPlayingBackMusic = false;
    YHSound2D::StopBackgroundMusic();
}
