/*
 * Forwards each call to whichever platform side is installed at that moment, as a handle stores
 * only the class name. The typed calls convert the Value that CallStatic returns.
 */
#include "platform/NativeClass.h"

#include "platform/Platform.h"

namespace platform {

Value NativeClass::CallStatic(const std::string& method, const Args& args) const {
    return Platform::Side().CallStatic(className_, method, args);
}

std::string NativeClass::CallStaticString(const std::string& method, const Args& args) const {
    return CallStatic(method, args).AsString();
}

bool NativeClass::CallStaticBool(const std::string& method, const Args& args) const {
    return CallStatic(method, args).AsBool();
}

NativeObjectPtr NativeClass::New(const Args& args) const { return Platform::Side().NewObject(className_, args); }

}  // namespace platform
