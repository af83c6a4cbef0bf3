/*
 * Reads a held value back by type. The As accessors answer a neutral default instead of throwing
 * when another type is held; only int and float convert into each other, so the text "5" read as
 * an int gives 0.
 */
#include "platform/Value.h"

#include <charconv>

namespace platform {

std::string Value::AsString() const {
    if (auto* s = std::get_if<std::string>(&v_)) return *s;
    return {};
}

bool Value::AsBool() const {
    if (auto* b = std::get_if<bool>(&v_)) return *b;
    return false;
}

int Value::AsInt() const {
    if (auto* i = std::get_if<int>(&v_)) return *i;
    if (auto* f = std::get_if<float>(&v_)) return static_cast<int>(*f);
    return 0;
}

float Value::AsFloat() const {
    if (auto* f = std::get_if<float>(&v_)) return *f;
    if (auto* i = std::get_if<int>(&v_)) return static_cast<float>(*i);
    return 0.f;
}

NativeObjectPtr Value::AsObject() const {
    if (auto* o = std::get_if<NativeObjectPtr>(&v_)) return *o;
    return nullptr;
}

std::string Value::ToString() const {
    if (auto* s = std::get_if<std::string>(&v_)) return *s;
    if (auto* b = std::get_if<bool>(&v_)) return *b ? "true" : "false";
    if (auto* i = std::get_if<int>(&v_)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&v_)) {
        char buf[32];
        // to_chars ignores the locale and writes no terminator, so the end comes from r.ptr; 0.5f
        // gives "0.5".
        auto r = std::to_chars(buf, buf + sizeof buf, *f);
        return std::string(buf, r.ptr);
    }
    if (auto* o = std::get_if<NativeObjectPtr>(&v_)) return *o ? "object" : "null";
    return "null";
}

// The held type counts too: int 1 and float 1 are unequal. Objects compare by pointer.
bool Value::operator==(const Value& other) const { return v_ == other.v_; }

}  // namespace platform
