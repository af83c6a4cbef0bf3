/*
 * Gathers static helpers that scene code calls directly: reading text, parsing coordinates,
 * debouncing clicks, converting pixels, testing rays, walking JSON and listing files. The
 * overloads funnel into one worker per topic: both point tests build a ray for HitsObject, and the
 * typed JSON reads start with Walk and then check the kind of the value found. Three pieces of
 * state outlive a call: the click times, the file list and the debug lines. Failures come back as
 * an empty, zero, null or false result, in several places with a log line, so callers must test
 * results instead of catching exceptions.
 */
#include "native/QZEngineHelper.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "base/Singleton.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/network/HttpTransfer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Screen.h"

namespace fs = std::filesystem;

namespace {

constexpr double kAddressTimeoutSeconds = 10;
// A screen of 320 dpi gives a factor of 2, so 10 dp become 20 pixels.
constexpr float kReferenceDpi = 160;

// Folds A to Z and leaves other bytes alone, so the result does not depend on the locale.
std::string LowerAscii(std::string s) {
    for (auto& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return s;
}

// Bytes in the named encoding to UTF-8; a leading UTF-8 byte-order mark is dropped.
std::string Decode(std::string bytes, const std::string& encoding) {
    // Folding the case first lets "UTF-8" and "Latin1" match the lower-case names below.
    const std::string e = LowerAscii(encoding);
    if (e == "latin1" || e == "iso-8859-1" || e == "latin-1") {
        std::string out;
        out.reserve(bytes.size());
        // The unsigned type matters: where char is signed, a byte of 0x80 or more would be
        // negative and pass the test below as ASCII.
        for (unsigned char c : bytes) {
            if (c < 0x80) {
                out += static_cast<char>(c);
            } else {
                // Latin-1 codes equal Unicode code points, so two UTF-8 bytes are enough for the
                // upper half. 0xE9 gives 0xC0 | 3 = 0xC3 here and 0x80 | 0x29 = 0xA9 on the next
                // line.
                out += static_cast<char>(0xc0 | (c >> 6));
                out += static_cast<char>(0x80 | (c & 0x3f));
            }
        }
        return out;
    }
    // An unknown name costs a warning but not the text. The bytes go on unchanged, and nothing
    // here checks that they are valid UTF-8.
    if (e != "utf-8" && e != "utf8") engine::Debug::LogWarning("QZEngineHelper: unknown encoding \"" + encoding + "\", read as UTF-8");
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
    return bytes;
}

// A decimal number with optional surrounding blanks, sign and exponent; 0 for anything
// else, a number beyond the float range included.
float ParseNumber(std::string_view text) {
    auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    // from_chars takes a leading minus but neither a plus nor blanks, which is why both are
    // removed by hand.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return 0;
    float value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // The pointer test refuses trailing characters, as in "1.5x". A number such as 1e50 sets ec,
    // and the words "inf" and "nan", which from_chars accepts, fail the finite test.
    if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value)) return 0;
    return value;
}

// The characters [from, to) of text, empty when the range is empty or outside the text.
std::string_view Piece(const std::string& text, std::size_t from, std::size_t to) {
    // The result is a view into text, so it must be used while that string is alive and unchanged.
    if (to > text.size()) to = text.size();
    if (from >= to) return {};
    return std::string_view(text).substr(from, to - from);
}

// Callers test for 0 dpi first, since Pixel2Dp divides by this factor.
float DpiFactor() { return engine::Screen::dpi() / kReferenceDpi; }

std::vector<QZEngineHelper::DebugLine>& Lines() {
    // Their times count from the engine's start: a new engine run starts without them.
    static std::vector<QZEngineHelper::DebugLine> lines;
    // The initializer of a local static runs once, so the clearing callback is registered on the
    // first use of the list and not again on later calls.
    static const bool entered = [] {
        SingletonRegistry::Enter([] { lines.clear(); });
        return true;
    }();
    (void)entered;
    return lines;
}

