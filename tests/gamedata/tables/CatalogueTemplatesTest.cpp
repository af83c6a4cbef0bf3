/*
 * Pins the contents of the catalogue tables: cloths, suits, pets, reward orders, sounds, store
 * bundles and texts. Rows are reached in two ways, through Lis for the rows in table order and
 * through Tem for one row by key, which gives null when the key is absent. Beyond single cells,
 * the tests check links between rows, such as a suit naming two cloths by id or one reminder text
 * containing two others. An edit to a table may therefore need matching edits in several places
 * here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/tables/ClothTemplate.h"
#include "gamedata/tables/PetTemplate.h"
#include "gamedata/tables/RewardPetTemplate.h"
#include "gamedata/tables/RewardSkinTemplate.h"
#include "gamedata/tables/SoundTemplate.h"
#include "gamedata/tables/StoreTemplate.h"
#include "gamedata/tables/StringsTemplate.h"
#include "gamedata/tables/SuitClothTemplate.h"

namespace {

// Works for a table whose Lis() yields row pointers with a key member, and keeps the table's own
// order so that callers can compare order as well as content.
template <class Table>
std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    for (const auto* row : Table::Lis()) keys.push_back(row->key);
    return keys;
}

// Builds the keys "1" to count as text, because row keys are strings: Numbered(3) gives "1", "2",
// "3", and a count of zero gives an empty list.
std::vector<std::string> Numbered(int count) {
    std::vector<std::string> keys;
    for (int i = 1; i <= count; ++i) keys.push_back(std::to_string(i));
    return keys;
}

// Comparing whole vectors catches a missing, extra, renamed or moved row in one check. Sound keys
// have two parts joined by a colon, the group and the name.
TEST(CatalogueTemplatesTest, KeysInTableOrder) {
    EXPECT_EQ(Keys<ClothTemplate>(), Numbered(28));
    EXPECT_EQ(Keys<SuitClothTemplate>(), Numbered(14));
    EXPECT_EQ(Keys<PetTemplate>(), Numbered(10));
    EXPECT_EQ(Keys<RewardSkinTemplate>(), Numbered(9));
    EXPECT_EQ(Keys<RewardPetTemplate>(), Numbered(8));
    EXPECT_EQ(Keys<StoreTemplate>(), (std::vector<std::string>{"NoAds", "ShopBundle", "PopBundle"}));
    EXPECT_EQ(Keys<SoundTemplate>(),
              (std::vector<std::string>{"Common:bg", "Common:button", "Common:win", "Common:lose", "Common:hit",
                                        "Common:glass", "Common:item", "Common:gold", "Common:cheer", "Common:bike",
                                        "Common:car", "Common:throw", "Common:good", "Common:bad"}));
}

TEST(CatalogueTemplatesTest, Cloths) {
    const ClothTemplate* first = ClothTemplate::Tem(1);
    EXPECT_EQ(first->ClothIndex, 1);
    EXPECT_EQ(first->GetWay, 1);
    EXPECT_EQ(first->Gender, 1);
    EXPECT_EQ(first->Price, 800);
    EXPECT_EQ(first->Icon, "boy_1");
    EXPECT_EQ(first->Prefab, "Role_Man01_01");
    // Looks the row up by text where the others use a number; both forms reach the same kind of
    // key.
    const ClothTemplate* c18 = ClothTemplate::Tem("18");
    EXPECT_EQ(c18->ClothIndex, 9);
    EXPECT_EQ(c18->Gender, 2);
    EXPECT_EQ(c18->Price, 3200);
    EXPECT_EQ(ClothTemplate::Tem(27)->Prefab, "Role_man14_01");
    EXPECT_EQ(ClothTemplate::Tem(28)->Price, 2000);
    // These four rows exist but carry no icon or prefab, so code that walks the cloths has to
    // expect empty strings.
    for (int hellOrHeaven : {23, 24, 25, 26}) {
        const ClothTemplate* row = ClothTemplate::Tem(hellOrHeaven);
        EXPECT_EQ(row->GetWay, 0);
        EXPECT_EQ(row->Icon, "");
        EXPECT_EQ(row->Prefab, "");
    }
    // The keys end at 28, so 29 is the first number past the table and gives null instead of a
    // neighbouring row.
    EXPECT_EQ(ClothTemplate::Tem(29), nullptr);
}

TEST(CatalogueTemplatesTest, EverySuitPairsABoyAndAGirlOfTheSameOutfitNumber) {
    EXPECT_EQ(SuitClothTemplate::Tem(14)->ClothIds, "27,28");
    for (const SuitClothTemplate* suit : SuitClothTemplate::Lis()) {
        const auto comma = suit->ClothIds.find(',');
        // This has to stop the test: with no comma, find returns npos, and npos + 1 wraps to 0, so
        // the girl's id would be read as the whole text.
        ASSERT_NE(comma, std::string::npos) << suit->key;
        // For "27,28" the comma is at position 2, so the first part is "27" and the part from
        // position 3 is "28".
        const ClothTemplate* boy = ClothTemplate::Tem(suit->ClothIds.substr(0, comma));
        const ClothTemplate* girl = ClothTemplate::Tem(suit->ClothIds.substr(comma + 1));
        // Both ids must exist in the cloth table before the rows are dereferenced below.
        ASSERT_TRUE(boy && girl) << suit->key;
        EXPECT_EQ(boy->Gender, 1) << suit->key;
        EXPECT_EQ(girl->Gender, 2) << suit->key;
        EXPECT_EQ(boy->ClothIndex, girl->ClothIndex) << suit->key;
    }
}

TEST(CatalogueTemplatesTest, PetsAndRewardOrders) {
    const PetTemplate* cat = PetTemplate::Tem(2);
    EXPECT_EQ(cat->GetWay, 2);
    EXPECT_EQ(cat->Price, 5000);
    EXPECT_EQ(cat->Icon, "pey_04");
    EXPECT_EQ(cat->Prefab, "B01_Cat01");
    // Compared with a small tolerance, since 1.74 has no exact binary form.
    EXPECT_FLOAT_EQ(cat->Scale, 1.74f);
    EXPECT_FLOAT_EQ(PetTemplate::Tem(3)->Scale, 1.875f);
    EXPECT_EQ(PetTemplate::Tem(6)->Prefab, "KOTA_52_Design_Pet_06");
    EXPECT_EQ(PetTemplate::Tem(10)->Icon, "");
    // Pet keys start at 1, so zero finds no row.
    EXPECT_EQ(PetTemplate::Tem(0), nullptr);

    // The three orders are collected by walking the rows, so each position in the expected lists
    // is a row number minus one. The two skin columns hold the same nine suits in different
    // orders, and the pet column covers pets 1 to 8 only.
    std::vector<int> result, level, pets;
    for (const auto* row : RewardSkinTemplate::Lis()) {
        result.push_back(row->ResultSkinId);
        level.push_back(row->LevelSkinId);
    }
    for (const auto* row : RewardPetTemplate::Lis()) pets.push_back(row->LevelPetId);
    EXPECT_EQ(result, (std::vector<int>{14, 6, 9, 2, 11, 3, 10, 8, 1}));
    EXPECT_EQ(level, (std::vector<int>{11, 9, 6, 14, 1, 2, 10, 8, 3}));
    EXPECT_EQ(pets, (std::vector<int>{4, 3, 2, 1, 8, 7, 6, 5}));
}

TEST(CatalogueTemplatesTest, SoundsAndMultiKeyLookups) {
    // All fourteen sounds are in the one group, so listing by group gives the whole table.
    EXPECT_EQ(SoundTemplate::Lis("Common").size(), 14u);
    const auto bg = SoundTemplate::Lis("Common", "bg");
    ASSERT_EQ(bg.size(), 1u);
    // Compares addresses: the list, the two-part lookup and the joined key "Common:bg" must all
    // lead to the same row object.
    EXPECT_EQ(bg[0], SoundTemplate::Tem("Common", "bg"));
    EXPECT_EQ(SoundTemplate::Tem("Common:bg"), bg[0]);
    EXPECT_TRUE(bg[0]->IsLoop);
    // Key parts match whole: "b" does not find "bg", "bad", "button" or "bike". Likewise a name
    // without its group finds nothing.
    EXPECT_TRUE(SoundTemplate::Lis("Common", "b").empty());
    EXPECT_EQ(SoundTemplate::Tem("bg"), nullptr);

    for (const SoundTemplate* row : SoundTemplate::Lis()) {
        // Drops the seven characters of "Common:", which every key in this table starts with,
        // leaving the bare name: "Common:hit" becomes "hit".
        const std::string name = row->key.substr(7);
        EXPECT_EQ(row->Name, name);
        EXPECT_EQ(row->IsLoop, name == "bg") << name;
        // The three sounds with a mutex id name their own key, not that of another sound; the
        // other rows leave it empty.
        EXPECT_EQ(row->MutexSoundID, (name == "item" || name == "gold" || name == "throw") ? row->key : "") << name;
        EXPECT_EQ(row->MutexAndStopSoundID, "");
        EXPECT_FLOAT_EQ(row->Volume, (name == "hit" || name == "throw") ? 0.6f : 1.f) << name;
        EXPECT_EQ(row->Delay, 0.f);
    }
}

TEST(CatalogueTemplatesTest, StoreRows) {
    const StoreTemplate* bundle = StoreTemplate::Tem("ShopBundle");
    EXPECT_EQ(bundle->IapId, "st20210926mvlbundle499");
    EXPECT_FLOAT_EQ(bundle->productPrice, 1.99f);
    EXPECT_EQ(bundle->CoinCount, 12000);
    // Bundle contents are comma-separated id lists kept as text, so their order and the absence of
    // spaces are part of what is compared.
    EXPECT_EQ(bundle->SkinIds, "2,9,20,22");
    EXPECT_EQ(bundle->PetIds, "2,8");
    EXPECT_EQ(bundle->Name, "ALL IN ONE BUNDLE");
    EXPECT_EQ(StoreTemplate::Tem("PopBundle")->IapId, "st20210926mvlbundle299");
    const StoreTemplate* noAds = StoreTemplate::Tem("NoAds");
    EXPECT_EQ(noAds->IapId, "st20210914mvlnoads");
    EXPECT_FLOAT_EQ(noAds->productPrice, 0.99f);
    EXPECT_EQ(noAds->Name, "NO ADS");
    for (const StoreTemplate* row : StoreTemplate::Lis()) {
        // The bundles carry the no-ads flag as well as the NoAds row itself.
        EXPECT_EQ(row->IsNoAds, 1);
        EXPECT_EQ(row->Icon, "");
    }
}

TEST(CatalogueTemplatesTest, StringsKeysInOrder) {
    const std::vector<std::string> expected = {
        "ui_guide_01", "ui_guide_02", "ui_guide_03", "ui_loading", "ui_success", "ui_next", "ui_tapToStart",
        "ui_error_1", "ui_error_2", "ui_error_3", "ui_level", "setting_main", "setting_debug", "setting_speed",
        "setting_selectLevel", "setting_noAds", "100100", "100101", "100200", "100300", "100400", "100401", "100402",
        "100500", "100501", "100600", "100601", "100602", "100700", "100701", "100702", "100800", "100900", "101000",
        "101001", "101002", "101100", "101101", "101102", "101103", "101200", "101201", "101202", "101203", "101300",
        "101301", "101302", "101303", "101400", "101500", "101600", "101700", "102000", "102001", "102100", "102200",
        "102300", "102600", "103000", "103300", "103301", "103400", "105600", "105700", "105601", "105800", "106200",
        "107000", "nextday", "thirdday", "fourthday"};
    EXPECT_EQ(expected.size(), 71u);
    // The order is the table's own and not a numeric sort: 105700 stands before 105601. Sorting
    // either side would break the comparison.
    EXPECT_EQ(Keys<StringsTemplate>(), expected);
    EXPECT_EQ(StringsTemplate::Tem("ui_missing"), nullptr);
}

TEST(CatalogueTemplatesTest, StringsTexts) {
    // A null zh means that the Chinese text of that row is not compared; it does not mean that the
    // text is empty.
    struct Text {
        const char* key;
        const char* en;
        const char* zh;
    };
    const Text texts[] = {
        {"ui_error_1", "Internet connection lost, please check it out and try again.", "网络故障，请检查网络。"},
        {"ui_error_2", "Ads are not ready yet. Please try again in a few seconds.", "广告未就绪，请几秒后重试。"},
        {"ui_error_3", "The video is not finished playing.", "视频未播放完毕。"},
        {"thirdday", "Hey mate!😄 Come have some fun now!😄New levels every week, don't miss any!",
         "朋友😄，来游戏中获得乐趣吧！😄每周都有新关卡，不要错过哟"},
        {"fourthday", "What a busy day!😄 Come on play and relax now!😄New levels every week, don't miss any!",
         "繁忙的一天结束了😄，来游戏放松一下吧！😄每周都有新关卡，不要错过哟"},
        {"ui_tapToStart", "TAP TO START", nullptr},
        {"ui_level", "关卡{0}", "关卡 {0}"},
        {"100100", "I drunk too much last night...", nullptr},
    };
    for (const Text& t : texts) {
        const StringsTemplate* row = StringsTemplate::Tem(t.key);
        ASSERT_NE(row, nullptr) << t.key;
        EXPECT_EQ(row->text_en, t.en);
        if (t.zh) {
            EXPECT_EQ(row->text_zh, t.zh);
        }
    }
    // The first reminder packs three messages into one cell, separated by "|||": its own, then the
    // full texts of the other two. Changing the English thirdday or fourthday text therefore means
    // changing nextday too.
    EXPECT_EQ(StringsTemplate::Tem("nextday")->text_en,
              "A brand new day with brand new challenges!😄 What are you waiting for? New levels every week, don't miss "
              "any!😄|||" + StringsTemplate::Tem("thirdday")->text_en + "|||" + StringsTemplate::Tem("fourthday")->text_en);
    // The length is in bytes: four Chinese characters at three bytes each in UTF-8 make 12.
    EXPECT_EQ(StringsTemplate::Tem("nextday")->text_zh.substr(0, 12), std::string("新的一天"));

    const StringsTemplate* third = StringsTemplate::Tem("thirdday");
    const StringsTemplate* fourth = StringsTemplate::Tem("fourthday");
    for (const StringsTemplate* row : StringsTemplate::Lis()) {
        // Nine language columns as pointers, so they can be walked by index. The two lists further
        // down must keep this same column order, or texts of different languages would be
        // compared.
        const std::vector<const std::string*> translated = {&row->text_cht, &row->text_jp, &row->text_kr, &row->text_fr,
                                                            &row->text_de,  &row->text_ru, &row->text_vi, &row->text_it,
                                                            &row->text_br};
        const bool reminder = row->key == "nextday" || row->key == "thirdday" || row->key == "fourthday";
        EXPECT_FALSE(row->text_zh.empty()) << row->key;
        EXPECT_FALSE(row->text_en.empty()) << row->key;
        EXPECT_EQ(row->text_ar, "") << row->key;
        // Only the three reminder rows are translated into these languages; for every other row
        // the nine cells must be empty, and a filled one fails as surely as a missing reminder.
        for (std::size_t i = 0; i < translated.size(); ++i) {
            EXPECT_EQ(translated[i]->empty(), !reminder) << row->key << " column " << i;
        }
        if (row->key == "nextday") {
            // Each language offers its own three reminders, in order.
            const std::vector<const std::string*> thirds = {&third->text_cht, &third->text_jp, &third->text_kr,
                                                            &third->text_fr,  &third->text_de, &third->text_ru,
                                                            &third->text_vi,  &third->text_it, &third->text_br};
            const std::vector<const std::string*> fourths = {&fourth->text_cht, &fourth->text_jp, &fourth->text_kr,
                                                             &fourth->text_fr,  &fourth->text_de, &fourth->text_ru,
                                                             &fourth->text_vi,  &fourth->text_it, &fourth->text_br};
            // The tail is built from the same column of the other two rows, so a message pasted
            // from another language fails. The size check then requires some text before the tail,
            // which ends_with alone would not.
            for (std::size_t i = 0; i < translated.size(); ++i) {
                const std::string tail = "|||" + *thirds[i] + "|||" + *fourths[i];
                EXPECT_TRUE(translated[i]->ends_with(tail)) << i;
                EXPECT_GT(translated[i]->size(), tail.size()) << i;
            }
        }
    }
}

}  // namespace
