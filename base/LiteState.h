#pragma once
// One named state of a LiteSM: entry, update and exit callbacks, the time spent in it and
// the updates since entry.
#include <functional>
#include <string>

class LiteSM;

class LiteState {
public:
    using Callback = std::function<void(LiteState&)>;

    virtual ~LiteState() = default;

    std::string Name = "None";
    std::string LastState = "None";  // the state left on entry
    float TickTime = 0;               // seconds since entry
    int LoopTimes = 0;                // updates since entry
    LiteSM* Performer = nullptr;      // the owning machine, set by LiteSM::Add
    Callback OnUpdate;
    Callback OnEnter;
    Callback OnExit;

    virtual void OnNotifyUpdate() {
        ++LoopTimes;
        if (OnUpdate) OnUpdate(*this);
    }
    virtual void OnNotifyEnter() {
        LoopTimes = 0;
        if (OnEnter) OnEnter(*this);
    }
    virtual void OnNotifyExit() {
        if (OnExit) OnExit(*this);
    }
};
