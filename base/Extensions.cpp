/*
 * Turns delimited text into numbers, moves and deletes folders, converts between objects and
 * hierarchy paths, tests UI corners against the screen, and copies, scales and trims textures
 * pixel by pixel. The helpers in the unnamed namespace do the shared work: both number parsers run
 * through ParseList, and Resize, which Scale relies on, reads its source through Sample. Bad input
 * is answered with a null, an empty or a false result, in many cases with a log line. The last
 * part wires a press animation to an object's EventTriggerListener and calls the click handler
 * when the release tween ends.
 */
#include "base/Extensions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <system_error>

#include "base/EventTriggerListener.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Texture2D.h"

namespace fs = std::filesystem;

namespace {

// Empty pieces are kept, so "a,,b" gives three and an empty string gives one. There is at least
// one piece in every result, which FindByHierarchyPath relies on when it reads pieces[0].
std::vector<std::string> Split(const std::string& str, char delimiter) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = str.find(delimiter, start);
        pieces.push_back(str.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return pieces;
}

std::string Trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// Parses the whole piece (blanks around it allowed) or nothing.
template <class T>
bool ParseNumber(const std::string& piece, T& out) {
    const std::string t = Trimmed(piece);
    if (t.empty()) return false;
    const char* begin = t.data();
    const char* end = t.data() + t.size();
    if (*begin == '+') {  // from_chars takes no plus sign; one sign at most
        ++begin;
        if (begin == end || *begin == '+' || *begin == '-') return false;
    }
    // from_chars ignores the locale and stops at the first character that doesn't fit. Comparing
    // stop with end therefore rejects "12px", and "3.5" for an int; a number too large for T comes
    // back in ec.
    const auto [stop, ec] = std::from_chars(begin, end, out);
    if (ec != std::errc() || stop != end) return false;
    // from_chars also accepts "inf" and "nan", which are refused here.
    if constexpr (std::is_floating_point_v<T>) return std::isfinite(out);
    return true;
}

// A piece that is no number is left out, so later values move up: "1,x,3" gives 1 and 3. Callers
// can't take the position in the text as the index.
template <class T>
std::vector<T> ParseList(const std::string& str, char delimiter, bool logEachPiece) {
    std::vector<T> out;
    for (const std::string& piece : Split(str, delimiter)) {
        if (logEachPiece) engine::Debug::Log("===>" + piece + "    with " + std::string(1, delimiter));
        T value{};
        if (ParseNumber(piece, value)) {
            out.push_back(value);
        } else {
            engine::Debug::LogWarning("Extensions: \"" + piece + "\" is not a number; skipped");
        }
    }
    return out;
}

// Only the first character of a delimiter string counts, and an empty one means a comma. With "||"
// the text "1||2" has an empty piece in the middle, which ParseList skips with a warning.
char FirstChar(const std::string& delimiter) { return delimiter.empty() ? ',' : delimiter[0]; }

// The path without trailing blanks and separators of either kind, for comparing by parts.
fs::path CleanDirectory(const std::string& path) {
    std::string s = path;
    while (!s.empty() && (s.back() == '\\' || s.back() == '/' || s.back() == ' ' || s.back() == '\t')) s.pop_back();
    std::replace(s.begin(), s.end(), '\\', '/');
    // Resolves "." and ".." by text alone, without the disk: "a/./b/../c" becomes "a/c".
    return fs::path(s).lexically_normal();
}

// Compares whole path parts, not characters: "a/b/c" lies in "a/b", but "a/bc" doesn't. Equal
// paths count as inside, so a folder can't be moved onto itself.
bool IsInside(const fs::path& inner, const fs::path& outer) {
    auto mismatch = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
    return mismatch.first == outer.end();
}

bool MoveFile(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (!ec) return true;
    // Another file system: copy, then remove the original only once the copy stands.
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) return false;
    // The copy already stands, so the file counts as moved whatever the remove reports.
    fs::remove(from, ec);
    return true;
}

