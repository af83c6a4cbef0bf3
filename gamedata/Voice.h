#pragma once
// The user's sound, music, vibration and touch-feedback switches (texts "1" on, "0" off;
// an absent switch is on) and the background-music control built on them. Main thread.
#include <string>

class Voice {
public:
    static inline const std::string voice = "GameSetting_voice";
    static inline const std::string music = "GameSetting_music";
    static inline const std::string vibrator = "GameSetting_vibrator";
    static inline const std::string touchFeedback = "GameSetting_touchFeedback";

    // Sound-table key of the background music.
    static inline std::string BgMusicName = "Common:bg";
    // The music was started here, and paused here.
    static inline bool IsPlayingBackMusic = false;
    static inline bool IsPauseBackMusic = false;

    // Switching effects off refuses new ones; those playing go on.
    static bool GetVoice();
    static void SetVoice(bool able);
    static bool GetMusic();
    // With DoMusic, switching on plays (or resumes) the music and switching off pauses it.
    static void SetMusic(bool able, bool DoMusic);
    static bool GetVibrator();
    static void SetVibrator(bool able);
    static bool GetTouchFeedback();
    // Switching on asks the bridge for an impact feedback of intensity 1.
    static void SetTouchFeedback(bool able);

    static void PlayBgMusic();
    static void PlayNewBgMusic(const std::string& musicName);
    static void PauseBackMusic();
    static void StopBackMusic();

private:
    static bool IsOn(const std::string& key);
    static void Store(const std::string& key, bool on);
};
