#pragma once
// Timed effects on a runner. A buff lives in its runner's BuffList and ticks once a frame
// after the runner's own logic.
#include "engine/core/Args.h"

class CharacterBaseController;

enum class BuffType { GainWeight = 0, LostWeight = 1, GraduallyShoot = 2 };

class BuffBase {
public:
    BuffBase(CharacterBaseController* owner, float duration, float interval, float changeNumber);
    virtual ~BuffBase() = default;

    CharacterBaseController* Owner;  // the runner; the buff lives in its list
    float OriginDuration;  // seconds; negative = endless
    float Interval;        // seconds between ticks
    float ChangeNumber;    // value change per tick
    float CurrentTime = 0;  // seconds since the last tick
    float CurrentDuration;  // seconds left
    ::BuffType BuffType = ::BuffType::GainWeight;
    bool IsLoop = false;    // endless
    bool CanRemove = false;  // expired; removed on the list's next update

    virtual void OnStart(const engine::Args& args) = 0;
    // The tick rule shared by every kind; Tick is the kind's own effect.
    virtual void OnUpdate(const engine::Args& args);
    virtual void OnEnd(const engine::Args& args) = 0;
    virtual void OnReset();
    ::BuffType GetBuffType() const { return BuffType; }

protected:
    virtual void Tick() = 0;
};

// Love or hate in normal levels, rope or popcorn in the body-weight levels.
class ChangeWeight : public BuffBase {
public:
    ChangeWeight(CharacterBaseController* owner, float duration, float interval, float changeNumber);
    int StartLoveIndex = 0;
    void OnStart(const engine::Args& args) override;
    void OnEnd(const engine::Args& args) override;

protected:
    void Tick() override;
};

// The endless love boost of the heaven/hell mode.
class LoveGrow : public BuffBase {
public:
    LoveGrow(CharacterBaseController* owner, float duration, float interval, float changeNumber);
    void OnStart(const engine::Args& args) override;
    void OnEnd(const engine::Args& args) override {}

protected:
    void Tick() override;
};

// Automatic throwing.
class ShootBuff : public BuffBase {
public:
    ShootBuff(CharacterBaseController* owner, float duration, float interval);
    void OnStart(const engine::Args& args) override;
    void OnEnd(const engine::Args& args) override;

protected:
    void Tick() override;
};
