/*
 * Checks how a root component becomes the one application instance, how a message finds the
 * bridge, and how the stored first-run keys change over several launches. CountingRoot counts in
 * static members how far the awake and start hooks get, so a rejected duplicate would show up in
 * the same numbers. Launch runs the bridge in a forked child: what the child changes in memory
 * ends with it, and only the preferences on disk carry over to the next launch.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "engine/Engine.h"
#include "engine/app/Application.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/storage/PlayerPrefs.h"
#include "native/sound/YHSound2D.h"
#include "tests/native/NativeTestBase.h"

namespace {

// A derived root component, like the game's own: it goes on only when the base hook says
// this object became the instance.
class CountingRoot : public YHApplication {
public:
    static inline int derivedAwakeSteps = 0;
    static inline int applicationStarts = 0;
    bool SuperOnAwake() override {
        if (!YHApplication::SuperOnAwake()) return false;
        ++derivedAwakeSteps;
        return true;
    }
    void OnApplicationStart() override { ++applicationStarts; }
};

}  // namespace

// The macro stands at global scope between two anonymous namespaces; CountingRoot can still be
// named here because such names stay visible for the rest of the file.
ENGINE_REGISTER_COMPONENT(CountingRoot, YHApplication) {}

namespace {

class YHApplicationTest : public NativeTestBase {
protected:
    void SetUp() override {
        NativeTestBase::SetUp();
        // Statics live as long as the process, so without this reset the counts of one test would
        // add to the next.
        CountingRoot::derivedAwakeSteps = 0;
        CountingRoot::applicationStarts = 0;
    }
};

TEST_F(YHApplicationTest, FirstRootRegistersRenamesAndAddsTheSoundPlayer) {
    // The awake hook runs inside AddComponent: name, instance, frame rate and sound player are all
    // checked before the first Step. The application start is checked only after frames have run.
    auto* root = engine::GameObject::Create("Boot")->AddComponent<CountingRoot>();
    EXPECT_EQ(root->gameObject()->name(), "_QZLibraryEngine_");
    EXPECT_EQ(YHApplication::AppInstance().get(), root);
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);
    EXPECT_NE(root->GetComponent<YHSound2D>(), nullptr);
    EXPECT_EQ(YHSound2D::Instance().get(), root->GetComponent<YHSound2D>());
    Step(2);
    EXPECT_EQ(CountingRoot::applicationStarts, 1);
}

TEST_F(YHApplicationTest, ADuplicateRootDestroysItselfAndStopsItsDerivedHook) {
    auto* first = engine::GameObject::Create("Boot")->AddComponent<CountingRoot>();
    Step();
    auto* second = engine::GameObject::Create("Boot again")->AddComponent<CountingRoot>();
    // The duplicate has already taken the root's name when it is turned away, but it got no sound
    // player. Its object can still be read here; after the Step below it is destroyed and the
    // pointer must not be used.
    EXPECT_EQ(second->gameObject()->name(), "_QZLibraryEngine_");
    EXPECT_EQ(second->GetComponent<YHSound2D>(), nullptr);
    Step(2);
    EXPECT_EQ(logs.Count("QZLibrary: There can be only one instance for YHApplication. This gameObject would be destroyed"), 1);
    EXPECT_EQ(CountingRoot::derivedAwakeSteps, 1);
    EXPECT_EQ(CountingRoot::applicationStarts, 1);
    EXPECT_EQ(YHApplication::AppInstance().get(), first);
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<YHApplication>().size(), 1u);
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<YHSound2D>().size(), 1u);
}

TEST_F(YHApplicationTest, LoadingTheFirstSceneAgainKeepsOneRoot) {
    UseResourceRoot(testsupport::Fixture("native"));
    engine::SceneManager::LoadScene("Boot");
    // Carries out the queued load at once rather than in a later frame.
    engine::SceneManager::ProcessPendingLoad();
    Step();
    auto first = YHApplication::AppInstance();
    ASSERT_TRUE(first);
    engine::SceneManager::LoadScene("Boot");
    Step(2);
    // The first root survives the reload, and the one that comes with the freshly loaded scene is
    // dropped, which is why the message is logged once.
    EXPECT_EQ(YHApplication::AppInstance(), first);
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<YHApplication>().size(), 1u);
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<YHSound2D>().size(), 1u);
    EXPECT_EQ(logs.Count("There can be only one instance for YHApplication"), 1);
    ASSERT_NE(engine::GameObject::Find("_QZLibraryEngine_"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("_QZLibraryEngine_"), first->gameObject());
    EXPECT_NE(engine::GameObject::Find("Ground"), nullptr);
}

TEST_F(YHApplicationTest, AMessageBeforeAnyBridgeUseIsDispatched) {
    engine::GameObject::Create("Boot")->AddComponent<YHApplication>();
    // Wipes any earlier request, so that the check at the end can only be met by the message.
    engine::Application::ClearQuitRequest();
    // Nothing in this process has asked for the bridge yet: the message creates it.
    engine::Engine::QueueMessage("_QZLibraryEngine_", "Native_Callback", "0#$##$#16");
    Step();
    // The fields of the message are 0, an empty text and 16, and handling action 16 requests the
    // quit.
    EXPECT_TRUE(engine::Application::isQuitRequested());
}

TEST_F(YHApplicationTest, StartSendsThePurchaseCheckAndLogsThePackage) {
    Bridge()->Start("com.example.game");
    EXPECT_TRUE(Bridge()->s_started);
    EXPECT_EQ(fake->Actions(), (std::vector<int>{137}));
    EXPECT_EQ(fake->BridgeCalls(137)[0].param(), "");
    EXPECT_TRUE(logs.Contains("com.example.game"));
}

TEST_F(YHApplicationTest, CachedChannelNameKeepsTheFirstNonEmptyAnswer) {
    int asked = 0;
    std::string answer;
    // The lambda holds answer by reference, so assigning to it later changes what the fake
    // replies.
    fake->SetAnswer(126, [&](const std::string&) {
        ++asked;
        return answer;
    });
    EXPECT_EQ(Bridge()->CachedChannelName(), "");
    answer = "GOOGLE_PLAY";
    EXPECT_EQ(Bridge()->CachedChannelName(), "GOOGLE_PLAY");
    answer = "AUDIT";
    EXPECT_EQ(Bridge()->CachedChannelName(), "GOOGLE_PLAY");
    // Three calls, two questions: the empty reply was not kept, GOOGLE_PLAY was, and the third
    // call used it without asking.
    EXPECT_EQ(asked, 2);
}

// Runs one launch of the app in a child process on the shared data folder: Start twice (a
// second start in one run must not move the first-run keys again) and report the first-run
// answer before and after as bits of the exit code.
int Launch() {
    // Closing before the fork keeps parent and child from sharing one open store; the child opens
    // its own and sees what earlier launches wrote.
    engine::PlayerPrefs::Close();
    const pid_t pid = fork();
    if (pid == 0) {
        auto* bridge = TARVI::QZNative::Instance();
        const bool before = bridge->IsFirstRunAfterInstall();
        bridge->Start("com.example.game");
        bridge->Start("com.example.game");
        const bool after = bridge->IsFirstRunAfterInstall();
        engine::PlayerPrefs::Close();
        // _exit skips destructors and exit handlers, so the preferences are closed by hand first
        // and the child never returns into the test runner. With both answers true the code is 1 +
        // 2 + 64 = 67, which the parent turns back into 3.
        _exit((before ? 1 : 0) | (after ? 2 : 0) | 64);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal gives -1, which matches none of the expected values.
    return WIFEXITED(status) ? WEXITSTATUS(status) & ~64 : -1;
}

TEST_F(YHApplicationTest, FirstRunLastsUntilTheSecondLaunchStarts) {
    EXPECT_EQ(Launch(), 1 | 2) << "the install run is a first run before and after Start";
    EXPECT_EQ(Launch(), 1) << "the second launch is a first run only until Start";
    EXPECT_EQ(Launch(), 0);
    // The default is 1, so a 0 can only come from a stored key.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("isFirstRunAfterInstall2", 1), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("isFirstRunAfterInstall", 1), 0);
}

}  // namespace
