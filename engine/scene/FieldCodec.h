/*
 * Converts member values to and from JSON through FieldCodec, whose specialisation is picked by
 * the member's type at compile time. Simple types check kind and range themselves; lists,
 * optionals and maps hand each element to the element's own codec, so they nest freely, and lists
 * and maps put the element's position or key in front of its error. Multi-part values are read
 * into a local copy and assigned only on success, which is how a member keeps its value after a
 * failure. LoadContext is merely passed along here, for codecs that need it.
 */
#pragma once
// How one member type travels to and from JSON. Read returns false with a reason in error
// when the value does not fit; the member then keeps its value.
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Math.h"

namespace engine {

class LoadContext;
struct TypeInfo;

// Declared but not defined, so a member type without a codec fails to compile. The Enable
// parameter lets one specialisation serve a whole family of types, such as all enumerations.
template <class F, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static bool Read(bool& out, const Json& j, LoadContext*, std::string& err) {
        if (j.is_boolean()) { out = j.get<bool>(); return true; }
        // Integers count as booleans, so 0 is false and 2 is true, but a number with a fraction
        // part such as 1.0 is refused.
        if (j.is_number_integer()) { out = j.get<long long>() != 0; return true; }
        err = "expected a boolean";
        return false;
    }
    static Json Write(const bool& v) { return v; }
};

// A JSON number as the integer type F; false when it lies outside F's range (a literal
// beyond 64 bits reads as a float and is checked the same way), so nothing is truncated.
template <class F>
bool ReadIntegerInRange(F& out, const Json& j) {
    using Limits = std::numeric_limits<F>;
    // Tested before the signed case because is_number_integer also holds for unsigned numbers, and
    // one above the int64 maximum would turn negative there.
    if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(Limits::max())) return false;
        out = static_cast<F>(v);
        return true;
    }
    if (j.is_number_integer()) {
        const auto v = j.get<std::int64_t>();
        if constexpr (std::is_unsigned_v<F>) {
            // The sign is checked before the cast, which would turn -1 into the largest 64-bit
            // value.
            if (v < 0 || static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(Limits::max())) return false;
        } else {
            if (v < static_cast<std::int64_t>(Limits::min()) || v > static_cast<std::int64_t>(Limits::max())) return false;
        }
        out = static_cast<F>(v);
        return true;
    }
    const double v = j.get<double>();
    // Compared as doubles: max() + 1 is a power of two and exact, max() itself may not be.
    const double upper = static_cast<double>(Limits::max()) + 1.0;
    // Written as a negated test so that NaN, which fails every comparison, is refused. For an
    // 8-bit unsigned F the upper bound is 256, so 255.9 passes and becomes 255, while 256 and -0.5
    // fail; the cast drops the fraction.
    if (!(v >= static_cast<double>(Limits::min()) && v < upper)) return false;
    out = static_cast<F>(v);
    return true;
}

// A JSON number as the floating type F; false for a finite value beyond F's range (which
// has no F). Infinities and NaN pass as they are.
template <class F>
bool ReadFloatInRange(F& out, const Json& j) {
    const double v = j.get<double>();
    // For a float, 1e39 is refused, as the maximum is about 3.4e38; for a double no finite value
    // can fail. Rounding to F's precision is not an error.
    if (std::isfinite(v) && (v > static_cast<double>(std::numeric_limits<F>::max()) ||
                             v < -static_cast<double>(std::numeric_limits<F>::max()))) {
        return false;
    }
    out = static_cast<F>(v);
    return true;
}

// Covers the character types as well, which therefore travel as numbers, not as text. bool has its
// own codec above.
template <class F>
struct FieldCodec<F, std::enable_if_t<std::is_integral_v<F> && !std::is_same_v<F, bool>>> {
    static bool Read(F& out, const Json& j, LoadContext*, std::string& err) {
        if (j.is_number()) {
            if (ReadIntegerInRange(out, j)) return true;
            err = "number out of range for an integer field";
            return false;
        }
        // The mirror of the bool codec: true gives 1 and false gives 0.
        if (j.is_boolean()) { out = j.get<bool>() ? 1 : 0; return true; }
        err = "expected an integer";
        return false;
    }
    static Json Write(const F& v) { return v; }
};

