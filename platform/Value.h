#pragma once
// A value crossing between the game and the platform side: an argument or a result of a
// call. Arguments are ints, floats, bools, texts and platform objects; results are the
// same or nothing (a void call, an unknown method).
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace platform {

class NativeObject;
using NativeObjectPtr = std::shared_ptr<NativeObject>;

class Value {
public:
    using Variant = std::variant<std::monostate, bool, int, float, std::string, NativeObjectPtr>;

    Value() = default;
    Value(bool v) : v_(v) {}
    Value(int v) : v_(v) {}
    Value(float v) : v_(v) {}
    Value(double v) : v_(static_cast<float>(v)) {}
    Value(const char* v) : v_(std::string(v ? v : "")) {}
    Value(std::string v) : v_(std::move(v)) {}
    Value(NativeObjectPtr v) : v_(std::move(v)) {}

    bool IsNull() const { return std::holds_alternative<std::monostate>(v_); }
    bool IsText() const { return std::holds_alternative<std::string>(v_); }
    bool IsInt() const { return std::holds_alternative<int>(v_); }
    bool IsBool() const { return std::holds_alternative<bool>(v_); }
    bool IsFloat() const { return std::holds_alternative<float>(v_); }

    // The text, or "" when the value holds no text.
    std::string AsString() const;
    // The flag; false when the value holds no bool.
    bool AsBool() const;
    // The number (a float is cut toward zero); 0 when the value holds no number.
    int AsInt() const;
    float AsFloat() const;
    NativeObjectPtr AsObject() const;

    // For logs and recorded calls: texts unquoted, numbers in "C" form, "null".
    std::string ToString() const;

    const Variant& variant() const { return v_; }
    bool operator==(const Value& other) const;

private:
    Variant v_;
};

using Args = std::vector<Value>;

}  // namespace platform
