#pragma once
// A handle to a sequence: tweens and callbacks on one time line.
//   auto s = Sequence::Create();
//   s.Append(DOLocalMoveY(t, 734, 0.3f)).AppendInterval(1).AppendCallback([] { ... });
// Tweens given to a sequence stop running by themselves; their own delay counts inside the
// sequence. Loops, ease-free timing and the callbacks of the sequence itself come from Tween.
#include <functional>

#include "engine/tween/Tween.h"

namespace engine::tween {

namespace detail {
class SequenceCore;
}

class Sequence : public Tween {
public:
    Sequence() = default;
    static Sequence Create();

    Sequence& Append(const Tween& t);
    Sequence& Join(const Tween& t);
    Sequence& Insert(float atSeconds, const Tween& t);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atSeconds, std::function<void()> fn);

private:
    detail::SequenceCore* seq() const;
};

}  // namespace engine::tween
