#pragma once
#include <optional>
#include <string>
#include <typeindex>

#include "engine/core/Json.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

// Object to JSON text and back through the registered fields, in declaration order.
// The templates take any type a field can have: registered records and components, and
// lists, text-keyed maps, optionals and plain values of them.
class JsonMapper {
public:
    static Json ToJsonValue(const void* obj, std::type_index type);
    template <class T>
    static std::string ToJson(const T& obj, bool pretty = false) { return Dump(FieldCodec<T>::Write(obj), pretty); }
    // Fills a fresh T; nullopt (and a logged error) when the text is not JSON or does not fit.
    template <class T>
    static std::optional<T> FromJson(const std::string& text) {
        T obj{};
        if (!Fill("JsonMapper", text, obj)) return std::nullopt;
        return obj;
    }
    static bool FromJsonInto(const std::string& text, void* obj, std::type_index type);
    static std::string Dump(const Json& j, bool pretty);

    // Parses text for who (the log line's subject); null (after one error line) when the
    // text is not JSON or is JSON null.
    static std::optional<Json> Parse(const char* who, const std::string& text, std::type_index type);
    static void ReportMismatch(const char* who, std::type_index type, const std::string& why);
    // Sets obj from text; members the text does not name keep their values.
    template <class T>
    static bool Fill(const char* who, const std::string& text, T& obj) {
        std::optional<Json> j = Parse(who, text, typeid(T));
        if (!j) return false;
        std::string why;
        if (!FieldCodec<T>::Read(obj, *j, nullptr, why)) {
            ReportMismatch(who, typeid(T), why);
            return false;
        }
        return true;
    }
};

}  // namespace engine
