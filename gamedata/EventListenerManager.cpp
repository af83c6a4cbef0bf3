/*
 * Keeps one table per message name, in which a listener appears once with a shared list of its
 * callbacks, and delivers a send by walking a copy of that table. Registration, removal and
 * delivery all work on the static _EventList. A table emptied of listeners stays in the map.
 */
#include "gamedata/EventListenerManager.h"

#include <algorithm>
#include <iterator>

#include "engine/core/Log.h"

void EventListenerManager::DropDead(ListenerTable& table) {
    table.erase(std::remove_if(table.begin(), table.end(), [](const ListenerEntry& e) { return e.listener == nullptr; }),
                table.end());
}

void EventListenerManager::AddEventListener(engine::Object* target, const std::string& msgName,
                                            std::shared_ptr<const Callback> callback) {
    if (target == nullptr) {
        engine::Debug::LogError("EventListenerManager: a listener without an object cannot register for " + msgName);
        return;
    }
    const engine::Ref<engine::Object> listener(target);
    ListenerTable& table = _EventList[msgName];
    // Purged before the search, because erasing afterwards would invalidate the iterator that the
    // search returns.
    DropDead(table);
    auto it = std::find_if(table.begin(), table.end(), [&](const ListenerEntry& e) { return e.listener == listener; });
    if (it == table.end()) {
        table.push_back({listener, std::make_shared<CallbackList>()});
        it = std::prev(table.end());
    }
    it->callbacks->push_back(std::move(callback));
}

void EventListenerManager::UnregisterEventListener(engine::Object* target, const std::string& msgName) {
    if (target == nullptr) return;
    auto found = _EventList.find(msgName);
    if (found == _EventList.end()) return;
    const engine::Ref<engine::Object> listener(target);
    ListenerTable& table = found->second;
    table.erase(std::remove_if(table.begin(), table.end(), [&](const ListenerEntry& e) { return e.listener == listener; }),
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
        if (entry.listener == nullptr) {
            sawDead = true;
            continue;
        }
        const std::size_t count = entry.callbacks->size();
        for (std::size_t i = 0; i < count; ++i) {
            // Checked again before each callback: an earlier one may have destroyed the listener,
            // and its remaining callbacks are then skipped.
            if (entry.listener == nullptr) {
                sawDead = true;
                break;
            }
            // Holds its own pointer, since the callback may register another on this list and make
            // the vector reallocate while it runs.
            std::shared_ptr<const Callback> callback = (*entry.callbacks)[i];
            if (callback->signature == signature) callback->invoke(args);
        }
    }
    if (sawDead) {
        // Looked up afresh, because callbacks may have registered new names and a rehash of the
        // map invalidates the first iterator.
        auto again = _EventList.find(msgName);
        if (again != _EventList.end()) DropDead(again->second);
    }
}

std::size_t EventListenerManager::ListenerCount(const std::string& msgName) {
    auto found = _EventList.find(msgName);
    return found == _EventList.end() ? 0 : found->second.size();
}

// Stays true after the last listener has gone, when ListenerCount gives 0.
bool EventListenerManager::HasMessage(const std::string& msgName) {
    return _EventList.count(msgName) > 0;
}
