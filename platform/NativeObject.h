#pragma once
// An object living on the platform side (the current activity, a helper it hands out, an
// object made by class name). Its methods are called by name with platform values.
#include <string>

#include "platform/Value.h"

namespace platform {

class NativeObject {
public:
    virtual ~NativeObject() = default;
    virtual const std::string& ClassName() const = 0;
    // The result, or a null value for a void method or one the object does not have.
    virtual Value Call(const std::string& method, const Args& args) = 0;
};

}  // namespace platform
