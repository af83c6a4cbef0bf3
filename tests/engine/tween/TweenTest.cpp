/*
 * Runs tweens and sequences frame by frame and compares values, callback times and log lines with
 * numbers worked out by hand. A tween reads its start through a getter and writes through a
 * setter, and TweenManager advances it as the fixture steps the clock, mostly in frames of 0.1 s.
 * Many checks stop half way through a tween, where the ease, loop or delay in force shows in the
 * value. Runs meant to finish a tween go past its end, so that rounding in the summed frame times
 * cannot leave it one frame short.
 */
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using namespace engine::tween;

namespace {

class TweenTest : public testsupport::EngineTest {
protected:
    // Frames of 0.1 s; tweens made before the first frame start in it.
    void Run(float seconds) { StepSeconds(seconds, 0.1f); }
    float value = 0;
    // The lambdas capture the fixture, so successive tweens share value, and a later one starts
    // from whatever the earlier one left there.
    Tween FloatTween(float to, float duration) {
        return To([this] { return value; }, [this](float v) { value = v; }, to, duration);
    }
};

TEST_F(TweenTest, EasesByKindAndName) {
    struct Case {
        const char* name;
        float atHalf;
    };
    // The expected values follow from the curves at t = 0.5: InQuad is 0.5² = 0.25, OutQuad is 1 -
    // 0.25 = 0.75 and OutQuint is 1 - 0.5⁵ = 0.96875. The lower-case "outsine" shows that the
    // lookup ignores case.
    const Case cases[] = {{"Linear", 0.5f},   {"InQuad", 0.25f},    {"OutQuad", 0.75f}, {"InOutQuad", 0.5f},
                          {"OutCubic", 0.875f}, {"InCubic", 0.125f}, {"OutQuint", 0.96875f}, {"outsine", std::sin(3.14159265f / 4)},
                          {"InOutBounce", 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto ease = Easing::FromName(c.name);
        ASSERT_TRUE(ease.has_value());
        EXPECT_NEAR(Easing::Evaluate(*ease, 0.5f), c.atHalf, 1e-5);
        // Both ends are compared exactly, without a tolerance, because an ease that only came
        // close to 1 would leave a tween beside its target.
        EXPECT_EQ(Easing::Evaluate(*ease, 0), 0);
        EXPECT_EQ(Easing::Evaluate(*ease, 1), 1);
    }
    EXPECT_FALSE(Easing::FromName("Wobbly").has_value());
    EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.8f), 1.f);  // overshoots on purpose
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndEndsExactly) {
    auto* go = GameObject::Create("Mover");
    bool done = false;
    DOMove(go->transform(), {0, 0, 10}, 1).OnComplete([&] { done = true; });
    Run(0.5f);
    EXPECT_NEAR(go->transform()->position().z, 7.5f, 1e-4);  // 0.75 of the way at half time
    EXPECT_FALSE(done);
    Run(0.6f);
    EXPECT_EQ(go->transform()->position().z, 10);
    EXPECT_TRUE(done);
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

TEST_F(TweenTest, SequenceRunsCallbacksAtTheirTimes) {
    std::vector<std::pair<std::string, double>> log;
    // The inner lambda copies what, since that parameter is gone by the time the callback runs;
    // log outlives the sequence's run and is taken by reference.
    auto mark = [&](const char* what) { return [&log, what] { log.emplace_back(what, Time::time()); }; };
    auto s = Sequence::Create();
    // Append puts the move at 0 to 1 s. Join starts the delayed call together with it, so that one
    // fires at 0.5 s. The interval fills 1 to 1.5 s, and InsertCallback takes a time from the
    // start of the sequence, wherever it stands in the chain.
    s.AppendCallback(mark("begin"))
        .Append(FloatTween(1, 1).SetEase(Ease::Linear).OnComplete(mark("moved")))
        .Join(DelayedCall(0.5f, mark("joined")))
        .AppendInterval(0.5f)
        .AppendCallback(mark("after interval"))
        .InsertCallback(0.3f, mark("inserted"));
    s.OnComplete(mark("sequence done"));
    Run(3);
    // "begin" sits at time 0 but is logged at 0.1, the clock of the first frame. The last two
    // share 1.5 s, so their order matters: children run before the sequence's own completion.
    const std::vector<std::pair<std::string, double>> expected = {
        {"begin", 0.1}, {"inserted", 0.3}, {"joined", 0.5}, {"moved", 1.0}, {"after interval", 1.5}, {"sequence done", 1.5}};
    ASSERT_EQ(log.size(), expected.size());
    for (std::size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].first, expected[i].first);
        EXPECT_NEAR(log[i].second, expected[i].second, 1e-4) << log[i].first;
    }
    EXPECT_EQ(value, 1);
}