// A line of no duration cannot be judged by time: its end equals its start and the strict
// comparison would drop it at once. Such lines are matched by frame number instead.
bool Alive(const QZEngineHelper::DebugLine& line) {
    if (line.oneFrame) return line.frame == engine::Time::frameCount();
    return engine::Time::unscaledTime() < line.untilUnscaledTime;
}

// Compares the collider's own object, so a collider on a child of obj does not count as obj.
bool Belongs(const engine::RaycastHit& hit, const engine::GameObject* obj) {
    return hit.collider && hit.collider->gameObject() == obj;
}

// Casts the ray at every layer with no distance limit and answers as the hit tests do.
bool HitsObject(const engine::Ray& ray, engine::GameObject* obj, engine::RaycastHit& hit, bool rayCastAll) {
    bool answered = false;
    if (rayCastAll) {
        // Looks through the hits in the order the engine returns them and stops at the first one
        // on obj. Without one, hit stays as the caller cleared it.
        for (const auto& h : engine::Physics::RaycastAll(ray, engine::Physics::Infinity, engine::LayerMask::AllLayers)) {
            if (Belongs(h, obj)) {
                hit = h;
                answered = true;
                break;
            }
        }
    } else if (engine::Physics::Raycast(ray, hit, engine::Physics::Infinity, engine::LayerMask::AllLayers)) {
        // The nearest hit must itself be on obj, so something in front blocks the test. hit was
        // handed to Raycast before this check, so use it as a hit on obj only when the answer is
        // true.
        answered = Belongs(hit, obj);
    }
    // A successful test leaves a red line in the debug list for one second of unscaled time.
    if (answered) QZEngineHelper::DebugDrawLine(ray.origin, hit.point, engine::Color{1, 0, 0, 1}, 1.f);
    return answered;
}

// Returns a pointer into obj, valid while the caller keeps that value alive and unchanged. An
// empty key list gives obj itself. For {"a":5} and the keys "a", "b", the first step reaches 5 and
// the second logs that the value before "b" is not a map.
const engine::Json* Walk(const engine::Json& obj, const std::vector<std::string>& keys, const char* what) {
    const engine::Json* current = &obj;
    for (const auto& key : keys) {
        if (!current->is_object()) {
            engine::Debug::LogError(std::string("QZEngineHelper.") + what + ": the value before \"" + key + "\" is not a map");
            return nullptr;
        }
        auto it = current->find(key);
        // A missing key is an ordinary answer and is not logged, unlike a value of the wrong kind.
        if (it == current->end()) return nullptr;
        current = &*it;
    }
    return current;
}

// kind finishes the sentence "the value is not ...", so callers pass a phrase such as "a number".
void TypeError(const char* what, const char* kind) {
    engine::Debug::LogError(std::string("QZEngineHelper.") + what + ": the value is not " + kind);
}

bool EndsWith(const std::string& text, const std::string& end) {
    // The length test must come first, or the subtraction would wrap around. An empty end matches
    // any text.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Entries of a folder by name, so listings come out the same on every machine.
std::vector<fs::directory_entry> SortedEntries(const fs::path& folder) {
    std::vector<fs::directory_entry> entries;
    std::error_code ec;
    // The error_code forms keep file system errors from throwing: a folder that cannot be opened
    // gives an empty list, and an error midway ends the list with the entries read so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(*it);
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
    return entries;
}

std::string RemoveAll(std::string text, const std::string& part) {
    // Searching goes on from the place of the removal, not from the start. part must not be empty,
    // because find would then match at the same place forever.
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
    return text;
}

}  // namespace

std::string QZEngineHelper::ReadFileAllText(const std::string& path) { return ReadFileAllText(path, "utf-8"); }

