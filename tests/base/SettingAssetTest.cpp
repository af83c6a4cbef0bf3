#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/SettingReader.h"
#include "engine/app/Application.h"
#include "engine/scene/Prefab.h"
#include "tests/base/LocalServer.h"
#include "tests/support/EngineTest.h"
#include "tests/support/Files.h"
#include "tests/support/StreamingAssetsTest.h"

namespace fs = std::filesystem;

namespace {

using testsupport::ReadAll;
using testsupport::WriteAll;


// Starts each test with an overlay that names no field, so the base asset shows through until a
// test writes its own.
class SettingAssetTest : public StreamingAssetsTest {
protected:
    void SetUp() override {
        StreamingAssetsTest::SetUp();
        WriteOverlay("{}");
    }
    void WriteOverlay(const std::string& text) { WriteAll(streaming / "settingasset.json", text); }
};

TEST_F(SettingAssetTest, PackagedAssetHoldsTheDefaults) {
    // Points at the real packaged folder in place of the fixture's own, so the overlay shipped
    // there takes part too.
    engine::Application::SetStreamingAssetsPath(testsupport::AssetsDir() / "StreamingAssets");
    auto settings = SettingReader::ScriptableObject();
    ASSERT_NE(settings, nullptr) << logs.Dump();
    // Fields that legitimately differ per build are copied over first; the JSON comparison then
    // fails on any other serialized field whose packaged value differs from the default in the
    // class.
    SettingAsset fresh;
    // The packaged file supplies the build's channel and its service addresses and keys.
    fresh.channels = settings->channels;
    fresh.FissionBaseUrl = settings->FissionBaseUrl;
    fresh.FissionSignKey = settings->FissionSignKey;
    fresh.CopperHearthBaseUrl = settings->CopperHearthBaseUrl;
    fresh.CopperHearthAppKey = settings->CopperHearthAppKey;
    fresh.AdjustGooglePlayToken = settings->AdjustGooglePlayToken;
    fresh.GameAnalyticsIosGameKey = settings->GameAnalyticsIosGameKey;
    fresh.GameAnalyticsIosSecretKey = settings->GameAnalyticsIosSecretKey;
    fresh.GameAnalyticsAndroidGameKey = settings->GameAnalyticsAndroidGameKey;
    fresh.GameAnalyticsAndroidSecretKey = settings->GameAnalyticsAndroidSecretKey;
    fresh.AdjustPurchaseEventToken = settings->AdjustPurchaseEventToken;
    fresh.ExceptionLogUrl = settings->ExceptionLogUrl;
    EXPECT_EQ(engine::JsonMapper::ToJson(*settings), engine::JsonMapper::ToJson(fresh));
    EXPECT_EQ(settings->Language, engine::SystemLanguage::English);
    EXPECT_EQ(settings->code1, "新广出审【0000】9999号");
    EXPECT_EQ(logs.Count(engine::LogType::Error), 0) << logs.Dump();
}

TEST_F(SettingAssetTest, SubGameAssetWinsAndMissingAssetsLogOnEveryAccess) {
    const fs::path res = dataDir / "res";
    WriteAll(res / "SettingAsset.json", R"({"GameName":"App"})");
    WriteAll(res / "SubGameSettingAsset.json", R"({"GameName":"Sub"})");
    UseResourceRoot(res);
    ASSERT_NE(SettingReader::ScriptableObject(), nullptr);
    EXPECT_EQ(SettingReader::ScriptableObject()->GameName, "Sub");
    // Neither file names MainAppName, so the value must come from the defaults in SettingAsset.
    EXPECT_EQ(SettingReader::ScriptableObject()->MainAppName, "plumcart");
}

TEST_F(SettingAssetTest, BothAssetsMissing) {
    UseResourceRoot(dataDir / "empty");
    EXPECT_EQ(SettingReader::ScriptableObject(), nullptr);
    EXPECT_EQ(SettingReader::ScriptableObject(), nullptr);
    // One line per access: a failed load is not remembered, so the second call looks again.
    EXPECT_EQ(logs.Count("Resources 资源目录中无法找到 配置文件 -> SettingAsset"), 2) << logs.Dump();
}

TEST_F(SettingAssetTest, OverlayRevertsNamedFieldsOnEveryAccessAndIsParsedOnce) {
    // The unknown member must be skipped without an error; the error count at the end covers this
    // parse as well.
    WriteOverlay(R"({"Language":6,"unknownMember":true,"channels":[{"channelType":2,"appID":"vivo-1","ads":["u1"]}]})");
    auto settings = SettingReader::ScriptableObject();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->Language, engine::SystemLanguage::Chinese);
    ASSERT_EQ(settings->channels.size(), 1u);
    EXPECT_EQ(settings->channels[0].appID, "vivo-1");

