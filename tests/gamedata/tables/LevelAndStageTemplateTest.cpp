/*
 * Pins the level and stage tables, each of which holds two parallel layouts in paired columns.
 * Selected rows are compared cell by cell, then whole-table checks cover the row count, the order
 * and the repeating patterns. Numbered levels come first and the bonus levels follow them, so a
 * position in the list can be worked out from a key. The lookups are tested for exact matching,
 * with null or an empty list as the answer for an unknown key.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/tables/LevelTemplate.h"
#include "gamedata/tables/StageTemplate.h"

namespace {

// Listed in table order, because the row test matches them by position straight after level 240.
const std::vector<int> kBonusLevels = {2003, 2009, 2013, 2019, 2024, 2029, 2034, 2037, 2041, 2048};

TEST(LevelTemplateTest, TellingRows) {
    struct Row {
        int key;
        const char* scene;
        const char* sceneAb;
        int levelType, add, add92, add71, spf, spf92, rat, rat92;
    };
    // The rows are picked around the places where the patterns change. In the first layout, the
    // listed levels past 50 reuse scenes 6 to 50 in a cycle of 45: level 93 takes scene 93 - 45 =
    // 48, and level 240 takes 240 - 225 = 15. In the second, level 61 starts the Loop names. The
    // mixed "body" and "Body" spellings matter, since the names are compared exactly.
    const Row rows[] = {
        {1, "LevelNew_Stage_1", "LevelNew_Stage_92_1", 1, 0, 0, 0, 40, 40, 1, 1},
        {3, "LevelNew_Stage_3", "LevelNew_Stage_92_3", 3, 0, 0, 2003, 20, 20, 3, 6},
        {5, "LevelNew_Stage_5", "LevelNew_Stage_92_5", 1, 1, 0, 0, 40, 40, 5, 4},
        {6, "LevelNew_Stage_6", "LevelNew_Stage_92_6", 1, 0, 1, 0, 30, 30, 1, 5},
        {51, "LevelNew_Stage_6", "LevelNew_Stage_92_51", 3, 0, 0, 0, 30, 30, 1, 6},
        {57, "LevelNew_Stage_12", "LevelNew_Stage_92_57", 3, 0, 0, 0, 40, 25, 2, 6},
        {61, "LevelNew_Stage_16", "LevelNew_Stage_92_Loop_1", 1, 0, 0, 0, 25, 40, 1, 1},
        {62, "LevelNew_Stage_17", "LevelNew_Stage_92_Loop_2", 1, 0, 0, 0, 20, 25, 2, 2},
        {93, "LevelNew_Stage_48", "LevelNew_Stage_92_33", 3, 0, 0, 2048, 30, 40, 3, 6},
        {240, "LevelNew_Stage_15", "LevelNew_Stage_92_60", 1, 1, 1, 0, 15, 25, 5, 5},
        {2003, "LevelNew_body_2003", "LevelNew2003", 1, 0, 0, 0, 0, 0, 1, 6},
        {2024, "LevelNew_body_2024", "LevelNew2024", 1, 0, 0, 0, 0, 0, 5, 6},
        {2029, "LevelNew_Body_2029", "LevelNew2029", 1, 0, 0, 0, 0, 0, 1, 6},
        {2048, "LevelNew_Body_2048", "LevelNew2048", 1, 0, 0, 0, 0, 0, 5, 6},
    };
    for (const Row& want : rows) {
        const LevelTemplate* row = LevelTemplate::Tem(want.key);
        // Stops before a missing row is dereferenced; the key in the message tells which one it
        // was.
        ASSERT_NE(row, nullptr) << want.key;
        EXPECT_EQ(row->key, std::to_string(want.key));
        EXPECT_EQ(row->SceneName, want.scene) << want.key;
        EXPECT_EQ(row->SceneName_AB, want.sceneAb) << want.key;
        EXPECT_EQ(row->LevelType, want.levelType) << want.key;
        EXPECT_EQ(row->IsAdditionLevel, want.add) << want.key;
        EXPECT_EQ(row->IsAdditionLevel_92, want.add92) << want.key;
        EXPECT_EQ(row->IsAdditionLevel_71, want.add71) << want.key;
        EXPECT_EQ(row->SkinProgressFactor, want.spf) << want.key;
        EXPECT_EQ(row->SkinProgressFactor_92, want.spf92) << want.key;
        EXPECT_EQ(row->ResultActionType, want.rat) << want.key;
        EXPECT_EQ(row->ResultActionType_92, want.rat92) << want.key;
        EXPECT_EQ(row->PopBundle, 0);
        EXPECT_EQ(row->MoveSpeed, 6.f);
    }
}

TEST(LevelTemplateTest, RowsKeysAndWholeColumns) {
    const auto all = LevelTemplate::Lis();
    // 240 numbered levels plus ten bonus levels. It has to stop the test on a mismatch, as the
    // loops below index the list directly.
    ASSERT_EQ(all.size(), 250u);
    int special = 0;
    for (int n = 1; n <= 240; ++n) {
        // Positions start at zero while keys start at one, so level n sits at n - 1.
        const LevelTemplate& row = *all[n - 1];
        EXPECT_EQ(row.key, std::to_string(n));
        special += row.LevelType == 3 ? 1 : 0;
        if (n > 50) {
            // Index n - 46 is level n - 45, so this column repeats every 45 levels once past 50:
            // level 51 must match level 6, and level 93 must match level 48.
            EXPECT_EQ(row.IsAdditionLevel_71, all[n - 46]->IsAdditionLevel_71) << n;
        }
        EXPECT_TRUE(row.SkinProgressFactor == 15 || row.SkinProgressFactor == 20 || row.SkinProgressFactor == 25 ||
                    row.SkinProgressFactor == 30 || row.SkinProgressFactor == 40)
            << n;
    }
    // Counts type 3 over the numbered levels only; bonus rows are not in the sum.
    EXPECT_EQ(special, 40);
    for (std::size_t i = 0; i < kBonusLevels.size(); ++i) EXPECT_EQ(all[240 + i]->key, std::to_string(kBonusLevels[i]));
    // Compares addresses, so the dictionary view and the list must expose the same row objects in
    // the same order, not copies.
    EXPECT_EQ(&*LevelTemplate::Dic().begin(), all.front());
    EXPECT_EQ(LevelTemplate::Dic().Count(), 250u);
}

TEST(LevelTemplateTest, LookupsByNumberAndText) {
    EXPECT_EQ(LevelTemplate::Tem(2003), LevelTemplate::Tem("2003"));
    EXPECT_EQ(LevelTemplate::Tem(7), LevelTemplate::Tem(std::string("7")));
    // A character key is its text, not its character code ('7' is 55).
    EXPECT_EQ(LevelTemplate::Tem('7'), LevelTemplate::Tem(7));
    EXPECT_NE(LevelTemplate::Tem('7'), LevelTemplate::Tem(55));
    // Text keys must match exactly and are not read as numbers: "07" does not find 7, and "1:"
    // with its empty second part does not find 1. The values 0 and 241 lie just outside the
    // numbered levels.
    for (const char* missing : {"0", "241", "", "-1", "abc", "07", "1:"}) {
        EXPECT_EQ(LevelTemplate::Tem(missing), nullptr) << missing;
    }
    EXPECT_EQ(LevelTemplate::Tem(0), nullptr);
    EXPECT_EQ(LevelTemplate::Tem(241), nullptr);
    EXPECT_EQ(LevelTemplate::Tem(1, 2), nullptr);  // "1:2"
}

TEST(StageTemplateTest, Rows) {
    struct Row {
        int key;
        const char* levels;
        const char* levelsAb;
        const char* icon;
        const char* icon92;
    };
    // Stage s holds levels 5s - 4 to 5s in the first layout and 6s - 5 to 6s in the second, so
    // stage 19 ends at 95 and at 114. The second layout runs out of levels after stage 40, which
    // leaves its cells empty from 41 on. In these rows the icons repeat too: past stage 10 the
    // first column cycles through 02 to 10, the second through 01 to 10.
    const Row rows[] = {
        {1, "1,2,3,4,5", "1,2,3,4,5,6", "gktp01", "gktp01"},
        {10, "46,47,48,49,50", "55,56,57,58,59,60", "gktp10", "gktp10"},
        {11, "51,52,53,54,55", "61,62,63,64,65,66", "gktp02", "gktp01"},
        {19, "91,92,93,94,95", "109,110,111,112,113,114", "gktp10", "gktp09"},
        {20, "96,97,98,99,100", "115,116,117,118,119,120", "gktp02", "gktp10"},
        {40, "196,197,198,199,200", "235,236,237,238,239,240", "gktp04", "gktp10"},
        {41, "201,202,203,204,205", "", "gktp05", ""},
        {48, "236,237,238,239,240", "", "gktp03", ""},
    };
    for (const Row& want : rows) {
        const StageTemplate* row = StageTemplate::Tem(want.key);
        ASSERT_NE(row, nullptr) << want.key;
        EXPECT_EQ(row->Levels, want.levels) << want.key;
        EXPECT_EQ(row->Levels_AB, want.levelsAb) << want.key;
        EXPECT_EQ(row->Icon, want.icon) << want.key;
        EXPECT_EQ(row->Icon_92, want.icon92) << want.key;
    }
    EXPECT_EQ(StageTemplate::Lis().size(), 48u);
    EXPECT_EQ(StageTemplate::Tem(49), nullptr);
}

// Listing by "4" must give stage 4 alone and not 40 to 48, because a prefix has to end at a whole
// key part.
TEST(StageTemplateTest, PrefixListDoesNotMatchLongerNumbers) {
    const auto four = StageTemplate::Lis("4");
    ASSERT_EQ(four.size(), 1u);
    EXPECT_EQ(four[0]->key, "4");
    // The numeric form must give the very same row pointers as the text form.
    EXPECT_EQ(StageTemplate::Lis(4), four);
    EXPECT_TRUE(StageTemplate::Lis("49").empty());
    // An empty prefix matches nothing; it is not a way to ask for the whole table, which is what
    // Lis() without arguments is for.
    EXPECT_TRUE(StageTemplate::Lis("").empty());
}

}  // namespace