std::string QZEngineHelper::ReadFileAllText(const std::string& path, const std::string& encoding) {
    // The marker may stand anywhere in the path, and it sends the call to the network instead of
    // the disk.
    if (path.find("://") != std::string::npos) {
        engine::HttpRequestOptions request;
        request.url = path;
        request.timeoutSeconds = kAddressTimeoutSeconds;
        engine::HttpResult result = engine::HttpTransfer::Perform(request);
        // An error page is not the file.
        if (result.failure != engine::HttpFailure::None || result.statusCode >= 400) return "";
        return Decode(std::move(result.body), encoding);
    }
    std::error_code ec;
    // A folder also counts as missing here, because only regular files pass. The error_code form
    // reports a bad path as false instead of throwing.
    if (!fs::is_regular_file(path, ec)) {
        engine::Debug::LogError("File not exist at: " + path);
        return "";
    }
    // Binary mode keeps the bytes as stored, line ends included, so that Decode sees exactly what
    // is in the file.
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    // Copying an empty buffer sets the stream's fail bit but leaves its text empty, so an empty
    // file simply reads as "".
    bytes << in.rdbuf();
    return Decode(bytes.str(), encoding);
}

std::string QZEngineHelper::GetSystemYMDHMS() {
    const engine::DateTime now = engine::WallClock::LocalNow();
    char text[32];
    // Zero padding keeps the width at 14 digits, so sorting the texts also sorts the times: 5
    // March 2024, 09:07:02 gives "20240305090702".
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", now.year, now.month, now.day, now.hour, now.minute, now.second);
    return text;
}

std::string QZEngineHelper::GetSystemYMD() {
    const engine::DateTime now = engine::WallClock::LocalNow();
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", now.year, now.month, now.day);
    return text;
}

int QZEngineHelper::RandomInt(int count) { return engine::Random::Range(0, count); }

// Calls without a key share this one entry, so a click accepted in one place holds back such
// clicks everywhere else.
bool QZEngineHelper::CanClick(float t) { return CanClick("_default_", t); }

bool QZEngineHelper::CanClick(const std::string& key, float t) {
    const float now = static_cast<float>(engine::Time::realtimeSinceStartup());
    auto it = s_canClickLastTimeMap.find(key);
    if (it == s_canClickLastTimeMap.end()) {
        s_canClickLastTimeMap[key] = now;
        return true;
    }
    // A refused click does not move the stored time, so fast tapping cannot extend the wait. With
    // t = 0.5 and a click accepted at 10.0, one at 10.3 is refused and one at 10.6 is accepted.
    if (now - it->second > t) {
        it->second = now;
        return true;
    }
    return false;
}

// The first and last characters are skipped by position, without checking that they are brackets.
// In "(3,4)" the comma is at 2 and last is 4, so the pieces are [1,2) and [3,4).
engine::Vector2 QZEngineHelper::ParsePositionString(const std::string& text) {
    const auto comma = text.find(',');
    if (comma == std::string::npos || comma == 0) return {0, 0};
    const std::size_t last = text.size() - 1;
    return {ParseNumber(Piece(text, 1, comma)), ParseNumber(Piece(text, comma + 1, last))};
}

engine::Vector2 QZEngineHelper::ParseVector2String(const std::string& text) {
    const auto comma = text.find(',');
    if (comma == std::string::npos) return {0, 0};
    const std::size_t last = text.size() - 1;
    // The offset of 2 steps over the comma and one blank, so the blank is required: "(3, 4)" gives
    // 3 and 4, but "(3,45)" would give 3 and 5.
    return {ParseNumber(Piece(text, 1, comma)), ParseNumber(Piece(text, comma + 2, last))};
}

engine::Vector3 QZEngineHelper::ParseVector3String(const std::string& text) {
    const auto first = text.find(',');
    const auto second = first == std::string::npos ? std::string::npos : text.find(',', first + 1);
    if (second == std::string::npos) return {0, 0, 0};
    const std::size_t last = text.size() - 1;
    // In "(1, 2, 3)" the commas are at 2 and 5 and last is 8, so the pieces are [1,2), [4,5) and
    // [7,8). With fewer than two commas the whole vector is zero.
    return {ParseNumber(Piece(text, 1, first)), ParseNumber(Piece(text, first + 2, second)),
            ParseNumber(Piece(text, second + 2, last))};
}

