#pragma once
// The engine's log: plain lines, warnings and errors. Safe from any thread.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogType { Log = 0, Warning = 1, Error = 2 };

const char* LogTypeName(LogType type);

class Debug {
public:
    using Listener = std::function<void(const std::string& line, LogType type)>;

    static void Log(std::string_view line);
    static void LogWarning(std::string_view line);
    static void LogError(std::string_view line);
    static void Write(LogType type, std::string_view line);

    // Global switch: while off, nothing is printed and no listener is called.
    static void SetEnabled(bool enabled);
    static bool Enabled();

    // Every line reaches every listener, on the thread that logged it.
    static std::uint64_t AddListener(Listener listener);
    static void RemoveListener(std::uint64_t token);

    // Printing to stderr; tests switch it off to keep their output small.
    static void SetEcho(bool echo);
};

}  // namespace engine
