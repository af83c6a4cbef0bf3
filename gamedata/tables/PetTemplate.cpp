/*
 * Lists ten pets as positional rows, the empty braces standing for the base class. Icon numbers
 * don't follow the ids: pet 2 uses pey_04. The last two pets have no icon and a price of 0.
 */
#include "gamedata/tables/PetTemplate.h"

void PetTemplate::BuildRows(std::vector<PetTemplate>& rows) {
    rows = {
        {{}, "1", 2, 5000, "pey_01", "B01_Dog01", 1.5f},
        {{}, "2", 2, 5000, "pey_04", "B01_Cat01", 1.74f},
        {{}, "3", 1, 4000, "pey_05", "canima01", 1.875f},
        {{}, "4", 1, 4000, "pey_03", "panda01", 1.845f},
        {{}, "5", 1, 800, "pey_02", "pig01", 1.95f},
        {{}, "6", 1, 2000, "pey_06", "KOTA_52_Design_Pet_06", 2.11f},
        {{}, "7", 1, 3200, "pey_07", "KOTA_52_Design_Pet_07", 2.f},
        {{}, "8", 2, 5000, "pey_08", "KOTA_52_Design_Pet_08", 2.11f},
        {{}, "9", 0, 0, "", "KOTA_52_Design_Pet_09", 1.f},
        {{}, "10", 0, 0, "", "KOTA_52_Design_Pet_10", 1.f},
    };
}