// Blends the four nearest pixels, with pixel centres at half positions. For width 4 and u 0.5, x
// is 1.5, so pixels 1 and 2 count half each. The clamp repeats the border pixels instead of
// reading outside.
engine::Color Sample(const engine::Texture2D& src, float u, float v) {
    const int w = src.width(), h = src.height();
    const float x = std::clamp(u * w - 0.5f, 0.f, static_cast<float>(w - 1));
    const float y = std::clamp(v * h - 0.5f, 0.f, static_cast<float>(h - 1));
    const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    const int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
    const float fx = x - x0, fy = y - y0;
    const engine::Color a = src.GetPixel(x0, y0), b = src.GetPixel(x1, y0);
    const engine::Color c = src.GetPixel(x0, y1), d = src.GetPixel(x1, y1);
    auto lerp = [](const engine::Color& p, const engine::Color& q, float t) {
        return engine::Color{p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
    };
    return lerp(lerp(a, b, fx), lerp(c, d, fx), fy);
}

}  // namespace

std::vector<float> Extensions::ToFloatArray(const std::string& str, char delimiter) {
    return ParseList<float>(str, delimiter, false);
}
std::vector<float> Extensions::ToFloatArray(const std::string& str, const std::string& delimiter) {
    return ToFloatArray(str, FirstChar(delimiter));
}
std::vector<int> Extensions::ToIntArray(const std::string& str, char delimiter) {
    return ParseList<int>(str, delimiter, true);
}
std::vector<int> Extensions::ToIntArray(const std::string& str, const std::string& delimiter) {
    return ToIntArray(str, FirstChar(delimiter));
}

// Month to second are padded to two digits, so 3 becomes 03. With four-digit years the strings are
// 14 characters long and sort in time order.
std::string Extensions::GetTarviDateString(const engine::DateTime& t) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d%02d%02d%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return buf;
}

// value & (value - 1) clears the lowest set bit: 8 & 7 is 0, 12 & 11 is 8. The lower bound shuts
// out 0 and negative numbers, and also 1.
bool Extensions::IsPowerOfTwo(long long value) { return value >= 2 && (value & (value - 1)) == 0; }

bool Extensions::IsPowerOfFour(long long value) {
    // A single bit, on an even position: 4 = bit 2, 16 = bit 4, ...
    return IsPowerOfTwo(value) && (value & 0x5555555555555555LL) != 0;
}

void Extensions::DeleteDirectory(const std::string& targetDir) {
    std::error_code ec;
    const fs::path root(targetDir);
    // symlink_status doesn't follow links, so a link to a folder is left alone, as is a path that
    // is no folder.
    if (!fs::is_directory(fs::symlink_status(root, ec))) return;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // Gives the owner full rights before the iterator steps into a folder, so that it can be
        // listed and emptied.
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add | fs::perm_options::nofollow, ec);
        // An entry whose rights can't be changed must not end the loop, which stops on any error
        // left in ec.
        ec.clear();
    }
    fs::remove_all(root, ec);
    if (ec) engine::Debug::LogError("Extensions.DeleteDirectory: " + targetDir + ": " + ec.message());
}

bool Extensions::MoveDirectory(const std::string& source, const std::string& target) {
    const fs::path from = CleanDirectory(source);
    const fs::path to = CleanDirectory(target);
    std::error_code ec;
    // from is empty for a path made only of separators, so a bare "/" is refused.
    if (from.empty() || !fs::is_directory(from, ec)) {
        engine::Debug::LogError("Extensions.MoveDirectory: no folder " + source);
        return false;
    }
    if (IsInside(to, from)) {
        engine::Debug::LogError("Extensions.MoveDirectory: " + target + " lies inside " + source + "; nothing moved");
        return false;
    }
    // Files grouped by folder, so each destination folder is made once.
    std::map<fs::path, std::vector<fs::path>> byFolder;
    // The whole tree is listed before anything moves, so the iterator never walks folders that are
    // changing. Only files and links are recorded; an empty folder gets no entry and isn't made at
    // the target.
    for (auto it = fs::recursive_directory_iterator(from, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec) || it->is_symlink(ec)) byFolder[it->path().parent_path()].push_back(it->path());
    }
    // An incomplete list must stop the move here: the source is deleted at the end, together with
    // files that were never listed.
    if (ec) {
        engine::Debug::LogError("Extensions.MoveDirectory: cannot list " + source + ": " + ec.message());
        return false;
    }
    bool allMoved = true;
    for (const auto& [folder, files] : byFolder) {
        // Rebuilds the same layout under the target: moving "a" to "b", the folder "a/x" has the
        // relative path "x" and goes to "b/x".
        const fs::path dest = to / folder.lexically_relative(from);
        fs::create_directories(dest, ec);
        for (const fs::path& file : files) {
            if (!MoveFile(file, dest / file.filename())) {
                engine::Debug::LogError("Extensions.MoveDirectory: cannot move " + file.string());
                allMoved = false;
            }
        }
    }
    // Keeps the source while it still holds files that failed to move. Those moved before stay at
    // the target, so false can mean a partly finished move.
    if (!allMoved) return false;
    fs::remove_all(from, ec);
    return true;
}

