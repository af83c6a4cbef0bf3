/*
 * Builds a time line through a handle: Create makes the shared core and hands it to the tween
 * manager, and each builder call passes through seq() and, for tweens, Usable before reaching that
 * core. A call that fails either check changes nothing and still returns the handle, so chains go
 * on. All building has to happen before the sequence starts.
 */
#include "engine/tween/Sequence.h"

#include "engine/core/Log.h"
#include "engine/tween/SequenceCore.h"
#include "engine/tween/TweenManager.h"

namespace engine::tween {

Sequence Sequence::Create() {
    Sequence s;
    auto core = std::make_shared<detail::SequenceCore>();
    // Linear keeps the shared time line even; Unset would mean OutQuad.
    core->ease = Ease::Linear;
    s.core_ = core;
    TweenManager::Add(core);
    return s;
}

// The cast relies on Create having made the core; a default-made handle has none and gives null.
detail::SequenceCore* Sequence::seq() const {
    auto* s = static_cast<detail::SequenceCore*>(core_.get());
    if (!s || s->killed) return nullptr;
    if (s->started) {
        Debug::LogWarning("Tween: a sequence cannot change after it started");
        return nullptr;
    }
    return s;
}

namespace {
// Refusing nested tweens keeps each in one sequence at most.
bool Usable(const Tween& t, const detail::TweenCore* seq) {
    const auto& c = t.core();
    if (!c || c->killed || c->nested || c.get() == seq) return false;
    if (c->started) {
        Debug::LogWarning("Tween: a tween that already started cannot join a sequence");
        return false;
    }
    return true;
}
}  // namespace

Sequence& Sequence::Append(const Tween& t) {
    if (auto* s = seq(); s && Usable(t, s)) s->Append(t.core());
    return *this;
}

Sequence& Sequence::Join(const Tween& t) {
    if (auto* s = seq(); s && Usable(t, s)) s->Join(t.core());
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& t) {
    if (auto* s = seq(); s && Usable(t, s)) s->Insert(atSeconds, t.core());
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto* s = seq()) s->AppendInterval(seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (auto* s = seq()) s->PrependInterval(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (auto* s = seq()) s->AppendCallback(std::move(fn));
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
    if (auto* s = seq()) s->InsertCallback(atSeconds, std::move(fn));
    return *this;
}

}  // namespace engine::tween