// The test for 0 dpi keeps the value from being multiplied by zero here, and from being divided by
// zero in Pixel2Dp.
float QZEngineHelper::Dp2Pixel(float dp) { return engine::Screen::dpi() == 0 ? dp : dp * DpiFactor(); }
engine::Vector2 QZEngineHelper::Dp2Pixel(const engine::Vector2& dp) { return {Dp2Pixel(dp.x), Dp2Pixel(dp.y)}; }
engine::Vector3 QZEngineHelper::Dp2Pixel(const engine::Vector3& dp) { return {Dp2Pixel(dp.x), Dp2Pixel(dp.y), Dp2Pixel(dp.z)}; }
float QZEngineHelper::Pixel2Dp(float pixel) { return engine::Screen::dpi() == 0 ? pixel : pixel / DpiFactor(); }
engine::Vector2 QZEngineHelper::Pixel2Dp(const engine::Vector2& px) { return {Pixel2Dp(px.x), Pixel2Dp(px.y)}; }
engine::Vector3 QZEngineHelper::Pixel2Dp(const engine::Vector3& px) { return {Pixel2Dp(px.x), Pixel2Dp(px.y), Pixel2Dp(px.z)}; }

bool QZEngineHelper::ScreenPointRaycastClosestPoint(const engine::Vector3& screenPoint, engine::RaycastHit& hit, int layerMask,
                                                    float distance, engine::Camera* camera) {
    hit = {};
    if (!camera) camera = engine::Camera::main();
    if (!camera) return false;
    const auto hits = engine::Physics::RaycastAll(camera->ScreenPointToRay(screenPoint), distance, layerMask);
    if (hits.empty()) return false;
    // The scan does not rely on the hits coming in order of distance. closest points into hits and
    // is copied out before that list goes away.
    const engine::RaycastHit* closest = &hits.front();
    for (const auto& h : hits) {
        if (h.distance < closest->distance) closest = &h;
    }
    hit = *closest;
    return true;
}

bool QZEngineHelper::IsScreenPointHitSceneObject(const engine::Vector3& screenPoint, engine::GameObject* obj,
                                                 engine::Camera* camera, engine::RaycastHit& hit, bool rayCastAll) {
    hit = {};
    // Unlike ScreenPointRaycastClosestPoint, a null camera is not replaced by the main one. The
    // overloads without a camera pass the main camera themselves and get false when there is none.
    if (!camera) return false;
    return HitsObject(camera->ScreenPointToRay(screenPoint), obj, hit, rayCastAll);
}

bool QZEngineHelper::IsScreenPointHitSceneObject(const engine::Vector3& screenPoint, engine::GameObject* obj, engine::Camera* camera) {
    engine::RaycastHit hit;
    return IsScreenPointHitSceneObject(screenPoint, obj, camera, hit, false);
}

bool QZEngineHelper::IsScreenPointHitSceneObject(const engine::Vector3& screenPoint, engine::GameObject* obj, engine::Camera* camera,
                                                 bool rayCastAll) {
    engine::RaycastHit hit;
    return IsScreenPointHitSceneObject(screenPoint, obj, camera, hit, rayCastAll);
}

bool QZEngineHelper::IsScreenPointHitSceneObject(const engine::Vector3& screenPoint, engine::GameObject* obj, bool rayCastAll) {
    engine::RaycastHit hit;
    return IsScreenPointHitSceneObject(screenPoint, obj, engine::Camera::main(), hit, rayCastAll);
}

bool QZEngineHelper::IsScreenPointHitSceneObject(const engine::Vector3& screenPoint, engine::GameObject* obj, engine::RaycastHit& hit,
                                                 bool rayCastAll) {
    return IsScreenPointHitSceneObject(screenPoint, obj, engine::Camera::main(), hit, rayCastAll);
}

