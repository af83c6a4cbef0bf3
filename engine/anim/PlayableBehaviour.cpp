/*
 * Keeps the table from clip type name to behaviour factory.
 */
#include "engine/anim/PlayableBehaviour.h"

#include <deque>

namespace engine {

namespace {
// A local static exists by its first use, even during static initialisation. A deque keeps
// pointers from Find valid when Add appends.
std::deque<PlayableRegistry::Entry>& Entries() {
    static std::deque<PlayableRegistry::Entry> entries;
    return entries;
}
}  // namespace

const PlayableRegistry::Entry* PlayableRegistry::Find(std::string_view clipType) {
    for (const auto& e : Entries()) {
        if (e.name == clipType) return &e;
    }
    return nullptr;
}

void PlayableRegistry::Add(Entry e) {
    for (auto& existing : Entries()) {
        if (existing.name == e.name) {
            existing = std::move(e);
            return;
        }
    }
    Entries().push_back(std::move(e));
}

}  // namespace engine
