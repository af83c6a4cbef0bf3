#pragma once
// One frame system over the live components of one type: the way animators, clips,
// timelines and the like take part in the frame. A component joins when it is enabled on
// an active object and leaves when it is disabled or destroyed, both in constant time;
// each frame, at its slot in the FrameOrder table, the system ticks every member that was
// live when the pass began, in the order they joined. Members that leave during the pass
// are skipped; members that join during it are ticked from the next pass on.
// Main thread only. Instances live for the process (function-local statics).
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/anim/FrameHook.h"
#include "engine/core/FramePhase.h"

namespace engine {

template <class T>
class ComponentSystem {
public:
    // tick is a plain function (a lambda without captures): it is called once per member.
    ComponentSystem(FrameSlot slot, void (*tick)(T&)) : tick_(tick), hook_(slot, [this] { Run(); }) {}
    ComponentSystem(const ComponentSystem&) = delete;
    ComponentSystem& operator=(const ComponentSystem&) = delete;

    void Add(T* c) {
        if (!c || slots_.count(c)) return;
        if (hook_.Ensure()) Clear();  // a shutdown dropped the system and every member
        slots_.emplace(c, items_.size());
        items_.push_back(c);
    }
    void Remove(const T* c) {
        auto it = slots_.find(c);
        if (it == slots_.end()) return;
        items_[it->second] = nullptr;
        slots_.erase(it);
        if (!running_ && ++holes_ > items_.size() / 2) Compact();
        else if (running_) ++holes_;
    }
    bool Contains(const T* c) const { return slots_.count(c) != 0; }
    std::size_t size() const { return slots_.size(); }
    // The members in join order; null slots are members that left.
    const std::vector<T*>& members() const { return items_; }

    void Run() {
        running_ = true;
        const std::size_t count = items_.size();
        for (std::size_t i = 0; i < count; ++i) {
            // A pass over many members waits on memory more than it computes, and members
            // lie anywhere: one further on is asked for while this one ticks, and what a
            // nearer one points to (T::PrefetchTickData, if it has one) now that it is here.
            if (i + 2 * kAhead < count) Prefetch(items_[i + 2 * kAhead]);
            if constexpr (requires(const T& t) { t.PrefetchTickData(); }) {
                if (i + kAhead < count && items_[i + kAhead]) items_[i + kAhead]->PrefetchTickData();
            }
            T* c = items_[i];
            if (c) tick_(*c);
        }
        running_ = false;
        if (holes_ > 0) Compact();
    }

private:
    static constexpr std::size_t kAhead = 4;
    static void Prefetch(const T* c) {
        if (!c) return;
        const char* p = reinterpret_cast<const char*>(c);
        for (std::size_t offset = 0; offset < sizeof(T); offset += 64) __builtin_prefetch(p + offset);
    }
    void Clear() {
        items_.clear();
        slots_.clear();
        holes_ = 0;
    }
    void Compact() {
        std::size_t out = 0;
        for (T* c : items_) {
            if (!c) continue;
            slots_[c] = out;
            items_[out++] = c;
        }
        items_.resize(out);
        holes_ = 0;
    }

    void (*tick_)(T&);
    FrameHook hook_;
    std::vector<T*> items_;
    std::unordered_map<const T*, std::size_t> slots_;
    std::size_t holes_ = 0;
    bool running_ = false;
};

}  // namespace engine