std::string Extensions::GetHierarchyPath(const engine::GameObject* obj) {
    if (!obj) return "";
    const std::string path = GetHierarchyPath(obj->transform());
    // Drops the leading slash that the transform overload puts in front: "Canvas/Panel" here,
    // "/Canvas/Panel" there.
    return path.empty() ? path : path.substr(1);
}

std::string Extensions::GetHierarchyPath(const engine::Transform* transform) {
    std::string path;
    for (const engine::Transform* t = transform; t; t = t->parent()) path = "/" + t->gameObject()->name() + path;
    return path;
}

// Expects the form without a leading slash, as the object overload above returns it, and searches
// the active scene only. The first match is taken at each level with no way back: of two roots
// called "UI", only the first is searched. A missing name sets current to null, which ends the
// loop.
engine::Transform* Extensions::FindByHierarchyPath(const std::string& path) {
    if (path.empty()) return nullptr;
    const std::vector<std::string> pieces = Split(path, '/');
    engine::Transform* current = nullptr;
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
        if (root->name() == pieces[0]) {
            current = root->transform();
            break;
        }
    }
    for (std::size_t i = 1; current && i < pieces.size(); ++i) {
        engine::Transform* next = nullptr;
        for (engine::Transform* child : current->children()) {
            if (child->gameObject()->name() == pieces[i]) {
                next = child;
                break;
            }
        }
        current = next;
    }
    return current;
}

engine::Rect Extensions::IntersectionWith(const engine::Rect& rect, const engine::Rect& other) {
    // The overlap runs from the larger minimum to the smaller maximum: x ranges 0 to 4 and 2 to 6
    // give 2 to 4.
    const engine::Vector2 mn(std::max(rect.xMin(), other.xMin()), std::max(rect.yMin(), other.yMin()));
    const engine::Vector2 mx(std::min(rect.xMax(), other.xMax()), std::min(rect.yMax(), other.yMax()));
    return engine::Rect::MinMax(mn, mx);
}

