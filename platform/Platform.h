#pragma once
// The installed platform side. The application installs the desktop side at start-up,
// tests install the fake; with nothing installed every call answers a null value.
#include <memory>
#include <string>

#include "platform/PlatformSide.h"

namespace platform {

class Platform {
public:
    static void Install(std::shared_ptr<PlatformSide> side);
    static void Uninstall();
    static bool IsInstalled();
    // The installed side, or an inert one.
    static PlatformSide& Side();

    // A message from the platform side to the game: delivered at the start of the next
    // frame to the registered method of the active object of that name. Thread-safe.
    static void SendMessage(const std::string& objectName, const std::string& method, const std::string& text);
};

}  // namespace platform
