#pragma once
// A subscriber list. Add returns a token for Remove; Invoke calls the handlers present when
// it starts, skipping any removed meanwhile, so handlers may add and remove freely.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Token = std::uint64_t;

    Token Add(Handler handler) {
        auto entry = std::make_shared<Entry>(Entry{++lastToken_, std::move(handler), true});
        entries_.push_back(entry);
        return entry->token;
    }

    bool Remove(Token token) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if ((*it)->token == token) {
                (*it)->live = false;
                entries_.erase(it);
                return true;
            }
        }
        return false;
    }

    void Clear() {
        for (auto& e : entries_) e->live = false;
        entries_.clear();
    }

    template <class... CallArgs>
    void Invoke(CallArgs&&... args) const {
        auto snapshot = entries_;
        for (auto& e : snapshot) {
            if (e->live && e->handler) e->handler(args...);
        }
    }

    std::size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }

private:
    struct Entry {
        Token token;
        Handler handler;
        bool live;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    Token lastToken_ = 0;
};

}  // namespace engine
