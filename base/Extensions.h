#pragma once
// Small helpers over collections, number lists in text, folders, dates, textures, the scene
// tree and screen visibility. Main thread only (the texture and scene helpers use the
// engine); the rest is pure.
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Rect.h"

namespace engine {
class Camera;
class Material;
class RectTransform;
class Texture2D;
class Transform;
struct PointerEventData;
}  // namespace engine

class Extensions {
public:
    // --- collections ---
    // True for a missing collection or one without elements (lists, maps, sets alike).
    template <class C>
    static bool IsEmpty(C* c) { return c == nullptr || c->empty(); }
    template <class C>
    static bool IsEmpty(const C& c) { return c.empty(); }
    template <class C>
    static bool IsNotEmpty(C* c) { return !IsEmpty(c); }
    template <class C>
    static bool IsNotEmpty(const C& c) { return !IsEmpty(c); }

    // An element at a uniformly random index (the engine's random source); none when empty.
    template <class T>
    static std::optional<T> GetRandom(const std::vector<T>& list) {
        if (list.empty()) return std::nullopt;
        return list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
    }

    // length elements copied from offset. A range that reaches outside the array is logged
    // and cut to the part that lies inside it.
    template <class T>
    static std::vector<T> SubArray(const std::vector<T>& data, int offset, int length) {
        const int size = static_cast<int>(data.size());
        if (offset < 0 || length < 0 || offset > size || length > size - offset) {
            engine::Debug::LogError("Extensions.SubArray: range " + std::to_string(offset) + "+" +
                                    std::to_string(length) + " outside an array of " + std::to_string(size));
            if (offset < 0 || length <= 0 || offset >= size) return {};
            length = size - offset;
        }
        return std::vector<T>(data.begin() + offset, data.begin() + offset + length);
    }

    // Each element whose key has not been seen before, in source order.
    template <class T, class KeySelector>
    static std::vector<T> DistinctBy(const std::vector<T>& source, KeySelector keySelector) {
        using Key = std::decay_t<decltype(keySelector(source.front()))>;
        std::unordered_set<Key> seen;
        std::vector<T> out;
        for (const T& item : source) {
            if (seen.insert(keySelector(item)).second) out.push_back(item);
        }
        return out;
    }

    // --- text ---
    // Splits at the delimiter (the first character of a text delimiter) and parses each
    // piece with "." as the decimal point whatever the locale. Pieces that are not numbers
    // (the empty piece after a trailing delimiter too) are skipped with a log line.
    static std::vector<float> ToFloatArray(const std::string& str, char delimiter);
    static std::vector<float> ToFloatArray(const std::string& str, const std::string& delimiter);
    // The same for whole numbers; logs "===>" piece "    with " delimiter for each piece.
    static std::vector<int> ToIntArray(const std::string& str, char delimiter);
    static std::vector<int> ToIntArray(const std::string& str, const std::string& delimiter);

    // yyyyMMddHHmmss, e.g. 20261217090503.
    static std::string GetTarviDateString(const engine::DateTime& time);

    // At least 2 with a single bit set.
    static bool IsPowerOfTwo(long long value);
    // 4, 16, 64, ... (like IsPowerOfTwo, the trivial power 1 does not count).
    static bool IsPowerOfFour(long long value);

    // --- folders ---
    // Deletes the folder and everything in it, read-only files too. Links are removed,
    // never followed.
    static void DeleteDirectory(const std::string& targetDir);
    // Moves every file under source to the same relative place under target (replacing
    // files there), then deletes source. Paths are compared by components, so trailing
    // separators and blanks do not matter. When a file cannot be moved, or target lies
    // inside source, nothing that was not moved is deleted and the result is false.
    static bool MoveDirectory(const std::string& source, const std::string& target);

    // --- scene tree ---
    // Names from the root down joined by "/", without a leading slash ("A/B/C").
    static std::string GetHierarchyPath(const engine::GameObject* obj);
    // The same with a leading slash ("/A/B/C").
    static std::string GetHierarchyPath(const engine::Transform* transform);
    // The first root object of the active scene named like the first piece, then child by
    // child; null for an empty path, a missing root or child, or a leading slash.
    static engine::Transform* FindByHierarchyPath(const std::string& path);
    template <class T>
    static T* GetOrAddComponent(engine::Component* script) {
        if (!script) return nullptr;
        engine::GameObject* go = script->gameObject();
        if (T* found = go->GetComponent<T>()) return found;
        return go->AddComponent<T>();
    }

    // --- rectangles and visibility ---
    // Larger minimum to smaller maximum; a negative width or height when they do not overlap.
    static engine::Rect IntersectionWith(const engine::Rect& rect, const engine::Rect& other);
    static int CountCornersVisibleFrom(const engine::RectTransform* rectTransform, const engine::Camera* camera);
    static bool IsFullyVisibleFrom(const engine::RectTransform* rectTransform, const engine::Camera* camera);
    static bool IsVisibleFrom(const engine::RectTransform* rectTransform, const engine::Camera* camera);
    // The texture's aspect fitted into width x height at scale, centred.
    static engine::Rect BestFit(const engine::Texture2D& tex, float width, float height, float scale, bool isRotate);

    // --- textures (rows bottom-up, as the engine stores them) ---
    // A new applied texture of targetX x targetY with the source filtered into it
    // (bilinear), named like the source; null for a missing source or an empty size.
    static std::shared_ptr<engine::Texture2D> Resize(const std::shared_ptr<engine::Texture2D>& src, int targetX, int targetY,
                                                     const engine::Material* mat = nullptr);
    // 1: the source; above 1: "Error scale" and the source; below 1: Resize to the scaled size.
    static std::shared_ptr<engine::Texture2D> Scale(const std::shared_ptr<engine::Texture2D>& src, float scale,
                                                    const engine::Material* mat = nullptr);
    // The rectangle's pixels (clamped to the atlas, the last column and row repeated past
    // its edge) in a new applied texture; null for a zero width or height.
    static std::shared_ptr<engine::Texture2D> CreateTextureFromAtlas(const engine::Texture2D& mainTexture,
                                                                     const engine::Rect& rect, int fullWidth, int fullHeight);
    // Crops the edges; -1 for an edge takes its transparent margin. An empty crop (a fully
    // transparent texture trimmed automatically, or margins larger than the texture) gives
    // null after one log line.
    static std::shared_ptr<engine::Texture2D> TrimCustom(const engine::Texture2D& src, int up, int down, int left, int right);
    // Transparent rows at the top and bottom, columns at the left and right; none for a
    // texture without a visible pixel.
    static std::optional<std::array<int, 4>> GetTrimMaxValue(const engine::Texture2D& texture);
    // Each asset as a texture, null where an element is not one.
    static std::vector<std::shared_ptr<engine::Texture2D>> ToTextureArray(const std::vector<std::shared_ptr<engine::Asset>>& list);

    // --- click feedback ---
    // Press: shrink to 0.8 (when doScale); release: after 0.1 s grow back to 1, then
    // onClick. Replaces the handlers set on the object's relay before.
    static void OnUpClick(engine::GameObject* go,
                          std::function<void(engine::GameObject*, engine::PointerEventData&)> onClick, bool doScale);
};
