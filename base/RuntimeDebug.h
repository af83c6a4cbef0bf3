#pragma once
// A hidden debug switch: tapping the screen spots of its sequence in order (corners and
// edge midpoints) flips IsSomethingEnabled; a wrong tap starts the sequence again. The
// object survives scene loads.
#include <functional>
#include <string>
#include <vector>

#include "base/CommandPosEnum.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

class RuntimeDebug : public engine::Component {
public:
    float areaRatio = 0.2f;  // tap radius as a fraction of the screen width
    std::vector<CommandPosEnum> CommandPositions;
    engine::Event<bool> OnEnableStateChanged;
    int areaInPixel = 0;
    int currentInx = 0;
    bool IsSomethingEnabled = false;

    // A new object of that name carrying the switch with the sequence and the callback.
    static RuntimeDebug* CreateRuntimeCommand(const std::string& name, const std::vector<CommandPosEnum>& positions,
                                              std::function<void(bool)> callback);
    void SetOnEnableStateChangedCallback(std::function<void(bool)> callback);

    void Start() override;
    void Update() override;

    // The spot's anchor in screen pixels (origin bottom left); false outside the enumeration.
    static bool AnchorOf(CommandPosEnum position, engine::Vector2& anchor);

protected:
    // Makes the object survive scene loads and sizes the tap radius from the screen width.
    void Begin();
    // Called once the state has flipped and the callbacks have run: says so in the log.
    virtual void OnStateFlipped();
};
