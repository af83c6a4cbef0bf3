/*
 * Plays clips from the "anim" fixture folder through an Animation component, an Animator state and
 * a PlayableDirector timeline, then reads the result back from the scene. The tests build a few
 * objects by hand, start a play and push time forward with Step or StepSeconds. What the clip
 * wrote is seen in positions, scales, colours and active flags, so the expected numbers come from
 * the clip's length and the time stepped so far. Loading faults are checked through the fixture's
 * log recorder, which is cleared first where a test counts lines.
 */
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/storage/JsonAsset.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class AnimationTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Paths such as "Clips/Show" resolve inside the anim fixture folder from here on, so
        // loading has to come after this call.
        UseResourceRoot(testsupport::Fixture("anim"));
    }
    // Makes a named object and hangs it below the parent. Clip tracks and timeline bindings find
    // their targets by name, so the names passed here must match the fixture files.
    static GameObject* Under(GameObject* parent, const std::string& name) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        return go;
    }
};

TEST_F(AnimationTest, WrapModesMapPlayTimeIntoTheClip) {
    AnimationClip clip;
    // With a length of 2 the cases can be worked out by hand. Loop at 4.25 is 4.25 - 2 * 2 = 0.25,
    // and PingPong at 2.5 is on its way back at 4 - 2.5 = 1.5.
    clip.length = 2;
    struct Case {
        AnimationWrapMode mode;
        double played;
        float expected;
        bool ended;
    };
    // Loop at exactly 4 gives 2 and not 0: a whole number of laps counts as the end of a lap. Once
    // past the end is the one case that reports ended; Clamp at 9 holds the last time, 2, without
    // ending.
    const Case cases[] = {
        {AnimationWrapMode::Once, 1.5, 1.5f, false},     {AnimationWrapMode::Once, 2.5, 2.f, true},
        {AnimationWrapMode::Loop, 2.5, 0.5f, false},     {AnimationWrapMode::Loop, 4.25, 0.25f, false},
        {AnimationWrapMode::Loop, 4, 2.f, false},
        {AnimationWrapMode::PingPong, 1.5, 1.5f, false}, {AnimationWrapMode::PingPong, 2.5, 1.5f, false},
        {AnimationWrapMode::PingPong, 4.5, 0.5f, false}, {AnimationWrapMode::Clamp, 9, 2.f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + " at " + std::to_string(c.played));
        clip.wrapMode = c.mode;
        // Reset for each case, so a true can only come from the WrapTime call below.
        bool ended = false;
        EXPECT_NEAR(clip.WrapTime(c.played, ended), c.expected, 1e-5);
        EXPECT_EQ(ended, c.ended);
    }
}

TEST_F(AnimationTest, BadClipFilesAreOneErrorEach) {
    struct Case {
        const char* path;
        const char* expect;
    };
    for (const Case& c : {Case{"Clips/BadWrap", "sometimes"}, Case{"Clips/BadKey", "3 numbers"},
                          Case{"Clips/BadProperty", "opacity"}, Case{"Clips/NotJson", "not valid JSON"}}) {
        SCOPED_TRACE(c.path);
        // Cleared per file, so the count of one belongs to this path alone.
        logs.Clear();
        EXPECT_EQ(Resources::Load<AnimationClip>(c.path), nullptr);
        ASSERT_EQ(logs.Count(LogType::Error), 1) << logs.Dump();
        EXPECT_TRUE(logs.Contains(c.path));
        EXPECT_TRUE(logs.Contains(c.expect)) << logs.Dump();
    }
}

TEST_F(AnimationTest, ClipAnimatesChildrenByPathAndStopsAtTheEndOfAOncePlay) {
    GameObject* root = GameObject::Create("Root");
    GameObject* panel = Under(root, "Panel");
    // The transform is swapped before Badge is created, so Badge gets parented to the
    // RectTransform and not to the one it replaced.
    panel->ReplaceTransform<RectTransform>();
    auto* image = panel->AddComponent<Image>();
    GameObject* badge = Under(panel, "Badge");
    auto* anim = root->AddComponent<Animation>();
    // Turned off so that the explicit Play below is what starts the clip, and isPlaying can be
    // checked as false before it.
    anim->playAutomatically = false;
    anim->clip = Resources::Load<AnimationClip>("Clips/Show");
    ASSERT_TRUE(anim->clip);
    EXPECT_FLOAT_EQ(anim->clip->length, 1);
    EXPECT_FALSE(anim->isPlaying());

    // Play samples the clip at time 0 itself. The badge is hidden and the image transparent before
    // a single frame has been stepped.
    ASSERT_TRUE(anim->Play());
    // The first frame is there at once.
    EXPECT_FALSE(badge->activeSelf());
    EXPECT_FLOAT_EQ(image->color().a, 0);
    Step(3, 0.2f);  // 0.6 s
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_TRUE(anim->IsPlaying("Show"));
    // At 0.6 s of a 1 s clip the height is 60 % of its final 4, which is 2.4. Green falls from 1
    // to 0, so it stands at 1 - 0.6 = 0.4.
    EXPECT_NEAR(root->transform()->localPosition().y, 2.4f, 1e-4);
    EXPECT_NEAR(badge->transform()->localScale().x, 1.2f, 1e-4);
    EXPECT_TRUE(badge->activeSelf());
    EXPECT_NEAR(image->color().g, 0.4f, 1e-4);  // white to red
    EXPECT_NEAR(image->fillAmount(), 0.6f, 1e-4);
    // Time reaches 1.2 s, 0.2 s past the end. The height must be 4 and not an extrapolated 4.8, so
    // the end of the clip is written before the play stops.
    Step(3, 0.2f);  // past the end
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_NEAR(root->transform()->localPosition().y, 4, 1e-4);
    EXPECT_EQ(image->color(), (Color{1, 0, 0, 1}));
    // Frames after the end leave the last values in place; nothing rewinds to the start.
    Step(2, 0.2f);
    EXPECT_NEAR(root->transform()->localPosition().y, 4, 1e-4);
}

