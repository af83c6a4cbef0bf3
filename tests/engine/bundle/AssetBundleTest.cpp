// The bundle file format: what goes in comes out, from a file or from bytes; damaged input
// is refused; a closed bundle answers nothing; dependencies come deepest first.
#include "engine/bundle/AssetBundle.h"

#include <gtest/gtest.h>

#include "tests/support/EngineTest.h"
#include "tests/support/Files.h"

using engine::AssetBundle;
using engine::AssetBundleManifest;

namespace {

// Loaded bundles are tracked in one list reached through static calls, so each test ends by
// unloading them; otherwise the counts in the next test would include leftovers.
class AssetBundleTest : public testsupport::EngineTest {
protected:
    void TearDown() override {
        AssetBundle::UnloadAllAssetBundles(false);
        EngineTest::TearDown();
    }
    // The second asset starts with a zero byte, so its length is given: built from the bare
    // literal, the string would be empty. The JSON file comes first and is therefore expected as
    // the main asset, and the scene path makes the result a scene bundle.
    std::string Sample() {
        return AssetBundle::Build("pack_ui", {"pack_base"}, {{"assets/pack/ui/a.json", "{\"a\":1}"}, {"assets/pack/ui/b.bytes", std::string("\0\1\2", 3)}},
                                  {"assets/pack/scenes/one.json"});
    }
};

TEST_F(AssetBundleTest, FileAndBytesGiveBackWhatWasBuilt) {
    const std::string bytes = Sample();
    testsupport::WriteAll(dataDir / "pack_ui", bytes);
    // Both loads happen before the first pass, so two bundles with the same name are open side by
    // side.
    for (auto b : {AssetBundle::LoadFromFile((dataDir / "pack_ui").string()), AssetBundle::LoadFromMemory(bytes, AssetBundle::Crc32(bytes))}) {
        ASSERT_TRUE(b);
        EXPECT_EQ(b->name(), "pack_ui");
        EXPECT_EQ(b->dependencies(), std::vector<std::string>{"pack_base"});
        EXPECT_EQ(b->GetAllAssetNames(), (std::vector<std::string>{"assets/pack/ui/a.json", "assets/pack/ui/b.bytes"}));
        EXPECT_EQ(b->mainAsset(), "assets/pack/ui/a.json");
        EXPECT_TRUE(b->isStreamedSceneAssetBundle());
        EXPECT_EQ(b->LoadAssetBytes("assets/pack/ui/b.bytes").value_or(""), std::string("\0\1\2", 3));
        EXPECT_EQ(b->LoadTextAsset("assets/pack/ui/a.json")->name(), "a");
        EXPECT_FALSE(b->LoadAssetBytes("assets/pack/ui/missing.json"));
    }
    // The list the loop ran over is gone by now, yet both bundles still count as loaded, because
    // nothing has unloaded them.
    EXPECT_EQ(AssetBundle::GetAllLoadedAssetBundles().size(), 2u);
}

TEST_F(AssetBundleTest, DamagedInputIsRefused) {
    const std::string bytes = Sample();
    // The bytes are intact and the expected checksum is off by one bit, so the checksum alone
    // causes the refusal.
    EXPECT_FALSE(AssetBundle::LoadFromMemory(bytes, AssetBundle::Crc32(bytes) ^ 1));
    // Three kinds of damage: cut off after 8 bytes, short of the last byte, and a 12-byte input
    // that ends in a replaced four-byte field with nothing behind it.
    for (const std::string& bad : {bytes.substr(0, 8), bytes.substr(0, bytes.size() - 1), std::string("MVAB") + bytes.substr(4, 4) +
                                                                                         std::string("\xff\xff\xff\x7f", 4)}) {
        testsupport::WriteAll(dataDir / "bad", bad);
        EXPECT_FALSE(AssetBundle::LoadFromFile((dataDir / "bad").string()));
        // No checksum is passed here, so reading the format itself has to notice the damage.
        EXPECT_FALSE(AssetBundle::LoadFromMemory(bad));
    }
    EXPECT_FALSE(AssetBundle::LoadFromFile((dataDir / "none").string()));
    EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
}

TEST_F(AssetBundleTest, ClosedBundleAnswersNothing) {
    auto b = AssetBundle::LoadFromMemory(Sample());
    ASSERT_TRUE(b);
    b->Unload(false);
    EXPECT_FALSE(b->isLoaded());
    // The handle outlives the unload and may still be asked; lookups come back empty.
    EXPECT_FALSE(b->LoadAssetBytes("assets/pack/ui/a.json"));
    EXPECT_FALSE(b->Contains("assets/pack/ui/a.json"));
    EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
}

TEST_F(AssetBundleTest, DependenciesComeDeepestFirstOnceEach) {
    // The manifest goes through text and back before it is queried. The dependencies form a
    // circle, as base names scenes again, so the walk has to stop at bundles it has already met.
    // From scenes it goes to ui and then base, giving base, ui; audio follows, with base not
    // repeated and scenes itself left out.
    auto m = AssetBundleManifest::FromText(AssetBundleManifest::ToText(
        {{"scenes", {"ui", "audio"}, "h1"}, {"ui", {"base"}, "h2"}, {"audio", {"base"}, ""}, {"base", {"scenes"}, ""}}));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->GetAllAssetBundles(), (std::vector<std::string>{"scenes", "ui", "audio", "base"}));
    EXPECT_EQ(m->GetAllDependencies("scenes"), (std::vector<std::string>{"base", "ui", "audio"}));
    EXPECT_TRUE(m->GetAllDependencies("nothing").empty());
    EXPECT_EQ(m->GetAssetBundleHash("ui"), "h2");
    EXPECT_EQ(m->GetAssetBundleHash("nothing"), "");
    EXPECT_FALSE(AssetBundleManifest::FromText("{}"));
}

}  // namespace
