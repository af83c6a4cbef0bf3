/*
 * Checks how resource paths are refused, resolved to files, loaded, cached and freed. The fixture
 * points the resource root at a folder of sample files; the tests then compare results and count
 * log lines, because a refused path or a throwing loader shows up as an empty result plus an error
 * in the log. Two tests register loaders for asset types of their own, and the last one writes its
 * files under dataDir and moves the root there first.
 */
#include "engine/storage/Resources.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/EngineTest.h"

namespace {

namespace fs = std::filesystem;
using engine::Resources;
using engine::TextAsset;

class ResourcesTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseResourceRoot(testsupport::Fixture("storage/Resources"));
    }
    int Errors() const { return logs.Count(engine::LogType::Error); }
};

TEST_F(ResourcesTest, UnsafePathsAreRefusedWithOneErrorEach) {
    // The last entry needs its explicit length: 13 characters, a null and ".txt" make 18. Built
    // from the literal alone, the string would stop at the null and become the valid path
    // "Text/greeting".
    const std::vector<std::string> unsafe = {
        "", "..", "../Text/greeting", "Text/../../x", "Text/..", "Text\\greeting", "/etc/passwd",
        "C:/Windows", std::string("Text/greeting\0.txt", 18),
    };
    for (const auto& path : unsafe) {
        logs.Clear();
        EXPECT_FALSE(Resources::IsSafePath(path)) << path;
        EXPECT_FALSE(Resources::Resolve(path, {".txt"}).has_value()) << path;
        EXPECT_FALSE(Resources::LoadText(path).has_value()) << path;
        // Three calls but two errors. The log is cleared for each path, so the count belongs to
        // this path alone.
        EXPECT_EQ(Errors(), 2) << logs.Dump();
        EXPECT_EQ(logs.Count("Resources: refused path "), 2) << logs.Dump();
    }
    // Dots inside a longer name are fine, as in "a..b"; it is ".." as a whole segment that gets a
    // path refused.
    for (const std::string path : {"Text/greeting", "a..b/c", "Text/./greeting", "UI/Prefab/TapView"}) {
        EXPECT_TRUE(Resources::IsSafePath(path)) << path;
    }
    EXPECT_EQ(Resources::LoadText("Text/./greeting"), "first line\nsecond line\n");
}

TEST_F(ResourcesTest, ResolveTriesExtensionsInOrder) {
    const fs::path root = Resources::Root();
    // Data/item exists as both .txt and .json, so the order of the list decides. In the next call
    // .png matches nothing and .json wins over .txt.
    EXPECT_EQ(Resources::Resolve("Data/item", {".txt", ".json"}), root / "Data/item.txt");
    EXPECT_EQ(Resources::Resolve("Data/item", {".png", ".json", ".txt"}), root / "Data/item.json");
    EXPECT_EQ(Resources::Resolve("Data/item.json", {}), root / "Data/item.json");
    EXPECT_FALSE(Resources::Resolve("Data/item", {".png"}).has_value());
    EXPECT_FALSE(Resources::Resolve("Data", {""}).has_value()) << "a folder is not a resource";
    EXPECT_EQ(Errors(), 0) << "a missing resource is the caller's to report\n" << logs.Dump();
}

TEST_F(ResourcesTest, TextAssetsLoadOnceAndUnloadWhenUnused) {
    EXPECT_EQ(Resources::LoadText("Text/greeting"), "first line\nsecond line\n");
    EXPECT_EQ(Resources::LoadText("Data/table"), "a,b\n1,2\n");
    EXPECT_FALSE(Resources::LoadText("Text/missing").has_value());
    EXPECT_TRUE(Resources::Exists("Data/table", typeid(TextAsset)));
    EXPECT_FALSE(Resources::Exists("Text/missing", typeid(TextAsset)));

    auto held = Resources::Load<TextAsset>("Data/item");
    ASSERT_TRUE(held);
    EXPECT_EQ(held->text, "plain\n") << ".txt comes before .json";
    EXPECT_EQ(held->assetPath(), "Data/item");
    EXPECT_EQ(held->name(), "item");
    EXPECT_EQ(Resources::Load<TextAsset>("Data/item"), held);

    // The returned shared_ptr dies at the end of this statement, so a live weak_ptr proves that
    // the cache is an owner too.
    std::weak_ptr<TextAsset> dropped = Resources::Load<TextAsset>("Text/greeting");
    EXPECT_FALSE(dropped.expired()) << "the cache holds it";
    Resources::UnloadUnusedAssets();
    EXPECT_TRUE(dropped.expired());
    // Comparing pointers shows that the asset stayed cached: held keeps the old object alive, so a
    // reloaded one would have another address.
    EXPECT_EQ(Resources::Load<TextAsset>("Data/item"), held);
    EXPECT_EQ(Errors(), 0) << logs.Dump();
}

