/*
 * Checks how callback action 56 becomes a broadcast: the value is cut at its first comma into a
 * method name and an argument, and the method runs on the active objects that registered that name
 * as a message. SetUp places two active targets, an inactive one and an object with no target; the
 * tests then send callbacks and read what the targets stored in got.
 */
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/TypeRegistry.h"
#include "tests/native/NativeTestBase.h"

namespace {

class NoticeTarget : public engine::Component {
public:
    void OnNativeNotice(const std::string& arg) { got.push_back(arg); }
    // Reachable from code, but not registered for messages.
    void Wipe() { got.push_back("wiped"); }
    std::vector<std::string> got;
};

}  // namespace

ENGINE_REGISTER_COMPONENT(NoticeTarget, engine::Component) {
    // Message puts a method within reach of callbacks, while Method registers Wipe without that. A
    // wrongly allowed Wipe would show up as "wiped" in got.
    t.Message("OnNativeNotice", &NoticeTarget::OnNativeNotice).Method("Wipe", &NoticeTarget::Wipe);
}

namespace {

class QZNativeBroadcastTest : public NativeTestBase {
protected:
    void SetUp() override {
        NativeTestBase::SetUp();
        CreateRoot();
        a = engine::GameObject::Create("A")->AddComponent<NoticeTarget>();
        b = engine::GameObject::Create("B")->AddComponent<NoticeTarget>();
        auto* hidden = engine::GameObject::Create("Hidden");
        off = hidden->AddComponent<NoticeTarget>();
        hidden->SetActive(false);
        engine::GameObject::Create("Plain");
        Step();
    }
    NoticeTarget* a = nullptr;
    NoticeTarget* b = nullptr;
    NoticeTarget* off = nullptr;
};

TEST_F(QZNativeBroadcastTest, ReachesEveryActiveObjectWithTheMethod) {
    struct Case {
        std::string value;
        std::string argument;
    };
    // The cut is at the first comma, so "OnNativeNotice,a,b,,c" delivers "a,b,,c" and a trailing
    // comma delivers an empty string.
    for (const Case& c : {Case{"OnNativeNotice,x", "x"}, Case{"OnNativeNotice,a,b,,c", "a,b,,c"}, Case{"OnNativeNotice,", ""}}) {
        SCOPED_TRACE(c.value);
        a->got.clear();
        b->got.clear();
        Bridge()->Native_Callback("0#$#" + c.value + "#$#56");
        EXPECT_EQ(a->got, (std::vector<std::string>{c.argument}));
        EXPECT_EQ(b->got, (std::vector<std::string>{c.argument}));
    }
    // off was not cleared between the three broadcasts, so a single delivery to it would still be
    // here.
    EXPECT_TRUE(off->got.empty());
    EXPECT_EQ(logs.Count(engine::LogType::Error), 0) << "objects without the method are skipped quietly";
}

TEST_F(QZNativeBroadcastTest, NamesNotRegisteredForMessagesAreLoggedAndIgnored) {
    fake->SendCallback(0, "Wipe,now", 56);
    Step();
    EXPECT_TRUE(a->got.empty());
    EXPECT_EQ(logs.Count("\"Wipe\" is not a message"), 1) << logs.Dump();
    EXPECT_EQ(logs.Count(engine::LogType::Error), 0);
}

TEST_F(QZNativeBroadcastTest, EngineComponentsMethodsAreOutOfReach) {
    auto* music = engine::GameObject::Create("Music")->AddComponent<engine::AudioSource>();
    music->SetClip(engine::AudioClip::Create("song", engine::AudioData{std::vector<float>(44100 * 10, 0.f), 1, 44100}));
    music->Play();
    // The trailing comma makes "Stop," a well-formed broadcast with an empty argument, so the
    // refusal rests on the name.
    for (const char* name : {"Stop", "Pause"}) Bridge()->Native_Callback(std::string("0#$#") + name + ",#$#56");
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(logs.Count("is not a message any object takes"), 2) << logs.Dump();
}

}  // namespace