// A pulse: down to 0.9 and back, again and again; each loop starts from where it began.
TEST_F(TweenTest, SequenceLoopsRestartItsChildren) {
    auto* price = GameObject::Create("Price");
    int loops = 0;
    auto pulse = Sequence::Create();
    pulse.Append(DOScale(price->transform(), 0.9f, 0.5f)).Append(DOScale(price->transform(), 1.f, 0.5f));
    pulse.SetLoops(-1).OnStepComplete([&] { ++loops; });
    Step(12, 0.1f);  // 1.2 s: 0.2 s into the second loop's shrink
    EXPECT_EQ(loops, 1);
    // The shrink lasts 0.5 s, so 0.2 s is 0.4 of it. OutQuad gives 1 - 0.6² = 0.64 and the scale
    // is 1 - 0.064 = 0.936. Twenty more frames are two whole loops and end at the same point.
    EXPECT_NEAR(price->transform()->localScale().x, 1 - 0.1f * Easing::Evaluate(Ease::OutQuad, 0.4f), 1e-4);
    Step(20, 0.1f);
    EXPECT_EQ(loops, 3);
    pulse.Kill();
    Step(3, 0.1f);
    EXPECT_NEAR(price->transform()->localScale().x, 1 - 0.1f * Easing::Evaluate(Ease::OutQuad, 0.4f), 1e-4);

    // Yoyo plays the time line backwards every other loop; callbacks fire going forward only.
    auto* mover = GameObject::Create("Mover");
    int calls = 0;
    auto there = Sequence::Create();
    there.Append(DOMoveX(mover->transform(), 10, 1).SetEase(Ease::Linear)).AppendCallback([&] { ++calls; });
    there.SetLoops(2, LoopType::Yoyo);
    // 1.5 s is half way back, so x is 5. At 2.5 s both loops are over and x is back at its start.
    Step(15, 0.1f);
    EXPECT_NEAR(mover->transform()->position().x, 5, 1e-3);
    Step(10, 0.1f);
    EXPECT_NEAR(mover->transform()->position().x, 0, 1e-3);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(there.IsActive());
}

TEST_F(TweenTest, TimeScaleZeroStopsScaledTweensOnly) {
    float unscaled = 0;
    FloatTween(1, 1).SetEase(Ease::Linear);
    // SetUpdate(true) puts this tween on unscaled time, so it finishes during the 2 s in which the
    // scaled one stands still at 0.5.
    To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.f, 1).SetEase(Ease::Linear).SetUpdate(true);
    Run(0.5f);
    Time::SetTimeScale(0);
    Run(2);
    EXPECT_NEAR(value, 0.5f, 1e-4);
    EXPECT_EQ(unscaled, 1);
    Time::SetTimeScale(1);
    Run(0.6f);
    EXPECT_EQ(value, 1);
}