int Extensions::CountCornersVisibleFrom(const engine::RectTransform* rectTransform, const engine::Camera* camera) {
    // A null argument counts as no corner in view, so both visibility tests below return false for
    // it.
    if (!rectTransform || !camera) return 0;
    const engine::Rect screen{0, 0, static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
    int count = 0;
    for (const engine::Vector3& corner : rectTransform->GetWorldCorners()) {
        const engine::Vector3 p = camera->WorldToScreenPoint(corner);
        if (screen.Contains({p.x, p.y})) ++count;
    }
    return count;
}

bool Extensions::IsFullyVisibleFrom(const engine::RectTransform* rectTransform, const engine::Camera* camera) {
    return CountCornersVisibleFrom(rectTransform, camera) == 4;
}

bool Extensions::IsVisibleFrom(const engine::RectTransform* rectTransform, const engine::Camera* camera) {
    return CountCornersVisibleFrom(rectTransform, camera) > 0;
}

// Fits the texture's aspect r into the box and centres it. A 200x100 texture in a 100x100 box has
// r = 2 against a box aspect of 1, so the width decides: 100x50 at (0, 25). isRotate uses the
// aspect of the texture turned by 90 degrees. If one box side is 0 or less, the other decides
// alone.
engine::Rect Extensions::BestFit(const engine::Texture2D& tex, float width, float height, float scale, bool isRotate) {
    if (tex.width() <= 0 || tex.height() <= 0) return {};
    const float r = isRotate ? static_cast<float>(tex.height()) / tex.width() : static_cast<float>(tex.width()) / tex.height();
    float w, h;
    if (width <= 0 || (height > 0 && width / height >= r)) {
        h = height * scale;
        w = h * r;
    } else {
        w = width * scale;
        h = w / r;
    }
    return {(width - w) / 2, (height - h) / 2, w, h};
}

std::shared_ptr<engine::Texture2D> Extensions::Resize(const std::shared_ptr<engine::Texture2D>& src, int targetX, int targetY,
                                                      const engine::Material*) {
    if (!src) return nullptr;
    if (targetX <= 0 || targetY <= 0 || src->width() <= 0 || src->height() <= 0) {
        engine::Debug::LogError("Extensions.Resize: cannot resize " + src->name() + " to " + std::to_string(targetX) + "x" +
                                std::to_string(targetY));
        return nullptr;
    }
    auto out = std::make_shared<engine::Texture2D>(targetX, targetY, engine::TextureFormat::ARGB32, false);
    for (int y = 0; y < targetY; ++y) {
        for (int x = 0; x < targetX; ++x) {
            // Each target pixel samples at its own centre. From width 4 to 2, pixel 0 has u =
            // 0.25, which is position 0.5 in the source: an even mix of pixels 0 and 1.
            out->SetPixel(x, y, Sample(*src, (x + 0.5f) / targetX, (y + 0.5f) / targetY));
        }
    }
    out->Apply();
    out->SetName(src->name());
    return out;
}

// At scale 1 or more the source itself is returned, not a copy, so changes to the result reach it.
// Below that, sizes are cut to whole pixels: 5 at 0.5 gives 2, and 1 at 0.5 gives 0, which Resize
// logs and answers with null.
std::shared_ptr<engine::Texture2D> Extensions::Scale(const std::shared_ptr<engine::Texture2D>& src, float scale,
                                                     const engine::Material* mat) {
    if (scale == 1.f) return src;
    if (scale > 1.f) {
        engine::Debug::LogError("Error scale");
        return src;
    }
    if (!src) return nullptr;
    return Resize(src, static_cast<int>(src->width() * scale), static_cast<int>(src->height() * scale), mat);
}

std::shared_ptr<engine::Texture2D> Extensions::CreateTextureFromAtlas(const engine::Texture2D& mainTexture, const engine::Rect& rect,
                                                                      int fullWidth, int fullHeight) {
    // fullWidth and fullHeight must not be negative, since std::clamp needs its lower bound first.
    const int width = std::clamp(static_cast<int>(rect.width), 0, fullWidth);
    const int height = std::clamp(static_cast<int>(rect.height), 0, fullHeight);
    if (width == 0 || height == 0) return nullptr;
    const int startX = std::clamp(static_cast<int>(rect.x), 0, fullWidth);
    const int startY = std::clamp(static_cast<int>(rect.y), 0, fullHeight);
    // Reads stop at the atlas' last column and row, and never reach past the texture.
    const int lastX = std::min(fullWidth, mainTexture.width()) - 1;
    const int lastY = std::min(fullHeight, mainTexture.height()) - 1;
    if (lastX < 0 || lastY < 0) return nullptr;
    auto out = std::make_shared<engine::Texture2D>(width, height, engine::TextureFormat::ARGB32, false);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The output keeps its size at the edge by repeating the last column or row. With
            // lastX 99, startX 98 and width 4, the columns read are 98, 99, 99, 99.
            out->SetPixel(x, y, mainTexture.GetPixel(std::min(startX + x, lastX), std::min(startY + y, lastY)));
        }
    }
    out->Apply();
    return out;
}

