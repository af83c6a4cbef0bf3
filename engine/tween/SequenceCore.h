#pragma once
// A sequence: child tweens and callbacks placed on one time line and driven together.
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace engine::tween::detail {

class SequenceCore : public TweenCore {
public:
    // Places a child at a time; the child stops running by itself.
    void Insert(float at, std::shared_ptr<TweenCore> child);
    void InsertCallback(float at, std::function<void()> fn);
    void Append(std::shared_ptr<TweenCore> child) { Insert(length_, std::move(child)); }
    // At the start of the last appended child.
    void Join(std::shared_ptr<TweenCore> child) { Insert(lastStart_, std::move(child)); }
    void AppendInterval(float seconds);
    void AppendCallback(std::function<void()> fn) { InsertCallback(length_, std::move(fn)); }
    void PrependInterval(float seconds);
    float length() const { return length_; }
    void Rewind() override;

protected:
    void Apply(float loopTime, int loopIndex) override;

private:
    struct Item {
        float at = 0;
        std::shared_ptr<TweenCore> tween;
        std::function<void()> callback;
    };
    void RenderTo(float time, bool forward);

    std::vector<Item> items_;  // ordered by start time, then insertion
    float length_ = 0;
    float lastStart_ = 0;
    float cursor_ = -1;  // sequence time rendered last in this loop; -1 before the start
    int loop_ = -1;
};

}  // namespace engine::tween::detail
