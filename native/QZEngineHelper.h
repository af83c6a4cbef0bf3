#pragma once
// The bridge library's static toolbox: text files and addresses, date stamps, a click
// debounce, bracketed coordinate texts, density-independent pixels, hit tests of screen and
// world points against scene objects, native text buffers, debug boxes, nested-map reads
// and a recursive file listing. Main thread only.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

class QZEngineHelper {
public:
    // An axis-aligned box.
    struct Bounds {
        engine::Vector3 center{0, 0, 0};
        engine::Vector3 size{0, 0, 0};
    };

    // A debug line waiting to be drawn. Nothing in the game reads them but tools and tests.
    struct DebugLine {
        engine::Vector3 start;
        engine::Vector3 end;
        engine::Color color;
        double untilUnscaledTime = 0;  // drawn while the unscaled time is below this
        long frame = 0;                // lines of no duration live for this frame only
        bool oneFrame = false;
    };

    // Real time since start (seconds) of the last accepted click, per key.
    static inline std::map<std::string, float> s_canClickLastTimeMap;
    // The result of the last file listing; every listing clears and refills this one list.
    static inline std::vector<std::string> s_filePaths;

    // --- text and time ---
    static std::string ReadFileAllText(const std::string& path);
    // A path holding "://" is fetched (blocking, at most 10 s of real time); an error
    // status, a transport failure or the time-out give the empty text. A missing file logs
    // "File not exist at: " + path and gives the empty text. encoding: "utf-8" or
    // "latin1"/"iso-8859-1"; the result is UTF-8.
    static std::string ReadFileAllText(const std::string& path, const std::string& encoding);
    // Local date and time, "yyyyMMddHHmmss" and "yyyyMMdd".
    static std::string GetSystemYMDHMS();
    static std::string GetSystemYMD();
    // [0, count)
    static int RandomInt(int count);

    // --- click debounce: true for the first click of a key and for one more than t seconds
    // after the last accepted click ---
    static bool CanClick(float t);
    static bool CanClick(const std::string& key, float t);

    // --- coordinate texts; a piece that is not a number, or is missing, counts as 0 ---
    // "(x,y)"
    static engine::Vector2 ParsePositionString(const std::string& text);
    // "(x, y)"
    static engine::Vector2 ParseVector2String(const std::string& text);
    // "(x, y, z)"
    static engine::Vector3 ParseVector3String(const std::string& text);

    // --- density-independent pixels at 160 dpi; values unchanged when the screen reports 0 dpi ---
    static float Dp2Pixel(float dp);
    static engine::Vector2 Dp2Pixel(const engine::Vector2& dp);
    static engine::Vector3 Dp2Pixel(const engine::Vector3& dp);
    static float Pixel2Dp(float pixel);
    static engine::Vector2 Pixel2Dp(const engine::Vector2& pixel);
    static engine::Vector3 Pixel2Dp(const engine::Vector3& pixel);

    // --- hit tests; hit starts cleared ---
    // The nearest hit within distance on the mask's layers (the first of equal distances);
    // without a camera, the main camera's ray.
    static bool ScreenPointRaycastClosestPoint(const engine::Vector3& screenPoint, engine::RaycastHit& hit, int layerMask,
                                               float distance, engine::Camera* camera = nullptr);
    // Whether the ray from the camera through the screen point hits a collider of the
    // object: the first hit only, or with rayCastAll the first hit of the object among all.
    static bool IsScreenPointHitSceneObject(const engine::Vector3& screenPoint, engine::GameObject* obj,
                                            engine::Camera* camera, engine::RaycastHit& hit, bool rayCastAll);
    static bool IsScreenPointHitSceneObject(const engine::Vector3& screenPoint, engine::GameObject* obj, engine::Camera* camera);
    static bool IsScreenPointHitSceneObject(const engine::Vector3& screenPoint, engine::GameObject* obj, engine::Camera* camera,
                                            bool rayCastAll);
    static bool IsScreenPointHitSceneObject(const engine::Vector3& screenPoint, engine::GameObject* obj, bool rayCastAll);
    static bool IsScreenPointHitSceneObject(const engine::Vector3& screenPoint, engine::GameObject* obj, engine::RaycastHit& hit,
                                            bool rayCastAll);
    // The same, the ray going from the camera's position toward a world point.
    static bool IsWorldPointHitSceneObject(const engine::Vector3& worldPoint, engine::GameObject* obj, engine::Camera* camera,
                                           engine::RaycastHit& hit, bool rayCastAll);
    static bool IsWorldPointHitSceneObject(const engine::Vector3& worldPoint, engine::GameObject* obj, engine::Camera* camera);
    static bool IsWorldPointHitSceneObject(const engine::Vector3& worldPoint, engine::GameObject* obj, engine::Camera* camera,
                                           bool rayCastAll);
    static bool IsWorldPointHitSceneObject(const engine::Vector3& worldPoint, engine::GameObject* obj, bool rayCastAll);
    static bool IsWorldPointHitSceneObject(const engine::Vector3& worldPoint, engine::GameObject* obj, engine::RaycastHit& hit,
                                           bool rayCastAll);

    // --- native text buffers: a zero-terminated copy of the text's bytes, owned by the
    // caller until ReleaseAnsi ---
    static char* CreateAnsi(const std::string& text);
    static void ReleaseAnsi(char* buffer);
    // "" for a null address.
    static std::string AnsiToStr(const char* buffer);

    // --- debug drawing: the twelve edges of a box, for one frame ---
    static void DebugDrawBounds(const Bounds& box);
    static void DebugDrawBounds(const Bounds& box, const engine::Color& color);
    // seconds 0: this frame only.
    static void DebugDrawLine(const engine::Vector3& start, const engine::Vector3& end, const engine::Color& color, float seconds);
    // The lines still to be drawn now.
    static std::vector<DebugLine> DebugLines();

    // --- nested maps: each key looked up in turn in the current map; a missing key gives
    // null (or 0). A value on the way that is not a map, or a last value of another kind,
    // is a type error: logged, and null (or 0) ---
    static const engine::Json* ReadDictObjectByKeys(const engine::Json& obj, const std::vector<std::string>& keys);
    static std::optional<std::string> ReadDictStringByKeys(const engine::Json& obj, const std::vector<std::string>& keys);
    static float ReadDictFloatByKeys(const engine::Json& obj, const std::vector<std::string>& keys);
    static int ReadDictIntByKeys(const engine::Json& obj, const std::vector<std::string>& keys);

    // --- file listing, depth first; excludeDirs null means nothing is excluded ---
    // Clears s_filePaths, fills it and returns that same list.
    static std::vector<std::string>& QueryAllFilePaths(const std::string& root, bool needMeta,
                                                       const std::vector<std::string>* excludeDirs);
    static void RecursionDirToFilePaths(const std::string& root, bool needMeta, const std::vector<std::string>* excludeDirs);
    // False when the folder path ends with any text of the list.
    static bool IsDirTestPassed(const std::string& folder, const std::vector<std::string>* excludeDirs);
};
