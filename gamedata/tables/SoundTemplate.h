#pragma once
// Sound effects and the background music; key = "Common:" followed by the sound's name.
#include <string>
#include <vector>

#include "gamedata/tables/TemplateTable.h"

class SoundTemplate : public TemplateTable<SoundTemplate> {
public:
    std::string key;
    std::string MutexSoundID;  // keys joined by ","; while one plays, this sound is refused
    std::string MutexAndStopSoundID;  // keys joined by ","; stopped before this sound starts
    std::string Name;  // clip name, or clip names joined by ":" of which one is picked at random
    float Delay = 0.f;  // seconds
    bool IsLoop = false;
    float Volume = 1.f;  // 0 to 1

private:
    friend class TemplateTable<SoundTemplate>;
    static void BuildRows(std::vector<SoundTemplate>& rows);
};
