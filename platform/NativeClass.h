#pragma once
// A handle on a class of the platform side by name, for its static methods. Cheap: make
// one per call.
#include <string>

#include "platform/Value.h"

namespace platform {

class NativeClass {
public:
    explicit NativeClass(std::string className) : className_(std::move(className)) {}
    const std::string& className() const { return className_; }

    Value CallStatic(const std::string& method, const Args& args = {}) const;
    std::string CallStaticString(const std::string& method, const Args& args = {}) const;
    bool CallStaticBool(const std::string& method, const Args& args = {}) const;
    // An object of this class made on the platform side; null when it has no such class.
    NativeObjectPtr New(const Args& args = {}) const;

private:
    std::string className_;
};

}  // namespace platform