// Returns the transparent margins in the order top, bottom, left, right. In an 8x10 texture with
// visible pixels in columns 1 to 5 and rows 2 to 6 they are 3, 2, 1, 2. None means that no pixel
// is visible.
std::optional<std::array<int, 4>> Extensions::GetTrimMaxValue(const engine::Texture2D& texture) {
    const int w = texture.width(), h = texture.height();
    const auto& px = texture.pixels();
    // Four bytes per pixel with alpha last; any alpha above 0 counts as visible. The cast keeps y
    // * w from overflowing an int.
    auto visible = [&](int x, int y) { return px[(static_cast<std::size_t>(y) * w + x) * 4 + 3] != 0; };
    int minX = w, maxX = -1, minY = h, maxY = -1;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!visible(x, y)) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    if (maxX < 0) return std::nullopt;
    // Rows count from the bottom, so the top margin lies above maxY.
    return std::array<int, 4>{h - 1 - maxY, minY, minX, w - 1 - maxX};
}

// A margin of -1 is measured from the picture, the others are used as given. Margins 3, 2, 1, 2 on
// an 8x10 texture leave 5x5. Any other negative margin, or margins that leave no pixel, give null.
std::shared_ptr<engine::Texture2D> Extensions::TrimCustom(const engine::Texture2D& src, int up, int down, int left, int right) {
    if (up == -1 || down == -1 || left == -1 || right == -1) {
        const std::optional<std::array<int, 4>> margins = GetTrimMaxValue(src);
        if (!margins) {
            engine::Debug::LogWarning("Extensions.TrimCustom: " + src.name() + " has no visible pixel; nothing to trim");
            return nullptr;
        }
        if (up == -1) up = (*margins)[0];
        if (down == -1) down = (*margins)[1];
        if (left == -1) left = (*margins)[2];
        if (right == -1) right = (*margins)[3];
    }
    const int width = src.width() - left - right;
    const int height = src.height() - up - down;
    if (up < 0 || down < 0 || left < 0 || right < 0 || width <= 0 || height <= 0) {
        engine::Debug::LogWarning("Extensions.TrimCustom: the margins leave nothing of " + src.name());
        return nullptr;
    }
    auto out = std::make_shared<engine::Texture2D>(width, height, engine::TextureFormat::ARGB32, false);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) out->SetPixel(x, y, src.GetPixel(left + x, down + y));
    }
    out->Apply();
    out->SetName(src.name());
    return out;
}

std::vector<std::shared_ptr<engine::Texture2D>> Extensions::ToTextureArray(const std::vector<std::shared_ptr<engine::Asset>>& list) {
    std::vector<std::shared_ptr<engine::Texture2D>> out;
    out.reserve(list.size());
    // An item that is no texture becomes a null entry, so the result keeps the length and order of
    // list.
    for (const auto& item : list) out.push_back(std::dynamic_pointer_cast<engine::Texture2D>(item));
    return out;
}

// Replaces OnDown and OnUp on the object's listener and leaves its other delegates alone. Even
// without doScale the release tween runs, because onClick hangs on its end: the click comes after
// the 0.1 delay and the 0.1 tween. The object ends at scale 1, whatever scale it had before.
void Extensions::OnUpClick(engine::GameObject* go, std::function<void(engine::GameObject*, engine::PointerEventData&)> onClick,
                           bool doScale) {
    if (!go) return;
    EventTriggerListener* listener = EventTriggerListener::Get(go);
    static const std::string kTweenId = "common_button_rotate";
    listener->OnDown = [doScale](engine::GameObject* obj, engine::PointerEventData&) {
        if (!doScale) return;
        engine::tween::DOScale(obj->transform(), 0.8f, 0.1f).SetEase(engine::tween::Ease::InBack).SetId(kTweenId);
    };
    listener->OnUp = [onClick](engine::GameObject* obj, engine::PointerEventData& data) {
        // The handler runs after this call has returned. By then the object may be destroyed, so
        // ref is tested first, and the event data is copied because the reference is only sure to
        // hold during the call.
        engine::Ref<engine::GameObject> ref(obj);
        engine::PointerEventData copy = data;
        engine::tween::DOScale(obj->transform(), 1.f, 0.1f)
            .SetDelay(0.1f)
            .SetEase(engine::tween::Ease::OutBack)
            .SetId(kTweenId)
            .OnComplete([ref, copy, onClick]() mutable {
                if (ref && onClick) onClick(ref.get(), copy);
            });
    };
}