template <class F>
struct FieldCodec<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static bool Read(F& out, const Json& j, LoadContext*, std::string& err) {
        // Whole numbers are accepted too, but unlike the integer codec this one refuses booleans.
        if (j.is_number()) {
            if (ReadFloatInRange(out, j)) return true;
            err = "number out of range for this field";
            return false;
        }
        err = "expected a number";
        return false;
    }
    static Json Write(const F& v) { return v; }
};

template <class F>
struct FieldCodec<F, std::enable_if_t<std::is_enum_v<F>>> {
    static bool Read(F& out, const Json& j, LoadContext*, std::string& err) {
        // Read through the underlying type, so the range checked is that type's: a value in range
        // is accepted even if no enumerator has it. Names are not understood, and 2.0 is refused
        // because it is not an integer.
        std::underlying_type_t<F> value{};
        if (j.is_number_integer()) {
            if (ReadIntegerInRange(value, j)) {
                out = static_cast<F>(value);
                return true;
            }
            err = "number out of range for an enumeration";
            return false;
        }
        err = "expected an enumeration value";
        return false;
    }
    static Json Write(const F& v) { return static_cast<long long>(v); }
};

template <>
struct FieldCodec<std::string> {
    static bool Read(std::string& out, const Json& j, LoadContext*, std::string& err) {
        if (j.is_string()) { out = j.get<std::string>(); return true; }
        // Null means an empty text, not an error.
        if (j.is_null()) { out.clear(); return true; }
        err = "expected a text";
        return false;
    }
    static Json Write(const std::string& v) { return v; }
};

namespace detail {
// Fills N floats from an array or from an object keyed by names, which needs at least N entries.
// The caller must fill out with the current values first, since an object sets only the members it
// has: {"y": 5} over (1, 2, 3) gives (1, 5, 3). A failure part way leaves the earlier items
// written, so callers pass a local array.
template <int N>
bool ReadFloats(float* out, const Json& j, std::string& err, const char* const* names) {
    // The length must match exactly; a shorter or longer array falls through to the last error.
    if (j.is_array() && j.size() == static_cast<std::size_t>(N)) {
        for (int i = 0; i < N; ++i) {
            if (!j[i].is_number()) { err = "expected numbers"; return false; }
            if (!ReadFloatInRange(out[i], j[i])) { err = "number out of range for this field"; return false; }
        }
        return true;
    }
    if (j.is_object()) {
        for (int i = 0; i < N; ++i) {
            auto it = j.find(names[i]);
            if (it != j.end()) {
                if (!it->is_number()) { err = "expected numbers"; return false; }
                if (!ReadFloatInRange(out[i], *it)) { err = "number out of range for this field"; return false; }
            }
        }
        return true;
    }
    err = "expected an array of " + std::to_string(N) + " numbers";
    return false;
}
// Vector2 and Vector3 use the first two or three of these names, so the order matters.
inline constexpr const char* kXyzw[] = {"x", "y", "z", "w"};
inline constexpr const char* kRgba[] = {"r", "g", "b", "a"};
}  // namespace detail