    // Language is named by the overlay and GameName is not. After further accesses Language is
    // back at Chinese, while "Changed" stays.
    settings->Language = engine::SystemLanguage::French;
    settings->GameName = "Changed";
    for (int i = 0; i < 5; ++i) SettingReader::ScriptableObject();
    EXPECT_EQ(settings->Language, engine::SystemLanguage::Chinese);
    EXPECT_EQ(settings->GameName, "Changed");
    // Six accesses so far, one parse: the parsed overlay is kept and only applied again.
    EXPECT_EQ(SettingReader::Overlay().parseCount(), 1);

    // A changed file is read again on the next access.
    WriteOverlay(R"({"Language":14,"GameName":"FromFile"})");
    // Two writes in quick succession can carry the same file time, so the stamp is pushed 5
    // seconds ahead to make the change visible.
    fs::last_write_time(streaming / "settingasset.json", fs::file_time_type::clock::now() + std::chrono::seconds(5));
    SettingReader::ScriptableObject();
    EXPECT_EQ(settings->Language, engine::SystemLanguage::French);
    EXPECT_EQ(settings->GameName, "FromFile");
    EXPECT_EQ(SettingReader::Overlay().parseCount(), 2);
    EXPECT_EQ(logs.Count(engine::LogType::Error), 0) << logs.Dump();
}

TEST_F(SettingAssetTest, OverlayBehindAnAddressIsFetchedOnce) {
    // Atomic because the handler runs on the server's thread while the test reads the count on its
    // own.
    std::atomic<int> fetches{0};
    LocalServer server;
    server.server().Get("/assets/settingasset.json", [&](const httplib::Request&, httplib::Response& res) {
        ++fetches;
        res.set_content(R"({"GameName":"Remote"})", "application/json");
    });
    server.Start();
    engine::Application::SetStreamingAssetsPath(server.Url("/assets"));
    for (int i = 0; i < 3; ++i) {
        auto settings = SettingReader::ScriptableObject();
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->GameName, "Remote");
        // Overwritten so that the next round proves the overlay is applied again: "Remote" has to
        // come back although the address is fetched only once.
        settings->GameName = "Local";
    }
    EXPECT_EQ(fetches.load(), 1);
}

TEST_F(SettingAssetTest, EmptyMissingOrInvalidOverlayChangesNothing) {
    // The first two are quiet (an overlay without fields, an empty file); the last two are
    // malformed JSON and an array where an object is needed.
    for (const std::string overlay : {"{}", "", "{not json", "[1,2]"}) {
        WriteOverlay(overlay);
        // The length gives each text its own file time: 2, 0, 9 and 5 characters become 3, 1, 10
        // and 6 hours ahead, so no round can be taken for the one before.
        fs::last_write_time(streaming / "settingasset.json", fs::file_time_type::clock::now() + std::chrono::hours(1 + overlay.size()));
        logs.Clear();
        auto settings = SettingReader::ScriptableObject();
        ASSERT_NE(settings, nullptr);
        settings->Language = engine::SystemLanguage::German;
        SettingReader::ScriptableObject();
        EXPECT_EQ(settings->Language, engine::SystemLanguage::German) << overlay;
        // Texts longer than 2 characters are the two bad ones. They log one line over two
        // accesses, so a failed parse is not repeated while the file stays the same.
        const int expectedLines = overlay.size() > 2 ? 1 : 0;
        EXPECT_EQ(logs.Count(engine::LogType::Error), expectedLines) << overlay << "\n" << logs.Dump();
    }
    fs::remove(streaming / "settingasset.json");
    logs.Clear();
    SettingReader::ScriptableObject();
    SettingReader::ScriptableObject();
    // Two accesses, one line: a missing overlay is reported once, unlike a missing base asset,
    // which is reported each time.
    EXPECT_EQ(logs.Count("File not exist at: " + (streaming / "settingasset.json").string()), 1) << logs.Dump();
}