TEST_F(TweenTest, LoopsRestartAndYoyo) {
    float yoyo = 0;
    int steps = 0;
    FloatTween(1, 1).SetEase(Ease::Linear).SetLoops(2, LoopType::Restart);
    To([&] { return yoyo; }, [&](float v) { yoyo = v; }, 1.f, 1)
        .SetEase(Ease::Linear)
        .SetLoops(3, LoopType::Yoyo)
        .OnStepComplete([&] { ++steps; });
    // Both tweens are half way through their second loop: Restart climbs from 0 again, while Yoyo
    // descends from 1. At 1.8 s the yoyo is at 1 - 0.8 = 0.2.
    Run(1.5f);
    EXPECT_NEAR(value, 0.5f, 1e-4);
    EXPECT_NEAR(yoyo, 0.5f, 1e-4);  // on its way back
    Run(0.3f);
    EXPECT_NEAR(yoyo, 0.2f, 1e-4);
    Run(2);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(yoyo, 1);  // an odd number of yoyo loops ends at the end value
    EXPECT_EQ(steps, 3);
    auto forever = FloatTween(5, 1).SetLoops(-1).SetEase(Ease::Linear);
    // Ten loops and a half: 1 + 4 * 0.5 = 3. The start of 1 is what the finished tween above left
    // in value.
    Run(10.5f);
    EXPECT_TRUE(forever.IsActive());
    EXPECT_NEAR(value, 3, 1e-3);  // half way from 1 to 5
    forever.Kill(true);  // ends where the current loop ends
    EXPECT_EQ(value, 5);
    EXPECT_FALSE(forever.IsActive());
}

TEST_F(TweenTest, DelayRelativeAndInts) {
    auto* go = GameObject::Create("Toast");
    go->transform()->SetLocalPosition({0, 400, 0});
    int counter = 10;
    // SetRelative turns 200 into an offset from the start, so the end is 400 + 200 = 600.
    DOLocalMoveY(go->transform(), 200, 1).SetRelative().SetDelay(1).SetEase(Ease::Linear);
    To([&] { return counter; }, [&](int v) { counter = v; }, 20, 1).SetEase(Ease::Linear);
    Step(5, 0.1f);
    EXPECT_EQ(go->transform()->localPosition().y, 400);  // still waiting
    EXPECT_EQ(counter, 15);
    // The half frame brings the time to 0.55 s, where the counter's exact value is 10 + 5.5 =
    // 15.5.
    Step(1, 0.05f);
    EXPECT_EQ(counter, 16);  // 15.5 rounds up
    Step(1, 0.05f);
    Step(6, 0.1f);  // 1.2 s in: 0.2 s past the delay
    EXPECT_NEAR(go->transform()->localPosition().y, 440, 1e-3);
    Run(1);
    EXPECT_EQ(go->transform()->localPosition().y, 600);
    EXPECT_EQ(counter, 20);
}

TEST_F(TweenTest, KillWithOrWithoutCompletingByHandleIdOrTarget) {
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B");
    int completions = 0;
    auto ta = DOMoveX(a->transform(), 10, 1).OnComplete([&] { ++completions; });
    DOMoveX(b->transform(), 10, 1).SetId("fade").OnComplete([&] { ++completions; });
    DOScale(b->transform(), 2, 1).SetId("fade");
    float other = 0;
    // A bare To knows only its two lambdas; SetTarget is what lets IsTweening and DOKill find it
    // through a.
    To([&] { return other; }, [&](float v) { other = v; }, 1.f, 1).SetTarget(a);
    Run(0.5f);
    ta.Kill();  // stays where it is, no completion
    EXPECT_NEAR(a->transform()->position().x, 7.5f, 1e-3);
    // Two tweens carry the id, but only the move has a completion callback, so completions rises
    // to 1.
    EXPECT_EQ(TweenManager::Kill("fade", true), 2);  // jumps to the end
    EXPECT_EQ(b->transform()->position().x, 10);
    EXPECT_EQ(b->transform()->localScale().x, 2);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(TweenManager::IsTweening(a));
    // Only the tween of other is left to count, as ta was killed by its handle.
    EXPECT_EQ(DOKill(a), 1);
    EXPECT_FALSE(TweenManager::IsTweening(a));
    Run(1);
    EXPECT_NEAR(a->transform()->position().x, 7.5f, 1e-3);
    EXPECT_EQ(completions, 1);
    ta.Kill();  // harmless on a dead tween
}