template <>
struct FieldCodec<Vector2> {
    static bool Read(Vector2& out, const Json& j, LoadContext*, std::string& err) {
        float v[2] = {out.x, out.y};
        if (!detail::ReadFloats<2>(v, j, err, detail::kXyzw)) return false;
        out = {v[0], v[1]};
        return true;
    }
    static Json Write(const Vector2& v) { return Json::array({v.x, v.y}); }
};
template <>
struct FieldCodec<Vector3> {
    static bool Read(Vector3& out, const Json& j, LoadContext*, std::string& err) {
        float v[3] = {out.x, out.y, out.z};
        if (!detail::ReadFloats<3>(v, j, err, detail::kXyzw)) return false;
        out = {v[0], v[1], v[2]};
        return true;
    }
    static Json Write(const Vector3& v) { return Json::array({v.x, v.y, v.z}); }
};
template <>
struct FieldCodec<Vector4> {
    static bool Read(Vector4& out, const Json& j, LoadContext*, std::string& err) {
        float v[4] = {out.x, out.y, out.z, out.w};
        if (!detail::ReadFloats<4>(v, j, err, detail::kXyzw)) return false;
        out = {v[0], v[1], v[2], v[3]};
        return true;
    }
    static Json Write(const Vector4& v) { return Json::array({v.x, v.y, v.z, v.w}); }
};
template <>
struct FieldCodec<Color> {
    static bool Read(Color& out, const Json& j, LoadContext*, std::string& err) {
        if (j.is_string()) {
            if (Color::TryParseHtml(j.get<std::string>(), out)) return true;
            err = "expected a colour like #RRGGBB";
            return false;
        }
        float v[4] = {out.r, out.g, out.b, out.a};
        // Three numbers mean an opaque colour: [1, 0, 0] gives alpha 1 whatever it was before. An
        // object without "a" instead keeps the current alpha.
        if (j.is_array() && j.size() == 3) {
            float w[3];
            if (!detail::ReadFloats<3>(w, j, err, detail::kRgba)) return false;
            out = {w[0], w[1], w[2], 1.f};
            return true;
        }
        if (!detail::ReadFloats<4>(v, j, err, detail::kRgba)) return false;
        out = {v[0], v[1], v[2], v[3]};
        return true;
    }
    static Json Write(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }
};

template <class E>
struct FieldCodec<std::vector<E>> {
    static bool Read(std::vector<E>& out, const Json& j, LoadContext* ctx, std::string& err) {
        if (!j.is_array()) { err = "expected a list"; return false; }
        // Sized once, since growing would move items whose address an element codec may have kept
        // for later. Items start as fresh defaults, not as the list's old elements.
        std::vector<E> items(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!FieldCodec<E>::Read(items[i], j[i], ctx, err)) {
                // Nested lists build up a path, as in "item 1: item 0: expected a number".
                err = "item " + std::to_string(i) + ": " + err;
                return false;
            }
        }
        // One bad item rejects the whole list; the move hands over the buffer, so the items stay
        // where they were read.
        out = std::move(items);
        return true;
    }
    static Json Write(const std::vector<E>& v) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(FieldCodec<E>::Write(e));
        return a;
    }
};

template <class E>
struct FieldCodec<std::optional<E>> {
    static bool Read(std::optional<E>& out, const Json& j, LoadContext* ctx, std::string& err) {
        if (j.is_null()) { out.reset(); return true; }
        // Read in place: an object reference inside is set later through its address.
        const bool had = out.has_value();
        // An empty optional needs a value to read into; if the read fails it is emptied again,
        // while one that had a value stays filled.
        if (!had) out.emplace();
        if (!FieldCodec<E>::Read(*out, j, ctx, err)) {
            if (!had) out.reset();
            return false;
        }
        return true;
    }
    // Empty is written as null, which Read turns back into empty; an inner value that itself
    // writes null also comes back empty.
    static Json Write(const std::optional<E>& v) { return v ? FieldCodec<E>::Write(*v) : Json(nullptr); }
};

// A JSON object whose member names are the keys.
template <class E>
struct FieldCodec<std::map<std::string, E>> {
    static bool Read(std::map<std::string, E>& out, const Json& j, LoadContext* ctx, std::string& err) {
        // Null empties the map, whereas the list codec refuses it.
        if (j.is_null()) { out.clear(); return true; }
        if (!j.is_object()) { err = "expected an object"; return false; }
        std::map<std::string, E> items;
        for (auto it = j.begin(); it != j.end(); ++it) {
            // Indexing creates a default element under the key for the codec to fill. Map elements
            // sit in their own nodes, so later insertions and the final move leave their addresses
            // unchanged.
            if (!FieldCodec<E>::Read(items[it.key()], it.value(), ctx, err)) {
                err = "member \"" + it.key() + "\": " + err;
                return false;
            }
        }
        out = std::move(items);
        return true;
    }
    static Json Write(const std::map<std::string, E>& v) {
        Json o = Json::object();
        for (const auto& [key, e] : v) o[key] = FieldCodec<E>::Write(e);
        return o;
    }
};

}  // namespace engine

// Codecs for records, object references and asset references.
#include "engine/scene/FieldCodecRefs.h"