// An asset that holds another one, as a template holds its sprites.
struct Holder : engine::Asset {
    std::shared_ptr<TextAsset> text;
};

TEST_F(ResourcesTest, UnloadingAnAssetFreesWhatOnlyItHeld) {
    // This loader calls Load again while a load is running, and with the same path, so one path
    // must be able to stand for a Holder and a TextAsset at once.
    Resources::RegisterLoader<Holder>({".txt"}, [](const fs::path&, const std::string& path) {
        auto holder = std::make_shared<Holder>();
        holder->text = Resources::Load<TextAsset>(path);
        return holder;
    });
    std::weak_ptr<Holder> holder = Resources::Load<Holder>("Text/greeting");
    ASSERT_FALSE(holder.expired());
    std::weak_ptr<TextAsset> text = holder.lock()->text;
    ASSERT_FALSE(text.expired());

    // One call has to free both. The text is still in use until the holder goes, so a single pass
    // that met the text first would leave it behind.
    Resources::UnloadUnusedAssets();
    EXPECT_TRUE(holder.expired());
    EXPECT_TRUE(text.expired());
}

struct Number : engine::Asset {
    int value = 0;
};

TEST_F(ResourcesTest, RegisteredLoadersServeLoadAllInNameOrder) {
    const fs::path root = dataDir / "Resources";
    fs::create_directories(root / "Numbers" / "nested");
    for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{
             {"b.num", "2"}, {"a.num", "1"}, {"c.num", "3"}, {"c.alt", "30"}, {"d.alt", "4"}, {"skip.txt", "x"},
             {"nested/e.num", "5"}, {"bad.num", "oops"}}) {
        // The temporary stream closes at the end of the statement, so the content is on disk
        // before anything loads it.
        std::ofstream(root / "Numbers" / name) << value;
    }
    UseResourceRoot(root);
    Resources::RegisterLoader<Number>({".num", ".alt"}, [](const fs::path& file, const std::string&) {
        std::ifstream in(file);
        std::string text;
        in >> text;
        auto number = std::make_shared<Number>();
        number->value = std::stoi(text);  // throws on "oops"
        return number;
    });

    std::vector<int> values;
    std::vector<std::string> paths;
    // Of the eight files, c.num (3) hides c.alt (30), d exists only as .alt, bad.num fails to
    // load, and skip.txt and the nested file are left out. That leaves 1, 2, 3, 4.
    for (const auto& asset : Resources::LoadAll("Numbers/", typeid(Number))) {
        values.push_back(std::dynamic_pointer_cast<Number>(asset)->value);
        paths.push_back(asset->assetPath());
    }
    EXPECT_EQ(values, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(paths, (std::vector<std::string>{"Numbers/a", "Numbers/b", "Numbers/c", "Numbers/d"}));
    EXPECT_EQ(Errors(), 1) << "the loader's failure on bad.num\n" << logs.Dump();
    EXPECT_EQ(logs.Count("Numbers/bad"), 1) << logs.Dump();

    EXPECT_EQ(Resources::Load<Number>("Numbers/nested/e")->value, 5);
    EXPECT_EQ(Resources::Load<TextAsset>("Numbers/c"), nullptr) << "no text file by that name";
}

}  // namespace