TEST_F(TweenTest, TweenDiesWithItsObjectWithoutCallingIntoIt) {
    auto* go = GameObject::Create("Coin");
    bool called = false;
    auto t = DOMove(go->transform(), {5, 5, 5}, 1).OnComplete([&] { called = true; }).OnKill([&] { called = true; });
    auto s = Sequence::Create();
    s.Append(DOScale(go->transform(), 3, 1)).AppendCallback([&] { called = true; });
    float free = 0;
    // This tween has no target, so it must outlive the destroyed object and still reach 1.
    auto unbound = To([&] { return free; }, [&](float v) { free = v; }, 1.f, 1);
    s.SetTarget(go);
    Run(0.2f);
    Object::Destroy(go);
    Run(2);
    EXPECT_FALSE(called);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(free, 1);
    EXPECT_EQ(TweenManager::ActiveCount(), 0);

    // Asking for a tween on an object that is gone: one line, an inactive handle.
    logs.Clear();
    auto none = DOMove(nullptr, {1, 1, 1}, 1);
    EXPECT_FALSE(none.IsActive());
    // The setters can be chained on an inactive handle, and even Kill(true) does not run the
    // callback.
    none.SetEase(Ease::Linear).OnComplete([&] { called = true; }).Kill(true);
    EXPECT_FALSE(called);
    EXPECT_EQ(logs.Count("target is null or destroyed"), 1);
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweens) {
    Tween second;
    // The callback changes the set of tweens while the manager is working through it. KillAll ends
    // the tween to 2 just started, and the one to 3, started afterwards, must survive.
    auto first = FloatTween(1, 0.5f).OnComplete([&] {
        second = FloatTween(2, 0.5f).SetEase(Ease::Linear);
        TweenManager::KillAll();
        second = FloatTween(3, 0.5f).SetEase(Ease::Linear);
    });
    // The exception must end as one log line; if it escaped the update, the other tweens would
    // stop with it.
    DelayedCall(0.3f, [] { throw std::runtime_error("boom"); });
    Run(0.6f);
    EXPECT_TRUE(second.IsActive());
    EXPECT_EQ(logs.Count("boom"), 1);
    Run(0.6f);
    EXPECT_EQ(value, 3);
}

TEST_F(TweenTest, MemberTweensOfComponents) {
    struct Bar : Component {
        float fill = 0;
        Color tint = Color::White();
    };
    auto* bar = GameObject::Create("Bar")->AddComponent<Bar>();
    ToMember(bar, &Bar::fill, 1.f, 4.f).SetEase(Ease::Linear);
    ToMember(bar, &Bar::tint, Color{0, 0, 0, 0}, 1.f).SetEase(Ease::Linear);
    Step(5, 0.1f);
    // 0.5 s of 4 s gives 0.125. The tint's alpha falls from 1 to 0 in 1 s and is at 0.5.
    EXPECT_NEAR(bar->fill, 0.125f, 1e-4);
    EXPECT_NEAR(bar->tint.a, 0.5f, 1e-4);
    EXPECT_EQ(DOKill(bar), 2);
}

TEST_F(TweenTest, RotationTakesTheShortWay) {
    auto* cam = GameObject::Create("Camera");
    cam->transform()->SetEulerAngles({0, 350, 0});
    DORotate(cam->transform(), {0, 10, 0}, 1).SetEase(Ease::Linear);
    Run(0.5f);
    Vector3 e = cam->transform()->eulerAngles();
    // From 350 to 10 the short way crosses 0 at half time, while the long way would be at 180. The
    // angle may read as 359.99 or 0.01, so the distance to 0 is measured from both sides.
    float y = std::fmod(e.y + 360.f, 360.f);
    EXPECT_NEAR(std::min(y, 360 - y), 0, 0.05f);
    Run(0.6f);
    EXPECT_NEAR(cam->transform()->eulerAngles().y, 10, 0.05f);
}

}  // namespace