TEST_F(SettingAssetTest, BaseUrlPingUrlAndCopyright) {
    SettingAsset s;
    struct Case {
        SettingAsset::WebResLoadFrom from;
        std::string base, ping;
    };
    // The base address is followed by "/", RootFolder, "/", BuildTime and "/". With both names
    // empty that leaves "///"; with "root" and "2024" it becomes "/root/2024/" further down. The
    // value 7 is outside the enum and shows the fallback: the local base address and an empty ping
    // host.
    for (const Case& c : std::vector<Case>{
             {SettingAsset::WebResLoadFrom::LocalServer, s.LocalBaseUrl + "///", SettingAsset::LocalServerHost},
             {SettingAsset::WebResLoadFrom::CDNServer, s.CDNBaseUrl + "///", SettingAsset::CdnHost},
             {SettingAsset::WebResLoadFrom::LocalStreamingAssets, "file:///" + engine::Application::dataPath().string() + "/", "127.0.0.1"},
             {static_cast<SettingAsset::WebResLoadFrom>(7), s.LocalBaseUrl + "///", ""},
         }) {
        s.ResLoadFrom = c.from;
        EXPECT_EQ(s.GetBaseUrl(), c.base);
        EXPECT_EQ(s.PingUrl(), c.ping);
    }
    s.ResLoadFrom = SettingAsset::WebResLoadFrom::CDNServer;
    s.RootFolder = "root";
    s.BuildTime = "2024";
    EXPECT_EQ(s.GetBaseUrl(), s.CDNBaseUrl + "/root/2024/");

    s.code1 = "1", s.code2 = "2", s.code3 = "3", s.code4 = "4", s.code5 = "5", s.code6 = "6";
    // Each code is set to its own number, so the expected text spells out the order: 6, 3, 2 on
    // the first line and 1, 4, 5 on the second.
    EXPECT_EQ(s.GetCopyRightString(), "6 3 2\n1 4 5");
    s.code1 = s.code2 = s.code3 = s.code4 = s.code5 = s.code6 = "";
    // Separators stay even when all codes are empty: two spaces, a line break, two spaces.
    EXPECT_EQ(s.GetCopyRightString(), "  \n  ");
}

TEST_F(SettingAssetTest, CurrentChannelIsTheFirstForTheDeployTarget) {
    SettingAsset s;
    s.DeployTarget = DeployTargetEnum::Vivo;
    EXPECT_FALSE(s.GetCurrent().has_value());
    EXPECT_EQ(logs.Count("No channel info set for current deploy target"), 1);
    H5ChannelAds oppo, vivoA, vivoB;
    oppo.channelType = DeployTargetEnum::Oppo;
    vivoA.channelType = vivoB.channelType = DeployTargetEnum::Vivo;
    vivoA.appID = "first";
    vivoB.appID = "second";
    // The Oppo entry comes first to show that entries for other targets are skipped; of the two
    // Vivo entries the earlier one wins.
    s.channels = {oppo, vivoA, vivoB};
    ASSERT_TRUE(s.GetCurrent().has_value());
    EXPECT_EQ(s.GetCurrent()->appID, "first");
}

}  // namespace