bool QZEngineHelper::IsWorldPointHitSceneObject(const engine::Vector3& worldPoint, engine::GameObject* obj, engine::Camera* camera,
                                                engine::RaycastHit& hit, bool rayCastAll) {
    hit = {};
    if (!camera) return false;
    const engine::Vector3 origin = camera->transform()->position();
    // The world point only sets the direction. The ray has no distance limit, so an object behind
    // the point can be hit as well.
    return HitsObject(engine::Ray(origin, worldPoint - origin), obj, hit, rayCastAll);
}

bool QZEngineHelper::IsWorldPointHitSceneObject(const engine::Vector3& worldPoint, engine::GameObject* obj, engine::Camera* camera) {
    engine::RaycastHit hit;
    return IsWorldPointHitSceneObject(worldPoint, obj, camera, hit, false);
}

bool QZEngineHelper::IsWorldPointHitSceneObject(const engine::Vector3& worldPoint, engine::GameObject* obj, engine::Camera* camera,
                                                bool rayCastAll) {
    engine::RaycastHit hit;
    return IsWorldPointHitSceneObject(worldPoint, obj, camera, hit, rayCastAll);
}

bool QZEngineHelper::IsWorldPointHitSceneObject(const engine::Vector3& worldPoint, engine::GameObject* obj, bool rayCastAll) {
    engine::RaycastHit hit;
    return IsWorldPointHitSceneObject(worldPoint, obj, engine::Camera::main(), hit, rayCastAll);
}

bool QZEngineHelper::IsWorldPointHitSceneObject(const engine::Vector3& worldPoint, engine::GameObject* obj, engine::RaycastHit& hit,
                                                bool rayCastAll) {
    return IsWorldPointHitSceneObject(worldPoint, obj, engine::Camera::main(), hit, rayCastAll);
}

// Copies the terminator along with the text. A zero byte inside the text is copied too, but
// AnsiToStr stops reading there.
char* QZEngineHelper::CreateAnsi(const std::string& text) {
    char* buffer = new char[text.size() + 1];
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return buffer;
}

// Pairs with the new[] in CreateAnsi, so pass only buffers from there; null is allowed and does
// nothing.
void QZEngineHelper::ReleaseAnsi(char* buffer) { delete[] buffer; }

std::string QZEngineHelper::AnsiToStr(const char* buffer) { return buffer ? std::string(buffer) : std::string(); }

void QZEngineHelper::DebugDrawBounds(const Bounds& box) { DebugDrawBounds(box, engine::Color{1, 1, 1, 1}); }

void QZEngineHelper::DebugDrawBounds(const Bounds& box, const engine::Color& color) {
    const engine::Vector3 lo = box.center - box.size * 0.5f;
    const engine::Vector3 hi = box.center + box.size * 0.5f;
    // Bit 0 of the index picks x, bit 1 y and bit 2 z. Corner 5 (binary 101) is therefore high x,
    // low y, high z.
    auto corner = [&](int i) { return engine::Vector3(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z); };
    // Corners i and j share an edge when their indices differ in exactly one bit.
    for (int i = 0; i < 8; ++i) {
        for (int bit : {1, 2, 4}) {
            // Going only from a clear bit to a set one draws an edge from one of its ends: 8
            // corners times 3 bits, halved, makes 12 lines.
            if (!(i & bit)) DebugDrawLine(corner(i), corner(i | bit), color, 0.f);
        }
    }
}

void QZEngineHelper::DebugDrawLine(const engine::Vector3& start, const engine::Vector3& end, const engine::Color& color,
                                   float seconds) {
    auto& lines = Lines();
    // Expired lines are removed on each add, because DebugLines only filters its copy. Otherwise
    // the list would keep growing.
    lines.erase(std::remove_if(lines.begin(), lines.end(), [](const DebugLine& l) { return !Alive(l); }), lines.end());
    DebugLine line{start, end, color, engine::Time::unscaledTime() + seconds, engine::Time::frameCount(), seconds <= 0};
    lines.push_back(line);
}

std::vector<QZEngineHelper::DebugLine> QZEngineHelper::DebugLines() {
    std::vector<DebugLine> out;
    for (const auto& l : Lines()) {
        // Lines may have expired since the last add, so they are tested again here.
        if (Alive(l)) out.push_back(l);
    }
    return out;
}