TEST_F(AnimationTest, AutomaticPlayLoopsUntilStoppedAndIsSampledBeforeTweens) {
    GameObject* wheel = GameObject::Create("Wheel");
    GameObject* arrow = Under(wheel, "Arrow");
    GameObject* lift = GameObject::Create("Lift");
    // Before the clip loader is used anywhere: a template field names the clip by path.
    auto* swing = wheel->AddComponent<Animation>();
    swing->clip = Resources::Load<AnimationClip>("Clips/Swing");
    // The component was added to an active object before it had a clip. Switching the object off
    // and on gives it an enable with the clip in place.
    wheel->SetActive(false);
    wheel->SetActive(true);  // plays when enabled
    EXPECT_TRUE(swing->isPlaying());
    // StepSeconds takes a total time and a frame length, while Step takes a frame count. This runs
    // twelve frames of 0.25 s.
    StepSeconds(3, 0.25f);  // ping-pong: 3 s is 1 s back from the end
    EXPECT_NEAR(arrow->transform()->localEulerAngles().z, 0, 1e-3);
    swing->Stop();
    StepSeconds(1, 0.25f);
    EXPECT_NEAR(arrow->transform()->localEulerAngles().z, 0, 1e-3);

    auto* rise = lift->AddComponent<Animation>();
    rise->playAutomatically = false;
    rise->clip = Resources::Load<AnimationClip>("Clips/Rise");
    rise->Play();
    // A tween that pins the height while it runs.
    tween::To([] { return 0.f; }, [lift](const float&) { lift->transform()->SetLocalPosition({0, -5, 0}); }, 1.f, 100.f);
    StepSeconds(2.5f, 0.25f);
    EXPECT_TRUE(rise->isPlaying());  // a loop plays on
    EXPECT_NEAR(lift->transform()->localPosition().y, -5, 1e-4);  // the tween wrote last

    // Deactivating stops the play.
    lift->SetActive(false);
    EXPECT_FALSE(rise->isPlaying());
}

TEST_F(AnimationTest, AnimatorStateNamingAClipPlaysItOnTheAnimatorsObject) {
    logs.Clear();
    auto controller = Resources::Load<AnimatorController>("Animators/Door");
    ASSERT_TRUE(controller);
    // A state whose clip cannot be loaded costs one error line, but the controller itself still
    // loads and can be used.
    EXPECT_EQ(logs.Count(LogType::Error), 1) << logs.Dump();  // the missing clip
    EXPECT_TRUE(logs.Contains("Clips/Nope"));
    GameObject* door = GameObject::Create("Door");
    auto* animator = door->AddComponent<Animator>();
    animator->SetController(controller);
    Step(2, 0.25f);
    // Without a trigger the default state leaves the door where it is.
    EXPECT_NEAR(door->transform()->localPosition().y, 0, 1e-5);
    animator->SetTrigger("Open");
    Step(1, 0.25f);  // the transition; the clip starts at 0
    Step(1, 0.25f);
    EXPECT_TRUE(animator->IsInState("Opening"));
    // Only the second step moves the clip, so its time is 0.25 s here. Counting the transition
    // frame as well would put it at 0.5 s.
    EXPECT_NEAR(door->transform()->localPosition().y, 2.5f, 1e-4);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().loop);  // from the clip
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().length, 1);
    // Four steps of 0.25 s are exactly the clip's length of 1 s, so the door is back at the 0.25 s
    // pose with the same height.
    Step(4, 0.25f);  // a full loop later
    EXPECT_NEAR(door->transform()->localPosition().y, 2.5f, 1e-4);
}

TEST_F(AnimationTest, TimelineTracksActOnTheirBoundObjects) {
    GameObject* finish = GameObject::Create("Finish");
    GameObject* flowers = Under(finish, "Flowers");
    GameObject* stage = GameObject::Create("Stage");  // found from the scene roots
    GameObject* lift = Under(stage, "Lift");
    auto* director = finish->AddComponent<PlayableDirector>();
    logs.Clear();
    director->Play(Resources::Load<TimelineAsset>("Timelines/Finish"));
    // One log line names "Nowhere", and the play goes on with the other tracks.
    EXPECT_EQ(logs.Count("Nowhere"), 1) << logs.Dump();
    // Holds straight after Play, with no frame stepped, so the track already acts at time 0.
    EXPECT_FALSE(flowers->activeSelf());  // inactive outside its clip
    Step(3, 0.25f);  // 0.75 s
    EXPECT_FALSE(flowers->activeSelf());
    EXPECT_NEAR(lift->transform()->localPosition().y, 2.5f, 1e-4);
    Step(2, 0.25f);  // 1.25 s
    EXPECT_TRUE(flowers->activeSelf());
    // No frame is stepped between Pause and Resume, so the timeline is still at 1.25 s and the
    // next step lands on 1.5 s.
    director->Pause();
    EXPECT_TRUE(flowers->activeSelf());  // a pause leaves it
    director->Resume();
    Step(1, 0.25f);  // 1.5 s: the lift's clip ends on its last frame
    EXPECT_NEAR(lift->transform()->localPosition().y, 10, 1e-4);
    Step(2, 0.25f);  // 2 s: the flowers' clip ends
    EXPECT_FALSE(flowers->activeSelf());
}

}  // namespace
