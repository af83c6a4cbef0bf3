/*
 * Keeps children and callbacks in one list sorted by start time and plays them from a single play
 * head. The insert methods grow the length as items arrive; Apply turns loop time and loop index
 * into a position, and RenderTo moves the play head there, firing callbacks and rendering children
 * on the way.
 */
#include "engine/tween/SequenceCore.h"

#include <algorithm>

namespace engine::tween::detail {

void SequenceCore::Insert(float at, std::shared_ptr<TweenCore> child) {
    if (!child || child->killed) return;
    if (at < 0) at = 0;
    child->nested = true;
    child->paused = false;
    Item item;
    item.at = at;
    item.tween = child;
    // upper_bound puts an item after those with the same start, so ties play in the order they
    // were added.
    auto pos = std::upper_bound(items_.begin(), items_.end(), at, [](float t, const Item& i) { return t < i.at; });
    items_.insert(pos, std::move(item));
    lastStart_ = at;
    length_ = std::max(length_, at + child->FullLength());
    duration = length_;
}

void SequenceCore::InsertCallback(float at, std::function<void()> fn) {
    if (at < 0) at = 0;
    Item item;
    item.at = at;
    item.callback = std::move(fn);
    auto pos = std::upper_bound(items_.begin(), items_.end(), at, [](float t, const Item& i) { return t < i.at; });
    items_.insert(pos, std::move(item));
    length_ = std::max(length_, at);
    duration = length_;
}

void SequenceCore::AppendInterval(float seconds) {
    if (seconds > 0) length_ += seconds;
    duration = length_;
}

void SequenceCore::PrependInterval(float seconds) {
    if (seconds <= 0) return;
    // Every start moves equally, so the list stays sorted.
    for (Item& i : items_) i.at += seconds;
    length_ += seconds;
    lastStart_ += seconds;
    duration = length_;
}

void SequenceCore::Rewind() {
    TweenCore::Rewind();
    // Below zero, so that a callback at 0 still passes the from < item.at test.
    cursor_ = -1;
    loop_ = -1;
    for (Item& i : items_) {
        if (i.tween) i.tween->Rewind();
    }
}

void SequenceCore::RenderTo(float time, bool forward) {
    const float from = cursor_;
    const std::size_t n = items_.size();
    // Forward: in time order, children not reached yet wait. Backward (yoyo): in reverse,
    // each child whose span the play head crossed goes back.
    for (std::size_t step = 0; step < n; ++step) {
        if (killed || !TargetAlive()) return;
        const std::size_t k = forward ? step : n - 1 - step;
        if (k >= items_.size()) break;
        // Copy: a callback may add to the sequence.
        Item item = items_[k];
        if (item.callback) {
            // The half-open span fires a callback once per forward pass: a step from 1 to 2 fires
            // one at 2, the next step does not.
            if (forward && from < item.at && item.at <= time) Call(item.callback, "sequence");
            continue;
        }
        TweenCore* child = item.tween.get();
        if (!child || child->killed) continue;
        if (!child->TargetAlive()) {
            child->killed = true;
            continue;
        }
        const float end = item.at + child->FullLength();
        if (forward) {
            // A child whose end was overshot is still rendered, at its full length, until it is
            // complete.
            if (item.at > time || child->complete) continue;
        } else if (item.at > from || end < time) {
            continue;
        }
        child->Render(std::clamp(time - item.at, 0.f, child->FullLength()));
    }
    cursor_ = time;
}

// Odd yoyo loops run backward: with length 3, loop time 0.5 becomes position 2.5.
void SequenceCore::Apply(float loopTime, int loopIndex) {
    const bool backward = loopType == LoopType::Yoyo && (loopIndex % 2) == 1;
    if (loopIndex != loop_) {
        if (loop_ >= 0) {
            // Without this, RenderTo would skip finished children in the next forward loop.
            for (Item& i : items_) {
                if (i.tween && !i.tween->killed) i.tween->complete = false;
            }
            cursor_ = backward ? length_ : -1;
            if (!backward) {
                for (Item& i : items_) {
                    if (i.tween && !i.tween->killed && loopType == LoopType::Restart) i.tween->Rewind();
                }
            }
        }
        loop_ = loopIndex;
    }
    const float time = backward ? length_ - loopTime : loopTime;
    RenderTo(time, !backward);
}

}  // namespace engine::tween::detail
