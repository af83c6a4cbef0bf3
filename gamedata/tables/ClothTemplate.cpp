/*
 * Lists 28 outfits as literal rows, which TemplateTable requests once, on the first lookup, and
 * then indexes by key. The values are positional, so they must follow the field order of the
 * header: key, outfit index, way to get it, gender, price, icon, prefab. The leading empty braces
 * initialise the TemplateTable base, which has no data of its own.
 */
#include "gamedata/tables/ClothTemplate.h"

// Cloth ids don't follow from index and gender, so the pairing has to be read from the row: id 15
// is boy outfit 8, while girl outfit 8 is id 17.
void ClothTemplate::BuildRows(std::vector<ClothTemplate>& rows) {
    // Cloths 23 to 26 are the hell and heaven outfits: never sold, no icon or pickup.
    rows = {
        {{}, "1", 1, 1, 1, 800, "boy_1", "Role_Man01_01"},
        {{}, "2", 2, 2, 1, 5000, "boy_2", "Role_Man02_01"},
        {{}, "3", 3, 1, 1, 2000, "boy_3", "Role_Man03_01"},
        {{}, "4", 4, 0, 1, 5000, "boy_4", "Role_Man04_01"},
        {{}, "5", 5, 0, 1, 5000, "boy_5", "Role_Man05_01"},
        {{}, "6", 6, 2, 1, 5000, "boy_6", "Role_Man06_01"},
        {{}, "7", 7, 1, 1, 5000, "boy_7", "Role_Man07_01"},
        {{}, "8", 1, 1, 2, 800, "girl_1", "Role_Woman01_01"},
        {{}, "9", 2, 2, 2, 5000, "girl_2", "Role_Woman02_01"},
        {{}, "10", 3, 1, 2, 2000, "girl_3", "Role_Woman03_01"},
        {{}, "11", 4, 0, 2, 5000, "girl_4", "Role_Woman04_01"},
        {{}, "12", 5, 0, 2, 5000, "girl_5", "Role_Woman05_01"},
        {{}, "13", 6, 2, 2, 5000, "girl_6", "Role_Woman06_01"},
        {{}, "14", 7, 1, 2, 5000, "girl_7", "Role_Woman07_01"},
        {{}, "15", 8, 1, 1, 3200, "boy_8", "Role_Man08_01"},
        {{}, "16", 9, 1, 1, 4000, "boy_9", "Role_Man09_01"},
        {{}, "17", 8, 1, 2, 4000, "girl_8", "Role_Woman08_01"},
        {{}, "18", 9, 1, 2, 3200, "girl_9", "Role_Woman09_01"},
        {{}, "19", 10, 1, 1, 4000, "boy_10", "Role_Man10_01"},
        {{}, "20", 11, 2, 1, 5000, "boy_11", "Role_Man11_01"},
        {{}, "21", 10, 1, 2, 4000, "girl_10", "Role_Woman10_01"},
        {{}, "22", 11, 2, 2, 5000, "girl_11", "Role_Woman11_01"},
        {{}, "23", 12, 0, 1, 5000, "", ""},
        {{}, "24", 13, 0, 1, 5000, "", ""},
        {{}, "25", 12, 0, 2, 5000, "", ""},
        {{}, "26", 13, 0, 2, 5000, "", ""},
        {{}, "27", 14, 2, 1, 2000, "boy_14", "Role_man14_01"},
        {{}, "28", 14, 2, 2, 2000, "girl_14", "Role_Woman14_01"},
    };
}
