#include "gamedata/EventListenerManager.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace {

std::shared_ptr<engine::detail::Life> LifeOf(engine::Object* target) {
    return engine::Ref<engine::Object>(target).lifeBlock();
}

bool IsGone(const std::shared_ptr<engine::detail::Life>& life) {
    return !life || life->ptr == nullptr;
}

}  // namespace

void EventListenerManager::DropDead(ListenerTable& table) {
    table.erase(std::remove_if(table.begin(), table.end(), [](const ListenerEntry& e) { return IsGone(e.life); }),
                table.end());
}

void EventListenerManager::AddEventListener(engine::Object* target, const std::string& msgName,
                                            std::shared_ptr<const Callback> callback) {
    if (target == nullptr) {
        engine::Debug::LogError("EventListenerManager: a listener without an object cannot register for " + msgName);
        return;
    }
    auto life = LifeOf(target);
    ListenerTable& table = _EventList[msgName];
    DropDead(table);
    auto it = std::find_if(table.begin(), table.end(), [&](const ListenerEntry& e) { return e.life == life; });
    if (it == table.end()) {
        table.push_back({life, std::make_shared<CallbackList>()});
        it = std::prev(table.end());
    }
    it->callbacks->push_back(std::move(callback));
}

void EventListenerManager::UnregisterEventListener(engine::Object* target, const std::string& msgName) {
    if (target == nullptr) return;
    auto found = _EventList.find(msgName);
    if (found == _EventList.end()) return;
    auto life = LifeOf(target);
    ListenerTable& table = found->second;
    table.erase(std::remove_if(table.begin(), table.end(), [&](const ListenerEntry& e) { return e.life == life; }),
                table.end());
}

void EventListenerManager::Deliver(const std::string& msgName, std::type_index signature, const void* const* args) {
    auto found = _EventList.find(msgName);
    if (found == _EventList.end()) return;

    // The snapshot holds the listeners' own lists: a listener removed meanwhile is still
    // called, one added meanwhile is not, and callbacks appended to a list while it is
    // being delivered wait for the next send.
    const ListenerTable snapshot = found->second;
    bool sawDead = false;
    for (const ListenerEntry& entry : snapshot) {
        if (IsGone(entry.life)) {
            sawDead = true;
            continue;
        }
        const std::size_t count = entry.callbacks->size();
        for (std::size_t i = 0; i < count; ++i) {
            if (IsGone(entry.life)) {
                sawDead = true;
                break;
            }
            std::shared_ptr<const Callback> callback = (*entry.callbacks)[i];
            if (callback->signature == signature) callback->invoke(args);
        }
    }
    if (sawDead) {
        auto again = _EventList.find(msgName);
        if (again != _EventList.end()) DropDead(again->second);
    }
}

std::size_t EventListenerManager::ListenerCount(const std::string& msgName) {
    auto found = _EventList.find(msgName);
    return found == _EventList.end() ? 0 : found->second.size();
}

bool EventListenerManager::HasMessage(const std::string& msgName) {
    return _EventList.count(msgName) > 0;
}