const engine::Json* QZEngineHelper::ReadDictObjectByKeys(const engine::Json& obj, const std::vector<std::string>& keys) {
    return Walk(obj, keys, "ReadDictObjectByKeys");
}

std::optional<std::string> QZEngineHelper::ReadDictStringByKeys(const engine::Json& obj, const std::vector<std::string>& keys) {
    const engine::Json* value = Walk(obj, keys, "ReadDictStringByKeys");
    // A stored JSON null counts as absent and is not logged, while the number reads below treat it
    // as a type error.
    if (!value || value->is_null()) return std::nullopt;
    if (!value->is_string()) {
        TypeError("ReadDictStringByKeys", "a text");
        return std::nullopt;
    }
    return value->get<std::string>();
}

float QZEngineHelper::ReadDictFloatByKeys(const engine::Json& obj, const std::vector<std::string>& keys) {
    const engine::Json* value = Walk(obj, keys, "ReadDictFloatByKeys");
    // A missing key and a stored 0 look the same to the caller; ReadDictObjectByKeys can tell them
    // apart.
    if (!value) return 0;
    if (!value->is_number()) {
        TypeError("ReadDictFloatByKeys", "a number");
        return 0;
    }
    return value->get<float>();
}

int QZEngineHelper::ReadDictIntByKeys(const engine::Json& obj, const std::vector<std::string>& keys) {
    const engine::Json* value = Walk(obj, keys, "ReadDictIntByKeys");
    if (!value) return 0;
    if (!value->is_number_integer()) {
        TypeError("ReadDictIntByKeys", "a whole number");
        return 0;
    }
    // Read wide first so that 3000000000 is caught by the range test instead of being cut down to
    // some other int.
    const auto wide = value->get<long long>();
    if (wide < INT32_MIN || wide > INT32_MAX) {
        TypeError("ReadDictIntByKeys", "within the int range");
        return 0;
    }
    return static_cast<int>(wide);
}

std::vector<std::string>& QZEngineHelper::QueryAllFilePaths(const std::string& root, bool needMeta,
                                                            const std::vector<std::string>* excludeDirs) {
    // The caller gets a reference to the shared list, which the next query empties; copy it to
    // keep it. RecursionDirToFilePaths called directly adds to whatever is already there.
    s_filePaths.clear();
    RecursionDirToFilePaths(root, needMeta, excludeDirs);
    return s_filePaths;
}

void QZEngineHelper::RecursionDirToFilePaths(const std::string& root, bool needMeta, const std::vector<std::string>* excludeDirs) {
    std::error_code ec;
    // The exclusion test runs at each level, the root included, so an excluded folder drops out
    // with everything below it. A missing root leaves the list as it was, without a log line.
    if (!fs::is_directory(root, ec) || !IsDirTestPassed(root, excludeDirs)) return;
    const auto entries = SortedEntries(root);
    for (const auto& entry : entries) {
        if (!entry.is_regular_file(ec)) continue;
        const std::string file = entry.path().string();
        if (!needMeta) {
            if (!EndsWith(file, ".meta")) s_filePaths.push_back(file);
        } else if (!fs::is_directory(RemoveAll(file, ".meta"), ec)) {
            s_filePaths.push_back(file);
        }
    }
    // A link to a folder is not followed: one back to an ancestor would list the same files
    // again and again, without end.
    for (const auto& entry : entries) {
        if (entry.is_directory(ec) && !entry.is_symlink(ec)) RecursionDirToFilePaths(entry.path().string(), needMeta, excludeDirs);
    }
}

// Compares the end of the path as plain text, not as a folder name: "Temp" also excludes "MyTemp",
// while "/Temp" does not. An empty text in the list excludes every folder.
bool QZEngineHelper::IsDirTestPassed(const std::string& folder, const std::vector<std::string>* excludeDirs) {
    if (!excludeDirs) return true;
    for (const auto& end : *excludeDirs) {
        if (EndsWith(folder, end)) return false;
    }
    return true;
}
