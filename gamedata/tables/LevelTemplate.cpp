/*
 * Generates the level table from a few rules: 240 numbered rows first, then one row per bonus
 * offer. Small helpers turn a level number into its scene, its A/B scene and its bonus key, while
 * two arrays supply the progress percentages. Numbered level n lands at index n - 1, and the bonus
 * keys, all above 240, can't collide with it.
 */
#include "gamedata/tables/LevelTemplate.h"

#include <array>

namespace {

// Sizes the progress array and bounds the row loop. Raising it without adding array values would
// give the new levels 0 percent, since missing initialisers become zero.
constexpr int kNormalLevels = 240;

// Skin progress percent of levels 1 to 240.
constexpr std::array<int, kNormalLevels> kSkinProgressFactor = {
    40, 25, 20, 15, 40, 30, 30, 40, 25, 20, 15, 40, 30, 30, 40, 25, 20, 15, 40, 30, 30, 40, 25, 20, 15, 40, 30, 30, 40, 25,
    20, 15, 40, 30, 30, 40, 25, 20, 15, 40, 30, 30, 40, 25, 20, 15, 40, 30, 30, 30, 30, 40, 40, 25, 20, 15, 40, 30, 30, 40,
    25, 20, 15, 40, 30, 30, 40, 25, 20, 15, 40, 30, 30, 40, 25, 20, 15, 40, 30, 30, 40, 25, 20, 15, 40, 30, 30, 40, 25, 20,
    15, 40, 30, 30, 30, 30, 40, 40, 25, 20, 15, 40, 30, 30, 40, 25, 20, 15, 40, 30, 30, 40, 25, 20, 15, 40, 30, 30, 40, 25,
    20, 15, 40, 30, 30, 40, 25, 20, 15, 40, 30, 30, 40, 25, 20, 15, 40, 30, 30, 30, 30, 40, 40, 25, 20, 15, 40, 30, 30, 40,
    25, 20, 15, 40, 30, 30, 40, 25, 20, 15, 40, 30, 30, 40, 25, 20, 15, 40, 30, 30, 40, 25, 20, 15, 40, 30, 30, 40, 25, 20,
    15, 40, 30, 30, 30, 30, 40, 40, 25, 20, 15, 40, 30, 30, 40, 25, 20, 15, 40, 30, 30, 40, 25, 20, 15, 40, 30, 30, 40, 25,
    20, 15, 40, 30, 30, 40, 25, 20, 15, 40, 30, 30, 40, 25, 20, 15, 40, 30, 30, 30, 30, 40, 40, 25, 20, 15, 40, 25, 20, 15,
};

// The A/B twin repeats every 60 levels.
constexpr std::array<int, 60> kSkinProgressFactor92 = {
    40, 25, 20, 15, 40, 30, 30, 40, 25, 20, 15, 40, 30, 30, 40, 25, 20, 15, 40, 30, 30, 40, 25, 20, 15, 40, 30, 30, 40, 25,
    20, 15, 40, 30, 30, 40, 25, 20, 15, 40, 30, 30, 40, 25, 20, 15, 40, 30, 30, 30, 30, 40, 40, 25, 20, 15, 25, 25, 25, 25,
};

struct BonusOffer {
    int level;
    int bonus;
};
// The bonus level offered after a win, for levels 1 to 50; later levels follow the scene
// they reuse.
constexpr std::array<BonusOffer, 10> kBonusOffers = {{
    {3, 2003}, {9, 2009}, {13, 2013}, {19, 2019}, {24, 2024}, {29, 2029}, {34, 2034}, {37, 2037}, {41, 2041}, {48, 2048},
}};

// Levels past 50 reuse scenes 6 to 50 in a cycle of 45: 51 gives 6, 95 gives 50 and 96 gives 6
// again.
int SceneNumber(int n) { return n <= 50 ? n : 6 + ((n - 51) % 45); }

// Folds n into 6 to 50 in step with SceneNumber, so 54 becomes 9 and offers 2009. Level 3's offer
// therefore comes up just once. Returns 0 when the scene has no offer.
int BonusOfferOf(int n) {
    while (n > 50) n -= 45;
    for (const BonusOffer& offer : kBonusOffers) {
        if (offer.level == n) return offer.bonus;
    }
    return 0;
}

std::string AbSceneName(int n) {
    // Maps into 1 to 60, not 0 to 59: 60 stays 60, and 61 becomes 1 and takes a Loop scene.
    const int m = ((n - 1) % 60) + 1;
    if (n > 60 && m <= 2) return "LevelNew_Stage_92_Loop_" + std::to_string(m);
    return "LevelNew_Stage_92_" + std::to_string(m);
}

}  // namespace

void LevelTemplate::BuildRows(std::vector<LevelTemplate>& rows) {
    rows.reserve(kNormalLevels + kBonusOffers.size());
    int abCycle = 0;  // result action of the A/B twin, cycling over the non-special levels
    for (int n = 1; n <= kNormalLevels; ++n) {
        LevelTemplate row;
        row.key = std::to_string(n);
        row.SceneName = "LevelNew_Stage_" + std::to_string(SceneNumber(n));
        row.SceneName_AB = AbSceneName(n);
        const bool special = n % 6 == 3;
        row.LevelType = special ? 3 : 1;
        row.IsAdditionLevel = n % 5 == 0 ? 1 : 0;
        row.IsAdditionLevel_92 = n % 6 == 0 ? 1 : 0;
        row.IsAdditionLevel_71 = BonusOfferOf(n);
        row.SkinProgressFactor = kSkinProgressFactor[n - 1];
        row.SkinProgressFactor_92 = kSkinProgressFactor92[(n - 1) % 60];
        row.PopBundle = 0;
        row.MoveSpeed = 6.f;
        row.ResultActionType = ((n - 1) % 5) + 1;
        if (special) {
            row.ResultActionType_92 = 6;
        } else {
            // Counting only the non-special levels keeps 1 to 5 unbroken around the 6: levels 1 to
            // 7 get 1, 2, 6, 3, 4, 5, 1.
            row.ResultActionType_92 = (abCycle % 5) + 1;
            ++abCycle;
        }
        rows.push_back(std::move(row));
    }
    for (std::size_t i = 0; i < kBonusOffers.size(); ++i) {
        const int b = kBonusOffers[i].bonus;
        // Columns not set below keep 0, so a bonus level names no further bonus level and carries
        // no skin progress.
        LevelTemplate row;
        row.key = std::to_string(b);
        row.SceneName = (b <= 2024 ? "LevelNew_body_" : "LevelNew_Body_") + std::to_string(b);
        row.SceneName_AB = "LevelNew" + std::to_string(b);
        row.LevelType = 1;
        row.MoveSpeed = 6.f;
        row.ResultActionType = static_cast<int>(i % 5) + 1;
        row.ResultActionType_92 = 6;
        rows.push_back(std::move(row));
    }
}
