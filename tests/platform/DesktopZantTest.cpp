/*
 * Checks how the desktop platform answers the ZantProtocol calls for identity checks, WeChat login
 * and account removal. Two sinks stand under the object names the protocol sends to, so the sink
 * that received a message also shows where it was addressed. Settings come from a JSON file that
 * Make writes before it creates the platform, and answers are read after stepping the engine.
 */
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "platform/NativeClass.h"
#include "platform/Platform.h"
#include "platform/ZantProtocol.h"
#include "platform/desktop/DesktopPlatform.h"
#include "tests/support/EngineTest.h"

namespace {

using platform::ZantProtocol;

// Stands in for the game's two China-edition objects: records what the component sends.
class ZantSink : public engine::Component {
public:
    // The first three handlers record their own message name and the login handler records its
    // JSON, so one list shows both the order and the content of what arrived.
    void IdAuthSuccess(const std::string&) { received.push_back(ZantProtocol::kIdAuthSuccess); }
    void IdAuthFailed(const std::string&) { received.push_back(ZantProtocol::kIdAuthFailed); }
    void ClearDataFinish(const std::string&) { received.push_back(ZantProtocol::kClearDataFinish); }
    void WeChatAuthCallback(const std::string& json) { received.push_back(json); }
    std::vector<std::string> received;
};

}  // namespace

ENGINE_REGISTER_COMPONENT(ZantSink, engine::Component) {
    t.Message(ZantProtocol::kIdAuthSuccess, &ZantSink::IdAuthSuccess)
        .Message(ZantProtocol::kIdAuthFailed, &ZantSink::IdAuthFailed)
        .Message(ZantProtocol::kClearDataFinish, &ZantSink::ClearDataFinish)
        .Message(ZantProtocol::kWeChatAuthCallback, &ZantSink::WeChatAuthCallback);
}

namespace {

class DesktopZantTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Both receivers have to exist under these names before the platform sends anything,
        // because messages find their object by name.
        antiAddict = engine::GameObject::Create(ZantProtocol::kAntiAddictObject)->AddComponent<ZantSink>();
        fission = engine::GameObject::Create(ZantProtocol::kFissionObject)->AddComponent<ZantSink>();
    }
    void TearDown() override {
        platform::Platform::Uninstall();
        desktop.reset();
        EngineTest::TearDown();
    }
    // Settings replace the whole file and are not merged with earlier ones. Without settings
    // nothing is written, and the platform creates the file itself.
    void Make(const engine::Json& settings = engine::Json::object()) {
        if (!settings.empty()) std::ofstream(dataDir / "platform_zant.json") << settings.dump();
        desktop = std::make_shared<platform::DesktopPlatform>(dataDir);
        platform::Platform::Install(desktop);
    }
    void IdAuth(const std::string& name, const std::string& idNum) {
        zant.CallStatic(ZantProtocol::kDoIdAuth, {engine::Json{{"name", name}, {"idNum", idNum}}.dump()});
    }

    platform::NativeClass zant{ZantProtocol::kClassName};
    std::shared_ptr<platform::DesktopPlatform> desktop;
    ZantSink* antiAddict = nullptr;
    ZantSink* fission = nullptr;
};

TEST_F(DesktopZantTest, RealNameCheckPassesOnlyAWellFormedIdentity) {
    Make();
    EXPECT_TRUE(std::ifstream(dataDir / "platform_zant.json").good());
    EXPECT_TRUE(zant.CallStaticBool(ZantProtocol::kIsAllowIdAuth));
    IdAuth("张三", "11010519491231002X");
    // One good identity is followed by three bad requests: a number of 16 characters instead of
    // 18, an empty name and text that is not JSON. Each gets exactly one answer, in the order of
    // the calls, so a caller is not left waiting.
    IdAuth("张三", "1101051949123100");
    IdAuth("", "110105194912310021");
    zant.CallStatic(ZantProtocol::kDoIdAuth, {std::string("not json")});
    Step(2);
    EXPECT_EQ(antiAddict->received, (std::vector<std::string>{"IdAuthSuccess", "IdAuthFailed", "IdAuthFailed", "IdAuthFailed"}));
    // An identity number is personal data and must not appear in the log.
    EXPECT_FALSE(logs.Contains("11010519491231002X"));
}

TEST_F(DesktopZantTest, SettingsScriptTheAnswers) {
    // Written before Make, because the platform reads its settings when it is created. The offer
    // is a string that itself holds JSON, so its quotes are escaped here and come back plain from
    // action 148.
    std::ofstream(dataDir / "platform_desktop.json") << R"({"channel":"OPPO","reviewOffer":"{\"ifButtShow\":true}"})";
    Make({{"idAuth", "silent"}, {"weChatLogin", "cancelled"}, {"allowWriteOff", false}});
    // The store-review offer of the China store channels comes from the bridge's settings.
    EXPECT_EQ(platform::NativeClass("yh.utils.QZLibraryAndroidEngine").CallStaticString("android_callaction_retstring", {148, ""}),
              "{\"ifButtShow\":true}");
    EXPECT_FALSE(zant.CallStaticBool(ZantProtocol::kIsAllowWriteOff));
    IdAuth("张三", "11010519491231002X");
    zant.CallStatic(ZantProtocol::kDoWeChatLogin);
    Step(2);
    // "silent" sends neither success nor failure, which lets a caller's handling of a missing
    // answer be tried. "cancelled" does answer, but without a code.
    EXPECT_TRUE(antiAddict->received.empty());
    ASSERT_EQ(fission->received.size(), 1u);
    EXPECT_FALSE(engine::Json::parse(fission->received[0]).contains("code"));
}

TEST_F(DesktopZantTest, WeChatLoginAnswersAFreshCodeAndWriteOffFinishes) {
    Make();
    zant.CallStatic(ZantProtocol::kDoWeChatLogin);
    zant.CallStatic(ZantProtocol::kDoWeChatLogin);
    zant.CallStatic(ZantProtocol::kClearData);
    Step(2);
    ASSERT_EQ(fission->received.size(), 2u);
    const auto first = engine::Json::parse(fission->received[0]);
    const auto second = engine::Json::parse(fission->received[1]);
    EXPECT_FALSE(first.value("appid", "").empty());
    // Each login gets a code of its own, so a caller cannot mistake the second answer for a repeat
    // of the first.
    EXPECT_NE(first.value("code", ""), second.value("code", ""));
    EXPECT_EQ(antiAddict->received, (std::vector<std::string>{"ClearDataFinish"}));
}

}  // namespace
