/*
 * Watches mouse presses for a set sequence of screen spots and toggles a flag once the whole
 * sequence has been hit. CreateRuntimeCommand builds the object and hands it the sequence and
 * callback, and Start fixes the tap radius. Update then tests one press at a time against the spot
 * currentInx points to, with AnchorOf giving its pixel position. The flip comes in the Update
 * after the last hit, where callbacks run before OnStateFlipped.
 */
#include "base/RuntimeDebug.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Screen.h"

namespace {
const char* PositionName(CommandPosEnum p) {
    switch (p) {
        case CommandPosEnum::LeftTop: return "LeftTop";
        case CommandPosEnum::Top: return "Top";
        case CommandPosEnum::RightTop: return "RightTop";
        case CommandPosEnum::Right: return "Right";
        case CommandPosEnum::RightBottom: return "RightBottom";
        case CommandPosEnum::Bottom: return "Bottom";
        case CommandPosEnum::LeftBottom: return "LeftBottom";
        case CommandPosEnum::Left: return "Left";
    }
    return "";
}
}  // namespace

RuntimeDebug* RuntimeDebug::CreateRuntimeCommand(const std::string& name, const std::vector<CommandPosEnum>& positions,
                                                 std::function<void(bool)> callback) {
    engine::GameObject* go = engine::GameObject::Create(name);
    auto* debug = go->AddComponent<RuntimeDebug>();
    debug->CommandPositions = positions;
    debug->SetOnEnableStateChangedCallback(std::move(callback));
    return debug;
}

void RuntimeDebug::SetOnEnableStateChangedCallback(std::function<void(bool)> callback) {
    // Calling an empty std::function throws std::bad_function_call, so an empty callback is never
    // added to the event.
    if (callback) OnEnableStateChanged.Add(std::move(callback));
}

void RuntimeDebug::Start() { Begin(); }

void RuntimeDebug::Begin() {
    engine::GameObject::DontDestroyOnLoad(gameObject());
    // Measured once and cut to whole pixels: a ratio of 0.2 on a 1080 wide screen gives 216. A
    // later change of areaRatio has no effect until Begin runs again.
    areaInPixel = static_cast<int>(areaRatio * engine::Screen::width());
}

void RuntimeDebug::OnStateFlipped() {
    engine::Debug::LogWarning("Succeed: " + gameObject()->name() + "enabled " + (IsSomethingEnabled ? "True" : "False"));
}

bool RuntimeDebug::AnchorOf(CommandPosEnum position, engine::Vector2& anchor) {
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    switch (position) {
        case CommandPosEnum::LeftTop: anchor = {0, h}; return true;
        case CommandPosEnum::Top: anchor = {w / 2, h}; return true;
        case CommandPosEnum::RightTop: anchor = {w, h}; return true;
        case CommandPosEnum::Right: anchor = {w, h / 2}; return true;
        case CommandPosEnum::RightBottom: anchor = {w, 0}; return true;
        case CommandPosEnum::Bottom: anchor = {w / 2, 0}; return true;
        case CommandPosEnum::LeftBottom: anchor = {0, 0}; return true;
        case CommandPosEnum::Left: anchor = {0, h / 2}; return true;
    }
    return false;
}

void RuntimeDebug::Update() {
    if (CommandPositions.empty()) return;
    const int length = static_cast<int>(CommandPositions.size());
    // The last hit leaves currentInx equal to length. Resetting it here, before the lookup below,
    // keeps that index in range when a press arrives in the same frame.
    if (currentInx >= length) {
        currentInx = 0;
        IsSomethingEnabled = !IsSomethingEnabled;
        OnEnableStateChanged.Invoke(IsSomethingEnabled);
        OnStateFlipped();
    }
    if (!engine::Input::GetMouseButtonDown(0)) return;
    const engine::Vector3 tap = engine::Input::mousePosition();
    const CommandPosEnum wanted = CommandPositions[static_cast<std::size_t>(currentInx)];
    engine::Vector2 anchor;
    // The edge of the circle counts as a hit. On a 1080 x 1920 screen RightTop is (1080, 1920), so
    // a press at (1000, 1800) is about 144 pixels away and passes a radius of 216.
    if (AnchorOf(wanted, anchor) && glm::length(engine::Vector2(tap.x, tap.y) - anchor) <= static_cast<float>(areaInPixel)) {
        engine::Debug::Log("Passed: " + gameObject()->name() + "     " + PositionName(wanted) + "    <----" + std::to_string(currentInx));
        ++currentInx;
    } else {
        // The missed press is not tried again as the first spot.
        currentInx = 0;
    }
}

// Just the configured members are registered; index, flag, radius and event are run-time state.
ENGINE_REGISTER_COMPONENT(RuntimeDebug, engine::Component) {
    t.Field("areaRatio", &RuntimeDebug::areaRatio).Field("CommandPositions", &RuntimeDebug::CommandPositions);
}
