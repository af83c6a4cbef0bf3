/*
 * Sends each log line to stderr and then to the registered listeners, on the calling thread. The
 * switches are atomics and the listener list has its own mutex, so threads can log, subscribe and
 * unsubscribe at once.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {

namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::pair<std::uint64_t, Debug::Listener>> listeners;
    std::uint64_t lastToken = 0;
};

// Created on first use, so logging works even during static initialisation of other files.
LogState& State() {
    static LogState state;
    return state;
}

std::atomic<bool> gEnabled{true};
std::atomic<bool> gEcho{true};
// A listener that logs must not deadlock or recurse without end.
thread_local int tDepth = 0;

}  // namespace

const char* LogTypeName(LogType type) {
    switch (type) {
        case LogType::Log: return "Log";
        case LogType::Warning: return "Warning";
        case LogType::Error: return "Error";
    }
    return "Log";
}

void Debug::Log(std::string_view line) { Write(LogType::Log, line); }
void Debug::LogWarning(std::string_view line) { Write(LogType::Warning, line); }
void Debug::LogError(std::string_view line) { Write(LogType::Error, line); }

void Debug::Write(LogType type, std::string_view line) {
    // Depth counts the listener calls this thread is inside. A line logged from outside, one from
    // a listener and one nested below that go through; the next level is dropped.
    if (!gEnabled.load() || tDepth > 2) return;
    std::string text(line);
    if (gEcho.load()) {
        const char* prefix = type == LogType::Error ? "[error] " : type == LogType::Warning ? "[warning] " : "";
        std::fprintf(stderr, "%s%s\n", prefix, text.c_str());
    }
    // Listeners are called from a copy with the mutex free, so they may log, add or remove. One
    // removed meanwhile can therefore still get this line.
    std::vector<Listener> copy;
    {
        std::lock_guard<std::mutex> lock(State().mutex);
        copy.reserve(State().listeners.size());
        for (auto& [token, fn] : State().listeners) copy.push_back(fn);
    }
    ++tDepth;
    for (auto& fn : copy) {
        try {
            fn(text, type);
        } catch (...) {
        }
    }
    --tDepth;
}

void Debug::SetEnabled(bool enabled) { gEnabled = enabled; }
bool Debug::Enabled() { return gEnabled; }
void Debug::SetEcho(bool echo) { gEcho = echo; }

std::uint64_t Debug::AddListener(Listener listener) {
    std::lock_guard<std::mutex> lock(State().mutex);
    auto token = ++State().lastToken;
    State().listeners.emplace_back(token, std::move(listener));
    return token;
}

void Debug::RemoveListener(std::uint64_t token) {
    std::lock_guard<std::mutex> lock(State().mutex);
    auto& l = State().listeners;
    for (auto it = l.begin(); it != l.end(); ++it) {
        if (it->first == token) {
            l.erase(it);
            return;
        }
    }
}

}  // namespace engine
