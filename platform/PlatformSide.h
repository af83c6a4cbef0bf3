#pragma once
// The platform side of the app as the game sees it: static methods on named classes,
// objects made by class name, and the current activity. It answers back through messages
// to named game objects (Platform::SendMessage). Main thread only.
#include <string>

#include "platform/NativeObject.h"
#include "platform/Value.h"

namespace platform {

class PlatformSide {
public:
    virtual ~PlatformSide() = default;
    // A null value for a void method, or for a class or method the side does not have.
    virtual Value CallStatic(const std::string& className, const std::string& method, const Args& args) = 0;
    // Null when the side has no such class.
    virtual NativeObjectPtr NewObject(const std::string& className, const Args& args) = 0;
    // The activity that hosts the game; null when there is none.
    virtual NativeObjectPtr CurrentActivity() = 0;
};

}  // namespace platform
