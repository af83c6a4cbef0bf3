/*
 * Feeds the general extension helpers small inputs with hand-computed answers: number parsing,
 * array and rectangle helpers, directory moves, hierarchy paths and texture edits. The directory
 * test works on real files below the fixture's dataDir, and the path test on live scene objects.
 * Many checks concern refusal, where a helper gives back an empty, null or unchanged result
 * instead of failing. The locale and the captured log are shared state, so the tests restore or
 * clear them around their use.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <map>

#include "base/Extensions.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Texture2D.h"
#include "tests/support/EngineTest.h"
#include "tests/support/Files.h"

namespace fs = std::filesystem;
using testsupport::ReadAll;
using testsupport::WriteAll;

// Adds nothing to the engine fixture; it gives these tests their own suite name.
class ExtensionsTest : public testsupport::EngineTest {};

TEST_F(ExtensionsTest, NumberListsSkipWhatIsNotANumberWhateverTheLocale) {
    // If the locale is not installed the call changes nothing and the test still runs. With it, a
    // parser that follows the locale would stop at the point in 1.5 and read 1.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // a comma locale, where it exists
    struct Case {
        std::string text;
        std::vector<int> ints;
        std::vector<float> floats;
    };
    // A piece must be a number as a whole to count. Thus 1.5 is dropped from the ints, not cut to
    // 1, but kept in the floats, and +-5 is in neither list.
    const Case cases[] = {
        {"1,2", {1, 2}, {1, 2}},
        {"1,2,", {1, 2}, {1, 2}},          // the empty piece after a trailing separator
        {"3,x,-4", {3, -4}, {3, -4}},
        {"+-5,+6,1.5", {6}, {6, 1.5f}},   // one sign at most
        {"", {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Extensions::ToIntArray(c.text, ','), c.ints) << c.text;
        EXPECT_EQ(Extensions::ToFloatArray(c.text, ","), c.floats) << c.text;
    }
    // The loop above has logged its own pieces; clearing first makes the count of 2 stand for the
    // two pieces of this one call.
    logs.Clear();
    Extensions::ToIntArray("1,2", ',');
    EXPECT_EQ(logs.Count("===>"), 2);
    EXPECT_TRUE(logs.Contains("===>1    with ,"));
    // The locale belongs to the whole process, so later tests would inherit it.
    std::setlocale(LC_NUMERIC, "C");
}

TEST_F(ExtensionsTest, SmallPureHelpers) {
    EXPECT_EQ(Extensions::GetTarviDateString(engine::DateTime{2026, 12, 17, 9, 5, 3}), "20261217090503");
    // By this definition 1 is a power of neither, although it is 2 and 4 to the power 0. 8
    // separates the two checks, being a power of two only.
    const std::map<long long, std::pair<bool, bool>> powers = {
        {0, {false, false}}, {1, {false, false}}, {2, {true, false}}, {4, {true, true}}, {8, {true, false}},
        {12, {false, false}}, {16, {true, true}}, {64, {true, true}}, {-4, {false, false}}};
    for (const auto& [value, expected] : powers) {
        EXPECT_EQ(Extensions::IsPowerOfTwo(value), expected.first) << value;
        EXPECT_EQ(Extensions::IsPowerOfFour(value), expected.second) << value;
    }
    const std::vector<int> data{1, 2, 3, 4};
    EXPECT_EQ(Extensions::SubArray(data, 1, 2), (std::vector<int>{2, 3}));
    // The arguments are start and length. A length past the end is cut, so 5 items from index 3
    // give the one that is left; a start outside the array gives an empty result.
    EXPECT_EQ(Extensions::SubArray(data, 3, 5), (std::vector<int>{4}));
    EXPECT_TRUE(Extensions::SubArray(data, 9, 1).empty());
    EXPECT_TRUE(Extensions::SubArray(data, -1, 2).empty());
    const std::vector<std::string> words{"apple", "avocado", "banana", "blueberry", "cherry"};
    // The first item for each key wins and the order is kept, so avocado and blueberry give way to
    // apple and banana.
    EXPECT_EQ(Extensions::DistinctBy(words, [](const std::string& s) { return s[0]; }),
              (std::vector<std::string>{"apple", "banana", "cherry"}));
    std::vector<int>* missing = nullptr;
    EXPECT_TRUE(Extensions::IsEmpty(missing));
    EXPECT_TRUE(Extensions::IsNotEmpty(data));
    EXPECT_FALSE(Extensions::GetRandom(std::vector<int>{}).has_value());
    EXPECT_EQ(*Extensions::GetRandom(std::vector<int>{7}), 7);

    const engine::Rect overlap = Extensions::IntersectionWith({0, 0, 10, 10}, {5, 5, 10, 10});
    EXPECT_EQ(overlap, (engine::Rect{5, 5, 5, 5}));
    // Rectangles that do not meet give a negative width, here 1 - 5 = -4, so callers can tell by
    // the sign.
    EXPECT_LT(Extensions::IntersectionWith({0, 0, 1, 1}, {5, 5, 1, 1}).width, 0);
    engine::Texture2D wide(200, 100);
    // The 200 x 100 image is halved to 100 x 50 to fit the width, and the 50 left over in height
    // is split, which puts y at 25.
    EXPECT_EQ(Extensions::BestFit(wide, 100, 100, 1, false), (engine::Rect{0, 25, 100, 50}));
}

TEST_F(ExtensionsTest, MoveDirectoryMovesByPathPartsAndDeletesOnlyWhatMoved) {
    // Different endings of the same source path must all lead to the same move.
    for (const std::string suffix : {"", "/", "\\", "/ "}) {
        const fs::path src = dataDir / "src", dst = dataDir / "dst";
        fs::remove_all(src);
        fs::remove_all(dst);
        WriteAll(src / "a.txt", "A");
        WriteAll(src / "sub" / "b.txt", "B");
        // A file of the same name already waits at the destination, to show that the moved one
        // replaces it.
        WriteAll(dst / "a.txt", "old");
        ASSERT_TRUE(Extensions::MoveDirectory(src.string() + suffix, dst.string())) << suffix;
        EXPECT_EQ(ReadAll(dst / "a.txt"), "A") << suffix;
        EXPECT_EQ(ReadAll(dst / "sub" / "b.txt"), "B") << suffix;
        EXPECT_FALSE(fs::exists(src)) << suffix;
    }
    // Onto itself or into itself: nothing moves, nothing is deleted.
    const fs::path src = dataDir / "keep";
    WriteAll(src / "c.txt", "C");
    EXPECT_FALSE(Extensions::MoveDirectory(src.string() + "/", src.string()));
    EXPECT_FALSE(Extensions::MoveDirectory(src.string(), (src / "inner").string()));
    EXPECT_EQ(ReadAll(src / "c.txt"), "C");

    WriteAll(src / "ro" / "d.txt", "D");
    // On some platforms a read-only file cannot be deleted as it stands, so this checks that the
    // delete copes with one.
    fs::permissions(src / "ro" / "d.txt", fs::perms::owner_read);
    Extensions::DeleteDirectory(src.string());
    EXPECT_FALSE(fs::exists(src));
}

TEST_F(ExtensionsTest, HierarchyPathsRoundTripOnlyWithoutTheLeadingSlash) {
    auto* a = engine::GameObject::Create("A");
    auto* b = engine::GameObject::Create("B");
    auto* c = engine::GameObject::Create("C");
    b->transform()->SetParent(a->transform());
    c->transform()->SetParent(b->transform());
    EXPECT_EQ(Extensions::GetHierarchyPath(c), "A/B/C");
    // The two overloads differ: the transform's path has a leading slash, and the lookup finds
    // nothing for that form.
    EXPECT_EQ(Extensions::GetHierarchyPath(c->transform()), "/A/B/C");
    EXPECT_EQ(Extensions::FindByHierarchyPath("A/B/C"), c->transform());
    EXPECT_EQ(Extensions::FindByHierarchyPath("/A/B/C"), nullptr);
    EXPECT_EQ(Extensions::FindByHierarchyPath("A/X"), nullptr);
    EXPECT_EQ(Extensions::FindByHierarchyPath(""), nullptr);
}

namespace {
// A 4x4 texture with one visible 2x1 block at columns 1-2 of row 2 (rows from the bottom).
engine::Texture2D Sprite() {
    engine::Texture2D t(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) t.SetPixel(x, y, engine::Color::Clear());
    // The two pixels differ in colour, so a later check can tell which column of the source a
    // pixel came from.
    t.SetPixel(1, 2, {1, 0, 0, 1});
    t.SetPixel(2, 2, {0, 1, 0, 1});
    t.SetName("sprite");
    return t;
}
}  // namespace

TEST_F(ExtensionsTest, TexturesTrimCropAndResize) {
    const engine::Texture2D sprite = Sprite();
    const auto margins = Extensions::GetTrimMaxValue(sprite);
    ASSERT_TRUE(margins.has_value());
    // Row 3 is the one clear row above the block and rows 0 and 1 are the two below; columns 0 and
    // 3 are clear at the sides.
    EXPECT_EQ(*margins, (std::array<int, 4>{1, 2, 1, 1}));  // top, bottom, left, right
    // A margin of -1 is measured from the picture. That leaves 4 - 1 - 1 = 2 columns and 4 - 1 - 2
    // = 1 row.
    auto trimmed = Extensions::TrimCustom(sprite, -1, -1, -1, -1);
    ASSERT_TRUE(trimmed);
    EXPECT_EQ(trimmed->width(), 2);
    EXPECT_EQ(trimmed->height(), 1);
    EXPECT_EQ(trimmed->name(), "sprite");
    EXPECT_EQ(trimmed->GetPixel(1, 0).g, 1.f);
    EXPECT_GT(trimmed->revision(), 0u);  // applied

    engine::Texture2D clear(3, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) clear.SetPixel(x, y, engine::Color::Clear());
    EXPECT_FALSE(Extensions::GetTrimMaxValue(clear).has_value());
    // One measured margin is enough to fail here, since a wholly clear texture has none to
    // measure.
    EXPECT_EQ(Extensions::TrimCustom(clear, -1, 0, 0, 0), nullptr);
    // Cutting 3 from the top and 3 from the bottom takes more than the 4 rows there are.
    EXPECT_EQ(Extensions::TrimCustom(sprite, 3, 3, 0, 0), nullptr);

    // Past the atlas the last column and row repeat; the copy is applied.
    auto cut = Extensions::CreateTextureFromAtlas(sprite, {2, 2, 4, 4}, 4, 4);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->width(), 4);
    EXPECT_GT(cut->revision(), 0u);
    EXPECT_EQ(cut->GetPixel(0, 0).g, 1.f);
    // Column 3 of the copy would be column 5 of the source; it is held at column 3, which is clear
    // in row 2.
    EXPECT_EQ(cut->GetPixel(3, 0).a, 0.f);
    EXPECT_EQ(Extensions::CreateTextureFromAtlas(sprite, {0, 0, 0, 2}, 4, 4), nullptr);

    auto src = std::make_shared<engine::Texture2D>(Sprite());
    // Scale 1 hands back the same texture, not a copy. So does the refused scale of 2, which also
    // logs an error, so callers may end up sharing the source.
    EXPECT_EQ(Extensions::Scale(src, 1, nullptr), src);
    logs.Clear();
    EXPECT_EQ(Extensions::Scale(src, 2, nullptr), src);
    EXPECT_TRUE(logs.Contains("Error scale"));
    auto half = Extensions::Scale(src, 0.5f, nullptr);
    ASSERT_TRUE(half);
    EXPECT_EQ(half->width(), 2);
    EXPECT_EQ(half->height(), 2);
    EXPECT_EQ(half->name(), "sprite");
    EXPECT_EQ(Extensions::Resize(nullptr, 2, 2), nullptr);
}
