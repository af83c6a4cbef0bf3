#include "tools/levelgen/AnimationAssets.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "tools/levelgen/ContentNames.h"
#include "tools/levelgen/RunnerTemplates.h"

namespace levelgen {

namespace {

struct Controller {
    Json parameters = Json::array();
    Json states = Json::array();
    Json transitions = Json::array();
    std::string defaultState;

    void Trigger(const std::string& name) { parameters.push_back(Json{{"name", name}, {"type", "Trigger"}}); }
    void State(const std::string& name, double length, bool loop, const std::string& clip = "") {
        if (defaultState.empty()) defaultState = name;
        Json s{{"name", name}, {"length", length}, {"loop", loop}};
        if (!clip.empty()) s["clip"] = clip;
        states.push_back(std::move(s));
    }
    // From any state, on the trigger; a running state is not restarted by its own trigger.
    void OnTrigger(const std::string& trigger, const std::string& to) {
        transitions.push_back(Json{{"from", "Any"},
                                   {"to", to},
                                   {"canTransitionToSelf", false},
                                   {"conditions", Json::array({Json{{"parameter", trigger}, {"mode", "If"}}})}});
    }
    void TriggerTo(const std::string& trigger, const std::string& to) {
        Trigger(trigger);
        OnTrigger(trigger, to);
    }
    void AfterPlay(const std::string& from, const std::string& to) {
        transitions.push_back(Json{{"from", from}, {"to", to}, {"hasExitTime", true}, {"exitTime", 1}});
    }
    Json Take() {
        Json layer{{"name", "Base Layer"}, {"defaultState", defaultState}, {"states", states}, {"transitions", transitions}};
        return Json{{"parameters", parameters}, {"layers", Json::array({layer})}};
    }
};

// Both runners, in love and in body-weight levels. Love index k (0..11) walks in the pose
// "Action_<k+1>", reached by the trigger "To<k+1>"; the fifth is the ordinary walk. Every
// state names the clip that moves the couple's limbs while it plays, so no state leaves
// them in the last one's pose.
Json RunnerController() {
    Controller c;
    c.State("Idle", clip::Idle.length, true, clip::Idle.path);
    for (int i = 1; i <= 12; ++i) c.State("Action_" + std::to_string(i), kStride, true, WalkClipPath(i));
    const std::vector<std::tuple<const char*, const RunnerClip&, bool>> states = {
        {"Walk", clip::Walk, true},          {"Fly", clip::Fly, true},           {"JumpRope", clip::JumpRope, true},
        {"Fat", clip::Fat, true},            {"HateBuff", clip::Ride, true},      {"LoveBuff", clip::Ride, true},
        {"Throw", clip::Throw, false},       {"AngelEvilWalk", clip::Walk, true}, {"AngelEvilWin", clip::WinIdle, true},
        {"Win", clip::Win, false},           {"winIdle", clip::WinIdle, true},    {"Fail", clip::Fail, true},
    };
    for (const auto& [name, played, loop] : states) c.State(name, played.length, loop, played.path);
    // The closing poses of a won love level walk the couple on through the extend run.
    for (int n = 1; n <= 6; ++n) c.State("Result_" + std::to_string(n), clip::ExtendWalk.length, false, clip::ExtendWalk.path);

    for (int i = 1; i <= 12; ++i) c.TriggerTo("To" + std::to_string(i), "Action_" + std::to_string(i));
    const std::vector<std::pair<const char*, const char*>> triggers = {
        {"ToIdle", "Idle"},           {"ToWalk", "Walk"},          {"RestoreWalk", "Walk"},
        {"Fly", "Fly"},               {"ToJumpRope", "JumpRope"},  {"ChangeFat", "Fat"},
        {"ToHateBuff", "HateBuff"},   {"ToLoveBuff", "LoveBuff"},  {"PlayerThrow", "Throw"},
        {"NpcThrow", "Throw"},        {"ToAngelEvilWalk", "AngelEvilWalk"}, {"ToAngelEvilWin", "AngelEvilWin"},
        {"ToWin", "Win"},             {"ToFail", "Fail"},
    };
    for (const auto& [trigger, state] : triggers) c.TriggerTo(trigger, state);
    for (int n = 1; n <= 6; ++n) c.TriggerTo("ToResult" + std::to_string(n), "Result_" + std::to_string(n));
    c.AfterPlay("Throw", "Walk");
    c.AfterPlay("Win", "winIdle");
    return c.Take();
}

// A resting state and an active one; each trigger leads to the state paired with it.
Json TwoStateController(const std::string& rest, const std::string& active, double length, bool loop, const std::string& clip,
                        const std::vector<std::pair<std::string, std::string>>& triggers) {
    Controller c;
    c.State(rest, 1, true);
    c.State(active, length, loop, clip);
    for (const auto& [trigger, state] : triggers) c.TriggerTo(trigger, state);
    return c.Take();
}

Json PetController() { return TwoStateController("Idle", "Walk", 0.6, true, "", {{"ToWalk", "Walk"}, {"ToIdle", "Idle"}}); }

// The skipping rope of body-weight levels.
Json RopeController() {
    return TwoStateController("Rest", "Jump", 0.5, true, asset::RopeClip, {{"ToJump", "Jump"}, {"Restore", "Rest"}});
}

// Doors and poles a runner breaks through; the level plays "Broken" by name.
Json BrokenController() { return TwoStateController("Stand", "Broken", 0.6, false, asset::BrokenClip, {}); }

// The aircraft's gift box.
Json GiftBoxController() { return TwoStateController("Closed", "Open", 0.5, false, asset::BoxOpenClip, {{"Open", "Open"}}); }

Json Key(double time, Json value) { return Json{{"time", time}, {"value", std::move(value)}}; }

Json Curve(const std::string& path, const std::string& property, Json keys) {
    return Json{{"path", path}, {"property", property}, {"keys", std::move(keys)}};
}

Json KeyframeClip(double length, const std::string& wrap, Json curves) {
    return Json{{"length", length}, {"wrapMode", wrap}, {"curves", std::move(curves)}};
}

Json V(double x, double y, double z) { return Json::array({x, y, z}); }

// Euler degrees of each limb joint at a time of a clip. A joint at rest hangs straight
// down; a negative x swings it forward (+z), a z away from the body raises it sideways.
using Pose = std::function<Vec3(Limb, double t)>;

bool IsLeft(Limb l) { return l == Limb::BoyLegL || l == Limb::BoyArmL || l == Limb::GirlLegL || l == Limb::GirlArmL; }
bool IsLeg(Limb l) { return l == Limb::BoyLegL || l == Limb::BoyLegR || l == Limb::GirlLegL || l == Limb::GirlLegR; }
// Sideways angle that lifts an arm away from the body by deg.
double Out(Limb l, double deg) { return IsLeft(l) ? -deg : deg; }

constexpr double kPi = 3.14159265358979323846;

// The couple walks in step: a leg swings against the arm on its side.
Pose Walking(double legSwing, double armSwing, double period, double armOut = 5) {
    return [=](Limb l, double t) {
        const double s = std::sin(2 * kPi * t / period) * (IsLeft(l) ? 1 : -1);
        if (IsLeg(l)) return Vec3{legSwing * s, 0, 0};
        return Vec3{-armSwing * s, 0, Out(l, armOut)};
    };
}

// One curve per limb, sampled every tenth of a second (and at the end), plus any others.
Json LimbClip(double length, const std::string& wrap, const Pose& pose, Json curves = Json::array()) {
    const int steps = std::max(1, static_cast<int>(std::lround(length / 0.1)));
    for (Limb l : kLimbs) {
        Json keys = Json::array();
        for (int i = 0; i <= steps; ++i) {
            const double t = length * i / steps;
            const Vec3 a = pose(l, t);
            keys.push_back(Key(std::round(t * 1000) / 1000, V(std::round(a.x * 10) / 10, std::round(a.y * 10) / 10,
                                                              std::round(a.z * 10) / 10)));
        }
        curves.push_back(Curve(LimbPath(l), "localRotation", std::move(keys)));
    }
    return KeyframeClip(length, wrap, std::move(curves));
}

// The limb clips of the runner's states.
void WriteRunnerClips(ContentWriter& out) {
    for (int k = 1; k <= 12; ++k) {
        // Low love drags its feet, high love strides and swings its arms.
        out.Write(WalkClipPath(k), LimbClip(kStride, "loop", Walking(10 + 2.5 * k, 6 + 2.5 * k, kStride)));
    }
    out.Write(clip::Walk.path, LimbClip(clip::Walk.length, "loop", Walking(22, 18, kStride)));
    // Standing, the arms sway a little as the couple breathes.
    out.Write(clip::Idle.path, LimbClip(clip::Idle.length, "loop", [](Limb l, double t) {
        const double s = std::sin(2 * kPi * t / clip::Idle.length);
        return IsLeg(l) ? Vec3{} : Vec3{-4 * s, 0, Out(l, 6 + 4 * s)};
    }));
    // Heavy steps, arms held off the body.
    out.Write(clip::Fat.path, LimbClip(clip::Fat.length, "loop", Walking(14, 8, clip::Fat.length, 30)));
    // Lifted by the wind: legs trail, arms flap.
    out.Write(clip::Fly.path, LimbClip(clip::Fly.length, "loop", [](Limb l, double t) {
        if (IsLeg(l)) return Vec3{25 + 5 * std::sin(2 * kPi * t / clip::Fly.length) * (IsLeft(l) ? 1 : -1), 0, 0};
        return Vec3{0, 0, Out(l, 75 + 15 * std::sin(4 * kPi * t / clip::Fly.length))};
    }));
    // The hands turn the rope; the feet hop over it in time with the rope's own clip.
    out.Write(clip::JumpRope.path, LimbClip(clip::JumpRope.length, "loop", [](Limb l, double t) {
        const double s = std::sin(2 * kPi * t / clip::JumpRope.length);
        if (IsLeg(l)) return Vec3{-8 * std::max(0.0, s), 0, 0};
        return Vec3{-30 + 25 * s, 0, Out(l, 35)};
    }));
    // Seated in the car or on the bike: legs forward, hands on the wheel or bars.
    out.Write(clip::Ride.path, LimbClip(clip::Ride.length, "loop", [](Limb l, double t) {
        const double bob = 3 * std::sin(2 * kPi * t / clip::Ride.length);
        return IsLeg(l) ? Vec3{-75, 0, 0} : Vec3{-45 + bob, 0, Out(l, 10)};
    }));
    // The girl throws from her left hand (the bag leaves there) while both walk on.
    out.Write(clip::Throw.path, LimbClip(clip::Throw.length, "once", [](Limb l, double t) {
        if (l != Limb::GirlArmL) return Walking(22, 18, kStride)(l, t);
        const double u = t / clip::Throw.length;
        const double x = u < 0.3 ? 60 * u / 0.3 : u < 0.6 ? 60 - 200 * (u - 0.3) / 0.3 : -140 + 140 * (u - 0.6) / 0.4;
        return Vec3{x, 0, Out(l, 10)};
    }));
    // Arms go up, then wave overhead.
    out.Write(clip::Win.path, LimbClip(clip::Win.length, "once", [](Limb l, double t) {
        const double u = std::min(1.0, t / 0.4);
        return IsLeg(l) ? Vec3{} : Vec3{-165 * u, 0, Out(l, 15 * u)};
    }));
    out.Write(clip::WinIdle.path, LimbClip(clip::WinIdle.length, "loop", [](Limb l, double t) {
        return IsLeg(l) ? Vec3{} : Vec3{-165, 0, Out(l, 15 + 12 * std::sin(2 * kPi * t / clip::WinIdle.length))};
    }));
    // Shoulders drop, arms hang a little behind.
    out.Write(clip::Fail.path, LimbClip(clip::Fail.length, "loop", [](Limb l, double t) {
        return IsLeg(l) ? Vec3{} : Vec3{10 + 3 * std::sin(2 * kPi * t / clip::Fail.length), 0, Out(l, 2)};
    }));
    // The couple walks on from the extend start, through the gates, until a glass mark
    // stops it (the pose that follows keeps the model where it stood); the boy holds out
    // the prop in his right hand, the girl her glass.
    out.Write(clip::ExtendWalk.path,
              LimbClip(clip::ExtendWalk.length, "once",
                       [](Limb l, double t) {
                           if (l == Limb::BoyArmR) return Vec3{-50, 0, 5};
                           if (l == Limb::GirlArmR) return Vec3{-35, 0, 5};
                           return Walking(26, 20, kStride)(l, t);
                       },
                       Json::array({Curve("", "localPosition",
                                          Json::array({Key(0, V(0, 0, 0)), Key(clip::ExtendWalk.length, V(0, 0, 30))}))})));
}

Json Clip(double start, double duration, const std::string& type, Json fields) {
    return Json{{"start", start}, {"duration", duration}, {"type", type}, {"fields", std::move(fields)}};
}

// A timeline with one track per behaviour; clips of types the game does not register yet
// are left out.
Json Timeline(double duration, const std::vector<std::pair<std::string, Json>>& clips) {
    Json tracks = Json::array();
    for (const auto& [track, clip] : clips) {
        if (!GameTypeAvailable(clip["type"].get<std::string>())) continue;
        tracks.push_back(Json{{"name", track}, {"clips", Json::array({clip})}});
    }
    return Json{{"duration", duration}, {"tracks", tracks}};
}

// The closing scene at the finish: the runners pose, the onlookers stop turning, then the
// result window opens.
Json ResultTimeline(bool victory) {
    return Timeline(3.0, {
                             {"PlayerPose", Clip(0.0, 0.5, "SetAniTriggerAsset",
                                                 Json{{"IsPlayer", true}, {"TriggerName", victory ? "ToWin" : "ToFail"}})},
                             {"NpcPose", Clip(0.0, 0.5, "SetAniTriggerAsset",
                                              Json{{"IsPlayer", false}, {"TriggerName", victory ? "ToFail" : "ToWin"}})},
                             {"Onlookers", Clip(0.3, 0.5, "OverLookAtAsset", Json::object())},
                             {"Result", Clip(2.5, 0.5, "PlayWinAsset", Json{{"Result", victory ? "Victory" : "Failed"}})},
                         });
}

// Played on the player's runner when the extend run ends at a glass mark.
Json ExtendTimeline() {
    return Timeline(2.0, {{"Onlookers", Clip(0.0, 0.5, "OverLookAtAsset", Json::object())}});
}

}  // namespace

void WriteAnimationAssets(ContentWriter& out) {
    out.Write(asset::RunnerController, RunnerController());
    out.Write(asset::PetController, PetController());
    out.Write(asset::RopeController, RopeController());
    out.Write(asset::BrokenController, BrokenController());
    out.Write(asset::GiftBoxController, GiftBoxController());
    // Items gears create spin about their model.
    out.Write(asset::ItemSpinClip,
              KeyframeClip(1.5, "loop", Json::array({Curve("Model", "localRotation", Json::array({Key(0, V(0, 0, 0)), Key(1.5, V(0, 360, 0))}))})));
    // The level camera rises and pulls back at the extend start to show the whole run.
    out.Write(asset::ExtendCameraClip,
              KeyframeClip(1.5, "once",
                           Json::array({Curve("", "localPosition", Json::array({Key(0, V(0, 5.5, -7.5)), Key(1.5, V(0, 11, 0))})),
                                        Curve("", "localRotation", Json::array({Key(0, V(24, 0, 0)), Key(1.5, V(35, 0, 0))}))})));
    WriteRunnerClips(out);
    out.Write(asset::BrokenClip,
              KeyframeClip(0.6, "once", Json::array({Curve("", "localRotation", Json::array({Key(0, V(0, 0, 0)), Key(0.6, V(-85, 0, 0))}))})));
    out.Write(asset::RopeClip,
              KeyframeClip(0.5, "loop", Json::array({Curve("Cord", "localRotation", Json::array({Key(0, V(0, 0, 90)), Key(0.5, V(360, 0, 90))}))})));
    out.Write(asset::BoxOpenClip,
              KeyframeClip(0.5, "once", Json::array({Curve("Crate", "localScale", Json::array({Key(0, V(0.8, 0.8, 0.8)), Key(0.5, V(0, 0, 0))}))})));
    out.Write(asset::VictoryTimeline, ResultTimeline(true));
    out.Write(asset::FailedTimeline, ResultTimeline(false));
    out.Write(asset::ExtendTimeline, ExtendTimeline());
}

}  // namespace levelgen
