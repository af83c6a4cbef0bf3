/*
 * Lists the sounds as positional rows, of which only bg loops. Item, gold and throw name
 * themselves in the mutex column, so a second request is refused while the first still plays; the
 * other sounds have no such entry. No row stops another sound or sets a delay.
 */
#include "gamedata/tables/SoundTemplate.h"

void SoundTemplate::BuildRows(std::vector<SoundTemplate>& rows) {
    rows = {
        {{}, "Common:bg", "", "", "bg", 0.f, true, 1.f},
        {{}, "Common:button", "", "", "button", 0.f, false, 1.f},
        {{}, "Common:win", "", "", "win", 0.f, false, 1.f},
        {{}, "Common:lose", "", "", "lose", 0.f, false, 1.f},
        {{}, "Common:hit", "", "", "hit", 0.f, false, 0.6f},
        {{}, "Common:glass", "", "", "glass", 0.f, false, 1.f},
        {{}, "Common:item", "Common:item", "", "item", 0.f, false, 1.f},
        {{}, "Common:gold", "Common:gold", "", "gold", 0.f, false, 1.f},
        {{}, "Common:cheer", "", "", "cheer", 0.f, false, 1.f},
        {{}, "Common:bike", "", "", "bike", 0.f, false, 1.f},
        {{}, "Common:car", "", "", "car", 0.f, false, 1.f},
        {{}, "Common:throw", "Common:throw", "", "throw", 0.f, false, 0.6f},
        {{}, "Common:good", "", "", "good", 0.f, false, 1.f},
        {{}, "Common:bad", "", "", "bad", 0.f, false, 1.f},
    };
}
