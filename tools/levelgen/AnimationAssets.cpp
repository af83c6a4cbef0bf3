#include "tools/levelgen/AnimationAssets.h"

#include <string>
#include <vector>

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
// "Action_<k+1>", reached by the trigger "To<k+1>"; the fifth is the ordinary walk.
Json RunnerController() {
    Controller c;
    c.State("Idle", 1, true);
    for (int i = 1; i <= 12; ++i) c.State("Action_" + std::to_string(i), 0.8, true);
    for (const char* s : {"Walk", "Fly", "JumpRope", "Fat", "HateBuff", "LoveBuff", "Throw", "AngelEvilWalk", "AngelEvilWin",
                          "Win", "winIdle", "Fail"}) {
        const std::string name = s;
        c.State(name, name == "Throw" ? 0.4 : 1.0, name != "Throw" && name != "Win");
    }
    // The closing poses of a won love level walk the couple on through the extend run.
    for (int n = 1; n <= 6; ++n) c.State("Result_" + std::to_string(n), 4, false, asset::ExtendWalkClip);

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
    // The couple walks on from the extend start, through the gates, until a glass mark
    // stops it (the pose that follows keeps the model where it stood).
    out.Write(asset::ExtendWalkClip,
              KeyframeClip(4, "once", Json::array({Curve("", "localPosition", Json::array({Key(0, V(0, 0, 0)), Key(4, V(0, 0, 30))}))})));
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
