/*
 * Checks how a config id becomes a value. A string stored in PlayerPrefs under "rmtcfg_" plus the
 * id wins, the packaged defaults file comes next, and an id found in neither gives nullopt or
 * zero. Because several sources can give the same number, the tests also read the captured log to
 * prove which source answered. The later tests swap the streaming assets folder before the first
 * lookup, since the defaults are read once and then kept.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "engine/app/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "gamedata/RemoteConfig.h"
#include "tests/support/EngineTest.h"
#include "tests/support/Files.h"

namespace {

using engine::PlayerPrefs;

// The base fixture supplies the log capture and the data folder used below. A test that calls no
// helper here runs against the packaged defaults.
class RemoteConfigTest : public testsupport::EngineTest {
protected:
    // Streaming assets in the test's own folder, holding the given defaults file (or none).
    void UseStreamingAssets(const std::optional<std::string>& plist) {
        // The store folder is created even when no file is given, so the missing-file case differs
        // from the others by the file alone.
        const auto dir = dataDir / "streaming";
        std::filesystem::create_directories(dir / "store");
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the path is switched to its folder.
        if (plist) std::ofstream(dir / "store" / "remoteconfig.plist") << *plist;
        engine::Application::SetStreamingAssetsPath(dir);
    }
};

TEST_F(RemoteConfigTest, PackagedDefaultsHoldTheStartUpIds) {
    const std::map<std::string, std::string> expected = {
        {"confversion", "1094"}, {"last_confversion", "1094"}, {"interstitial_timer", "22"}, {"min_level_interstitial", "3"}};
    for (const auto& [id, value] : expected) {
        EXPECT_EQ(RemoteConfig::GetRemoteConfigValue(id), value) << id;
    }
    // The value alone could also have come from a stored string; this line proves that the
    // defaults answered.
    EXPECT_TRUE(logs.Contains("RemoteConfig Engine - Local Value Found : [interstitial_timer, 22]")) << logs.Dump();
}

TEST_F(RemoteConfigTest, IntValueComesFromRemoteThenDefaultThenZero) {
    struct Case {
        const char* remote;  // null: no stored value
        int expected;
        const char* logLine;
    };
    // Whole numbers may carry outer spaces or one sign, so " -5 " gives -5 and "+7" gives 7. A
    // stored "0" is a real value and must not fall through to 22. An empty string counts as not
    // stored, while "2.5", "+-5" and 99999999999, which exceeds the 32-bit maximum of 2147483647,
    // are reported as not whole and replaced by the default.
    const Case cases[] = {
        {"30", 30, "RemoteConfig Engine - Remote Value Found : [interstitial_timer, 30]"},
        {"0", 0, "RemoteConfig Engine - Remote Value Found : [interstitial_timer, 0]"},
        {" -5 ", -5, "Remote Value Found"},
        {nullptr, 22, "RemoteConfig Engine - Local Value Found : [interstitial_timer, 22]"},
        {"", 22, "Local Value Found"},
        {"2.5", 22, "Remote Value Not A Whole Number : [interstitial_timer, 2.5]"},
        {"abc", 22, "Remote Value Not A Whole Number"},
        {"99999999999", 22, "Remote Value Not A Whole Number"},
        {"+7", 7, "Remote Value Found"},
        {"+-5", 22, "Remote Value Not A Whole Number : [interstitial_timer, +-5]"},
        {"-+5", 22, "Remote Value Not A Whole Number"},
    };
    for (const Case& c : cases) {
        // Without this, a line logged by an earlier row could satisfy the checks of a later one.
        logs.Clear();
        // The null row stores nothing itself, so the " -5 " left by the row before it has to be
        // removed here.
        PlayerPrefs::DeleteKey("rmtcfg_interstitial_timer");
        if (c.remote) PlayerPrefs::SetString("rmtcfg_interstitial_timer", c.remote);
        EXPECT_EQ(RemoteConfig::GetRemoteConfigIntValue("interstitial_timer"), c.expected) << (c.remote ? c.remote : "none");
        EXPECT_TRUE(logs.Contains("RemoteConfig Engine - Get Remote Config Int Value : interstitial_timer"));
        EXPECT_TRUE(logs.Contains(c.logLine)) << logs.Dump();
    }
}

TEST_F(RemoteConfigTest, UnknownIdsYieldNothing) {
    EXPECT_EQ(RemoteConfig::GetRemoteConfigValue("nope"), std::nullopt);
    EXPECT_EQ(RemoteConfig::GetRemoteConfigIntValue("nope"), 0);
    EXPECT_EQ(RemoteConfig::GetRemoteConfigFloatValue("nope"), 0.f);
    // One line for each of the three getters above: the typed getters report a miss as the plain
    // one does, and then return zero.
    EXPECT_EQ(logs.Count("RemoteConfig Engine - Value Not Found : nope"), 3) << logs.Dump();
    EXPECT_TRUE(logs.Contains("RemoteConfig Engine - Get Remote Config Float Value + nope"));
}

TEST_F(RemoteConfigTest, FloatValues) {
    PlayerPrefs::SetString("rmtcfg_interstitial_timer", "12.5");
    EXPECT_FLOAT_EQ(RemoteConfig::GetRemoteConfigFloatValue("interstitial_timer"), 12.5f);
    // Text that is not a number falls back to the default 22 in the float getter too, instead of
    // giving zero.
    PlayerPrefs::SetString("rmtcfg_interstitial_timer", "soon");
    EXPECT_FLOAT_EQ(RemoteConfig::GetRemoteConfigFloatValue("interstitial_timer"), 22.f);
    // Two signs in a row are refused here as they are for whole numbers; the result is 22, not
    // -2.5.
    PlayerPrefs::SetString("rmtcfg_interstitial_timer", "+-2.5");
    EXPECT_FLOAT_EQ(RemoteConfig::GetRemoteConfigFloatValue("interstitial_timer"), 22.f);
}

TEST_F(RemoteConfigTest, MissingDefaultsFileLeavesOnlyRemoteValuesAndIsReadOnce) {
    UseStreamingAssets(std::nullopt);
    PlayerPrefs::SetString("rmtcfg_confversion", "1092");
    EXPECT_EQ(RemoteConfig::GetRemoteConfigIntValue("confversion"), 1092);
    // With no defaults file and no stored value there is nothing left to answer, so the result is
    // zero.
    EXPECT_EQ(RemoteConfig::GetRemoteConfigIntValue("min_level_interstitial"), 0);

    UseStreamingAssets(
        R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><array><dict><key>ConfigId</key>)"
        R"(<string>min_level_interstitial</string><key>DefaultValue</key><string>4</string></dict></array></plist>)");
    // The file now offers 4 for this id, yet zero is still expected: the failed first read counts
    // as the one read, and a new assets path does not trigger another.
    EXPECT_EQ(RemoteConfig::GetRemoteConfigIntValue("min_level_interstitial"), 0);
}

TEST_F(RemoteConfigTest, DefaultsFileThatIsNotAListOfEntries) {
    const std::string notAList =
        R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>ConfigId</key>)"
        R"(<string>confversion</string></dict></plist>)";
    // Both failing parses share this map, so the emptiness check below covers entries leaked by
    // either of them.
    std::map<std::string, std::string> out;
    EXPECT_FALSE(RemoteConfig::ParseDefaults(notAList, out));
    EXPECT_FALSE(RemoteConfig::ParseDefaults("garbage <<", out));
    EXPECT_TRUE(out.empty());

    // The text is a well-formed plist whose root is a dictionary instead of an array. A lookup
    // must then behave as if there were no defaults, and log the reason.
    UseStreamingAssets(notAList);
    EXPECT_EQ(RemoteConfig::GetRemoteConfigValue("confversion"), std::nullopt);
    EXPECT_TRUE(logs.Contains("unreadable defaults file")) << logs.Dump();
}

TEST_F(RemoteConfigTest, InitedFlag) {
    EXPECT_FALSE(RemoteConfig::IsInited());
    // Any non-zero number might be taken for true; 2 shows that the flag has to equal 1.
    PlayerPrefs::SetInt("rmtcfg_inited", 2);
    EXPECT_FALSE(RemoteConfig::IsInited());
    PlayerPrefs::SetInt("rmtcfg_inited", 1);
    EXPECT_TRUE(RemoteConfig::IsInited());
}

TEST_F(RemoteConfigTest, DefaultsWithNulBytesAreRefused) {
    for (const char* fixture : {"plist/nul-in-string.plist", "plist/nul-in-string.bin.plist"}) {
        logs.Clear();
        std::map<std::string, std::string> out;
        EXPECT_FALSE(RemoteConfig::ParseDefaults(testsupport::ReadAll(testsupport::Fixture(fixture)), out)) << fixture;
        EXPECT_TRUE(out.empty()) << fixture;
        // Exactly one message per fixture; the log is cleared at the top of the loop so that the
        // second count does not include the first.
        EXPECT_EQ(logs.Count("NUL byte"), 1) << fixture << logs.Dump();
    }
}

}  // namespace
