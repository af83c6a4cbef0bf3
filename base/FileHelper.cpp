/*
 * Reads, writes, copies and deletes files, and turns property lists into JSON, for sources that
 * may be local paths or addresses. IsUrlPath decides the route of a read: addresses go through
 * UrlLoader, polled either in a blocking loop with a time limit or once per frame in a coroutine,
 * while local paths end in ReadLocalFile. Whole buffers are written by WriteWhole, which leaves no
 * partial file behind. A property list passes checks on its raw bytes, then the library's parser,
 * then a check on the parsed tree, and only then the recursive conversion. Failures come back as
 * false, zero, null or empty values, in many cases with a log line.
 */
#include "base/FileHelper.h"

#include <plist/plist.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/CryptUtils.h"
#include "base/UrlLoader.h"
#include "engine/app/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/ui/Texture2D.h"

namespace fs = std::filesystem;

namespace {

// Removes one leading UTF-8 byte order mark (EF BB BF). Shorter or unmarked text comes back
// unchanged. The argument is taken by value so that callers can move a large buffer in.
std::string StripBom(std::string text) {
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF && static_cast<unsigned char>(text[1]) == 0xBB &&
        static_cast<unsigned char>(text[2]) == 0xBF) {
        text.erase(0, 3);
    }
    return text;
}

// Sizes the buffer by seeking to the end, then reads everything at once. An empty file is a
// success with an empty result. After a failed read the buffer is cleared, so a caller that goes
// on after an error sees no partial data.
bool ReadLocalFile(const std::string& path, std::string& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "Cannot open file: " + path;
        return false;
    }
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    // tellg gives -1 when the position cannot be read; this must be caught before the cast below,
    // which would turn it into a huge size.
    if (size < 0) {
        error = "Cannot read file: " + path;
        return false;
    }
    out.resize(static_cast<std::size_t>(size));
    if (size > 0 && !in.read(out.data(), size)) {
        error = "Cannot read file: " + path;
        out.clear();
        return false;
    }
    return true;
}

// Fetches an address on the caller's thread, giving up after the real-time limit.
bool FetchBlocking(const std::string& url, std::string& out, std::string& error) {
    UrlLoader loader(url);
    const double start = engine::RealClock::Now();
    while (!loader.Poll(5)) {
        if (engine::RealClock::Now() - start > FileHelper::kBlockingReadLimitSeconds) {
            loader.Dispose();
            error = "timed out after 10 s";
            return false;
        }
    }
    // A finished Poll means the transfer ended, not that it succeeded; only the error text tells
    // the two apart.
    if (!loader.error().empty()) {
        error = loader.error();
        return false;
    }
    out = loader.bytes();
    return true;
}

// A bare file name has an empty parent path and needs no folder, so it counts as success. A folder
// that already exists is no error for create_directories either.
bool EnsureFolderOf(const std::string& path, std::string& error) {
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) return true;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        error = "Cannot create folder " + folder.string() + ": " + ec.message();
        return false;
    }
    return true;
}

// Opening truncates, so earlier content is gone even when the write then fails. Null bytes or a
// zero length produce an empty file and true. With createFolder false a missing folder makes the
// open fail.
bool WriteWhole(const std::string& path, const void* bytes, std::size_t length, bool createFolder) {
    std::string error;
    if (createFolder && !EnsureFolderOf(path, error)) {
        engine::Debug::LogError(error);
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        engine::Debug::LogError("Cannot write file: " + path);
        return false;
    }
    if (bytes && length > 0) out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(length));
    // Closing flushes the stream's buffer, so a full disk may show only now; the state has to be
    // tested after this call, not before it.
    out.close();
    if (!out) {
        engine::Debug::LogError("Cannot write file: " + path);
        std::error_code ec;
        // A half-written file could later be taken for a complete one, so it is removed; the
        // outcome of the removal itself is ignored.
        fs::remove(path, ec);
        return false;
    }
    return true;
}

// Formats in UTC, which is what the closing Z states: 978307200 gives "2001-01-01T00:00:00Z".
// gmtime_r fills the local struct instead of a buffer shared between threads.
std::string Iso8601(std::int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

// Calls visit(key, value) for each entry of a dictionary node, in the list's order.
template <class Visit>
void ForEachDictItem(plist_t dict, Visit visit) {
    plist_dict_iter it = nullptr;
    plist_dict_new_iter(dict, &it);
    while (true) {
        char* key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(dict, it, &key, &value);
        if (value) visit(key, value);
        // The library allocates each key for the caller, so a visitor must copy a key it wants to
        // keep. The value still belongs to the dictionary and must not be freed here.
        std::free(key);
        // The iterator reports its end through a null value, which is the loop's only exit.
        if (!value) break;
    }
    std::free(it);
}

// Deeper nesting than this is refused: the conversion recurses once per level.
constexpr int kMaxPlistDepth = 256;

// Why the list cannot be converted (too deep, or a text holding a NUL byte, on which the
// library's text getter aborts the process); empty when it can.
std::string PlistProblem(plist_t root) {
    // An explicit stack replaces recursion, so a deeply nested list cannot exhaust the call stack
    // during the very check for depth. The root counts as level 1: level 256 passes and level 257
    // is refused.
    std::vector<std::pair<plist_t, int>> stack{{root, 1}};
    while (!stack.empty()) {
        // Copied, not referenced: the pop below and the pushes in the cases would leave a
        // reference dangling.
        auto [node, depth] = stack.back();
        stack.pop_back();
        if (depth > kMaxPlistDepth) return "nested deeper than " + std::to_string(kMaxPlistDepth) + " levels";
        switch (plist_get_node_type(node)) {
            case PLIST_STRING: {
                std::uint64_t length = 0;
                // This getter exposes the node's own buffer with its length, so the search can
                // look past a NUL and there is nothing to free.
                const char* text = plist_get_string_ptr(node, &length);
                if (text && std::memchr(text, '\0', length) != nullptr) return "a text holds a NUL byte";
                break;
            }
            case PLIST_ARRAY: {
                const std::uint32_t n = plist_array_get_size(node);
                for (std::uint32_t i = 0; i < n; ++i) stack.emplace_back(plist_array_get_item(node, i), depth + 1);
                break;
            }
            case PLIST_DICT:
                ForEachDictItem(node, [&, depth = depth](const char*, plist_t value) { stack.emplace_back(value, depth + 1); });
                break;
            default: break;
        }
    }
    return "";
}

// Big-endian unsigned integer of width bytes at pos; false past the end.
bool ReadBigEndian(std::string_view bytes, std::uint64_t pos, unsigned width, std::uint64_t& value) {
    // The room is tested by subtraction because pos comes from the file and pos + width could wrap
    // around. On failure value keeps what it held.
    if (width == 0 || width > 8 || pos > bytes.size() || bytes.size() - pos < width) return false;
    value = 0;
    // The first byte is the most significant: 01 02 with width 2 gives 1 * 256 + 2 = 258.
    for (unsigned i = 0; i < width; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[pos + i]);
    return true;
}

// The object table of a binary list, as far as the checks below need it: where each
// object starts, its kind and element count, and the objects a container refers to.
class BinaryPlistObjects {
public:
    // False when the trailer or the offset table does not fit the file.
    bool Open(std::string_view bytes) {
        // The last 32 bytes describe the rest: byte 6 holds the width of an offset, byte 7 the
        // width of a reference, and three 8-byte numbers from byte 8 on hold the object count, the
        // top object and the position of the offset table. end_ is where this trailer starts, and
        // later reads of markers and contents are checked against it.
        constexpr std::size_t kHeader = 8, kTrailer = 32;
        if (bytes.size() < kHeader + kTrailer) return false;
        bytes_ = bytes;
        end_ = bytes.size() - kTrailer;
        offsetSize_ = static_cast<unsigned char>(bytes[end_ + 6]);
        refSize_ = static_cast<unsigned char>(bytes[end_ + 7]);
        if (!ReadBigEndian(bytes, end_ + 8, 8, count_) || !ReadBigEndian(bytes, end_ + 16, 8, top_) ||
            !ReadBigEndian(bytes, end_ + 24, 8, table_)) {
            return false;
        }
        // Dividing the room avoids the overflow that count_ * offsetSize_ could have. A 140-byte
        // file has end_ 108; with table_ 100 and one-byte offsets it may claim at most 8 objects.
        // The bound also keeps table_ + i * offsetSize_ in Object from wrapping, and keeps the
        // arrays of the nesting check in proportion to the file.
        return offsetSize_ >= 1 && offsetSize_ <= 8 && refSize_ >= 1 && refSize_ <= 8 && table_ <= end_ &&
               count_ <= (end_ - table_) / offsetSize_;
    }
    std::uint64_t count() const { return count_; }
    // Passed on as the trailer states it; whoever uses it as an index must compare it with count()
    // first.
    std::uint64_t top() const { return top_; }

    // Object i's kind (the marker's high four bits), its length (characters, code units or
    // elements) and where its contents start; false when it does not fit the file.
    bool Object(std::uint64_t i, unsigned& kind, std::uint64_t& length, std::uint64_t& start) const {
        // The offset table turns the index into a position, and the byte there is the marker. A
        // marker of 0xD3 gives kind 0xD and length 3, a dictionary of three pairs.
        std::uint64_t at = 0;
        if (i >= count_ || !ReadBigEndian(bytes_, table_ + i * offsetSize_, offsetSize_, at) || at >= end_) return false;
        const unsigned marker = static_cast<unsigned char>(bytes_[at]);
        kind = marker >> 4;
        length = marker & 0x0F;
        start = at + 1;
        // Only for these kinds does a low half of 15 mean that the real length follows; for other
        // kinds the low bits are passed on as they are.
        const bool counted = (kind >= 0x4 && kind <= 0x7) || kind == 0xA || kind == 0xC || kind == 0xD;
        if (counted && length == 0x0F) {
            // The length follows as an integer object: 0x1n, then 2^n bytes.
            if (start >= end_) return false;
            const unsigned lengthMarker = static_cast<unsigned char>(bytes_[start]);
            // Limits the length field to 1, 2, 4 or 8 bytes. For the bytes 5F 10 20 the width is
            // 1, the length 32, and the text starts three bytes after the object's own position.
            if ((lengthMarker >> 4) != 0x1 || (lengthMarker & 0x0F) > 3) return false;
            const unsigned width = 1u << (lengthMarker & 0x0F);
            if (!ReadBigEndian(bytes_, start + 1, width, length)) return false;
            start += 1 + width;
        }
        // start may equal end_, which is right for an empty object directly before the trailer.
        // Whether the contents fit as well is left to Text and RefCount, which know the size of an
        // element.
        return start <= end_;
    }
    // The text of a text object (ASCII, UTF-16 or UTF-8), as stored; false for other kinds.
    bool Text(std::uint64_t i, std::string_view& text, unsigned& unit) const {
        unsigned kind = 0;
        std::uint64_t length = 0, start = 0;
        if (!Object(i, kind, length, start) || (kind != 0x5 && kind != 0x6 && kind != 0x7)) return false;
        // Kind 6 counts two-byte code units, so a length of 5 covers 10 bytes. The next line
        // divides the room by the unit because a stated length times two could overflow.
        unit = kind == 0x6 ? 2 : 1;
        if (length > (end_ - start) / unit) return false;
        // A view into the caller's bytes, not a copy.
        text = bytes_.substr(start, length * unit);
        return true;
    }
    // How many objects a container refers to (a dictionary: its keys, then its values); 0
    // for other kinds or when its references do not fit the file.
    std::uint64_t RefCount(std::uint64_t i, std::uint64_t& start) const {
        unsigned kind = 0;
        std::uint64_t length = 0;
        if (!Object(i, kind, length, start) || (kind != 0xA && kind != 0xC && kind != 0xD)) return 0;
        // The room is measured in references. Length is compared with it before the doubling for
        // dictionaries, so length * 2 cannot overflow, and the doubled number is compared again.
        // Three pairs make 6 references.
        const std::uint64_t room = (end_ - start) / refSize_;
        if (length > room) return 0;
        const std::uint64_t refs = kind == 0xD ? length * 2 : length;
        return refs <= room ? refs : 0;
    }
    // k must stay below the RefCount result that came with the same start. The index read may
    // still lie outside the object table, so the caller checks child against count().
    bool Ref(std::uint64_t start, std::uint64_t k, std::uint64_t& child) const {
        return ReadBigEndian(bytes_, start + k * refSize_, refSize_, child);
    }

private:
    // Refers to the buffer given to Open, which must outlive this object.
    std::string_view bytes_;
    // Filled by Open and meaningful only after it returned true: the trailer's position, the
    // number of objects, the top object's index and the position of the offset table.
    std::uint64_t end_ = 0, count_ = 0, top_ = 0, table_ = 0;
    unsigned offsetSize_ = 0, refSize_ = 0;
};

// True when some text object of the list (keys are texts too) holds a NUL character.
bool BinaryPlistHasNulText(const BinaryPlistObjects& objects) {
    // Goes through the whole object table, so a text that no container refers to is examined as
    // well.
    for (std::uint64_t i = 0; i < objects.count(); ++i) {
        std::string_view text;
        unsigned unit = 1;
        if (!objects.Text(i, text, unit)) continue;
        // Steps by whole code units, so that a UTF-16 text counts only when both bytes of one unit
        // are zero. The letter A stored as 00 41 does not match.
        for (std::size_t k = 0; k + unit <= text.size(); k += unit) {
            if (text[k] == '\0' && (unit == 1 || text[k + 1] == '\0')) return true;
        }
    }
    return false;
}

// Why the containers reachable from the top object cannot be handed to the library: they
// nest deeper than kMaxPlistDepth, or one holds itself; "" when neither. A depth first
// walk over references that enters each object once, so shared objects cost nothing more.
std::string BinaryPlistNestingProblem(const BinaryPlistObjects& objects) {
    // kOpen marks objects on the path from the top to the current frame, so meeting one again is a
    // loop. kDone marks finished objects, whose height is final and can be reused.
    enum : std::uint8_t { kNew, kOpen, kDone };
    std::vector<std::uint8_t> state(static_cast<std::size_t>(objects.count()), kNew);
    std::vector<std::uint16_t> height(static_cast<std::size_t>(objects.count()), 0);
    // One container on the current path: where its references start, how many there are, which
    // comes next, and the deepest nesting found in it so far, counting itself as 1.
    struct Frame {
        std::uint64_t index, start, refs, next;
        std::uint16_t height;
    };
    std::vector<Frame> path;
    const std::string tooDeep = "nested deeper than " + std::to_string(kMaxPlistDepth) + " levels";
    // Pushes first and measures afterwards, so it returns false when the 257th level is entered.
    // The push may move the frames in memory, so references into path must not be used after a
    // call.
    auto enter = [&](std::uint64_t i) {
        state[i] = kOpen;
        Frame f{i, 0, 0, 0, 1};
        f.refs = objects.RefCount(i, f.start);
        path.push_back(f);
        return path.size() <= static_cast<std::size_t>(kMaxPlistDepth);
    };
    // With a top index outside the table there is nothing to walk, so no nesting problem is
    // reported.
    if (objects.top() >= objects.count()) return "";
    // The result can be ignored here, since a path of one frame is within the limit.
    enter(objects.top());
    while (!path.empty()) {
        Frame& f = path.back();
        if (f.next < f.refs) {
            std::uint64_t child = 0;
            // next advances before the checks, so an unreadable or out-of-range reference is
            // skipped once and cannot stall the loop.
            if (!objects.Ref(f.start, f.next++, child) || child >= objects.count()) continue;
            if (state[child] == kOpen) return "a container holds itself";
            if (state[child] == kDone) {
                // A shared object is not walked again; its known height counts instead. An object
                // of height 200 met in a frame at level 100 makes that frame 201 high, and passing
                // this upwards gives 300 at the top, over the limit although the path itself
                // stayed short.
                f.height = std::max(f.height, static_cast<std::uint16_t>(height[child] + 1));
                if (f.height > kMaxPlistDepth) return tooDeep;
            } else if (!enter(child)) {
                return tooDeep;
            }
            continue;
        }
        // Copied because pop_back destroys the frame that f refers to.
        const Frame done = f;
        path.pop_back();
        state[done.index] = kDone;
        height[done.index] = done.height;
        if (!path.empty()) {
            // The parent is one level higher than its tallest child, so heights travel to the top
            // as the frames close.
            path.back().height = std::max(path.back().height, static_cast<std::uint16_t>(done.height + 1));
            if (path.back().height > kMaxPlistDepth) return tooDeep;
        }
    }
    return "";
}

// Recurses once per level, so the tree must have passed PlistProblem first. Dates and binary data
// become strings and can no longer be told from texts in the result; kinds without a case become
// null.
engine::Json PlistToJson(plist_t node) {
    switch (plist_get_node_type(node)) {
        case PLIST_DICT: {
            engine::Json obj = engine::Json::object();
            ForEachDictItem(node, [&obj](const char* key, plist_t value) { obj[key ? key : ""] = PlistToJson(value); });
            return obj;
        }
        case PLIST_ARRAY: {
            engine::Json arr = engine::Json::array();
            const std::uint32_t n = plist_array_get_size(node);
            for (std::uint32_t i = 0; i < n; ++i) arr.push_back(PlistToJson(plist_array_get_item(node, i)));
            return arr;
        }
        case PLIST_BOOLEAN: {
            std::uint8_t b = 0;
            plist_get_bool_val(node, &b);
            return b != 0;
        }
        case PLIST_UINT: {
            // The library keeps every integer as 64 unsigned bits; negative ones come back
            // as their two's-complement pattern.
            std::uint64_t v = 0;
            plist_get_uint_val(node, &v);
            // The cast restores the sign: a stored -1 comes back as 64 set bits and turns into -1
            // again.
            return static_cast<std::int64_t>(v);
        }
        case PLIST_REAL: {
            double d = 0;
            plist_get_real_val(node, &d);
            return d;
        }
        case PLIST_STRING: {
            std::uint64_t length = 0;
            const char* text = plist_get_string_ptr(node, &length);
            return text ? std::string(text, length) : std::string();
        }
        case PLIST_KEY: {
            char* s = nullptr;
            plist_get_key_val(node, &s);
            std::string text = s ? s : "";
            // The key getter returns an allocated copy, which has to be released here once the
            // text is taken.
            std::free(s);
            return text;
        }
        case PLIST_DATE: {
            std::int32_t sec = 0, usec = 0;
            plist_get_date_val(node, &sec, &usec);
            constexpr std::int64_t kAppleEpoch = 978307200;  // 2001-01-01 in Unix seconds
            // Property list dates count from 2001, so sec 86400 gives "2001-01-02T00:00:00Z". The
            // fraction in usec is dropped.
            return Iso8601(kAppleEpoch + sec);
        }
        case PLIST_DATA: {
            char* data = nullptr;
            std::uint64_t length = 0;
            plist_get_data_val(node, &data, &length);
            // JSON has no binary type, so the bytes are carried as Base64 text. The getter's
            // buffer is a copy and is freed after the conversion.
            std::string b64 = CryptUtils::ToBase64(reinterpret_cast<const std::uint8_t*>(data), length);
            std::free(data);
            return b64;
        }
        case PLIST_UID: {
            std::uint64_t v = 0;
            plist_get_uid_val(node, &v);
            return v;
        }
        default:
            return nullptr;
    }
}

// The image loader reads files, so the received bytes pass through a temporary file.
std::shared_ptr<engine::Texture2D> DecodeTexture(const std::string& bytes, const std::string& url) {
    // Together with the process id this keeps file names apart, both between calls and between
    // processes that share the cache folder.
    static int counter = 0;
    const fs::path file = engine::Application::temporaryCachePath() /
                          ("download-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".img");
    if (!WriteWhole(file.string(), bytes.data(), bytes.size(), true)) return nullptr;
    // Derives the texture's name from the address: "a/b/icon.png?v=2" becomes "icon.png?v=2", then
    // "icon.png", then "icon". Without a slash find_last_of gives npos, and npos + 1 is 0, so the
    // whole string is used.
    std::string name = url.substr(url.find_last_of('/') + 1);
    name = name.substr(0, name.find_first_of("?#"));
    name = name.substr(0, name.rfind('.'));
    std::shared_ptr<engine::Texture2D> texture = engine::Texture2D::LoadFile(file, name);
    std::error_code ec;
    // Runs whether or not the image could be loaded, so failed downloads do not pile up in the
    // cache folder.
    fs::remove(file, ec);
    return texture;
}

// Resolves path below the streaming assets and insists on the requested root type, so callers get
// either that type or null.
engine::Json ReadPlistRoot(const std::string& path, bool wantArray) {
    std::optional<std::string> bytes = FileHelper::ReadFileAllBytes(FileHelper::StreamingAssetsPath(path));
    if (!bytes) return nullptr;
    engine::Json root = FileHelper::ParsePlist(*bytes);
    if (root.is_null()) return nullptr;
    if (wantArray ? !root.is_array() : !root.is_object()) {
        engine::Debug::LogError(std::string("Property list root is not ") + (wantArray ? "an array: " : "a dictionary: ") + path);
        return nullptr;
    }
    return root;
}

}  // namespace

// A missing source gives false without a log line. Without overwrite an existing destination makes
// copy_file report an error, which is logged and returned as false.
bool FileHelper::CopyFile(const std::string& src, const std::string& dest, bool overwrite) {
    std::error_code ec;
    if (!fs::is_regular_file(src, ec)) return false;
    std::string error;
    if (!EnsureFolderOf(dest, error)) {
        engine::Debug::LogError(error);
        return false;
    }
    fs::copy_file(src, dest, overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none, ec);
    if (ec) {
        engine::Debug::LogError("Cannot copy " + src + " to " + dest + ": " + ec.message());
        return false;
    }
    return true;
}

// Compares the last extension with its dot, and case matters: "a/b.meta" is matched by ".meta" but
// not by "meta", and "x.tar.gz" only by ".gz".
bool FileHelper::IsIgnoreFile(const std::string& fileName, const std::vector<std::string>& ignoreExtensions) {
    const std::string ext = fs::path(fileName).extension().string();
    for (const auto& e : ignoreExtensions) {
        if (e == ext) return true;
    }
    return false;
}

// Compares only the last component of the path. Trailing separators go first because filename() of
// "a/b/" is empty; a lone "/" is kept.
bool FileHelper::IsIgnoreFolder(const std::string& fullName, const std::vector<std::string>& ignoreFolders) {
    std::string trimmed = fullName;
    while (trimmed.size() > 1 && (trimmed.back() == '/' || trimmed.back() == '\\')) trimmed.pop_back();
    const std::string last = fs::path(trimmed).filename().string();
    for (const auto& f : ignoreFolders) {
        if (f == last) return true;
    }
    return false;
}

// Copies the files of one level and then descends into its subfolders. An ignored folder counts as
// success, and with isCover false existing files stay as they are. An exception ends only the
// level it occurs in: it is logged there, and the calling level goes on with its next folder and
// returns false at the end.
bool FileHelper::CopyDirectoryAllChildren(const std::string& srcFolder, const std::string& destFolder,
                                          const std::vector<std::string>& ignoreExtensions,
                                          const std::vector<std::string>& ignoreFolders, bool isCover,
                                          const std::function<void(const std::string&)>& notifyCallback) {
    if (IsIgnoreFolder(srcFolder, ignoreFolders)) return true;
    std::string dest = destFolder;
    // Targets are built by plain concatenation, so the separator has to be there.
    if (dest.empty() || dest.back() != '/') dest += '/';
    std::error_code ec;
    try {
        std::vector<fs::path> folders;
        for (const auto& entry : fs::directory_iterator(srcFolder)) {
            if (entry.is_directory()) {
                folders.push_back(entry.path());
                continue;
            }
            if (!entry.is_regular_file()) continue;
            const std::string target = dest + entry.path().filename().string();
            if (IsIgnoreFile(target, ignoreExtensions)) continue;
            if (fs::exists(target)) {
                if (!isCover) continue;
                fs::remove(target);
            }
            // The folder is created only when a first file is about to go into it, so empty or
            // fully ignored folders do not appear at the destination. It takes over the source
            // folder's permissions.
            if (!fs::exists(dest)) {
                fs::create_directories(dest);
                fs::permissions(dest, fs::status(srcFolder).permissions());
            }
            fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
            if (notifyCallback) notifyCallback(target);
        }
        bool ok = true;
        for (const auto& folder : folders) {
            // The call stands to the left of && so that it runs even when an earlier folder has
            // failed.
            ok = CopyDirectoryAllChildren(folder.string(), dest + folder.filename().string(), ignoreExtensions,
                                          ignoreFolders, isCover, notifyCallback) && ok;
        }
        return ok;
    } catch (const std::exception& e) {
        engine::Debug::LogError(e.what());
        return false;
    }
}

bool FileHelper::WriteTextToFile(const std::string& path, const std::string& text) {
    return WriteBytesToFile(path, text.data(), text.size());
}

bool FileHelper::WriteBytesToFile(const std::string& path, const void* bytes, std::size_t length) {
    return WriteWhole(path, bytes, length, true);
}

// Unlike WriteBytesToFile this does not create the folder: a missing one gives a log line and
// false.
bool FileHelper::CreateAssetbundleFile(const std::string& path, const void* bytes, std::size_t length) {
    return WriteWhole(path, bytes, length, false);
}

// The sum is in units of 1024 bytes, each file rounded down on its own: 1500 bytes add 1 and 900
// bytes add 0. An error while walking ends the loop, and the sum so far is returned.
int FileHelper::GetAllFileSize(const std::string& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return 0;
    long long total = 0;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        // Kept apart from ec, which the loop condition tests, so that one unreadable file is
        // skipped without ending the walk.
        std::error_code sizeEc;
        if (it->is_regular_file(sizeEc)) {
            auto size = it->file_size(sizeEc);
            if (!sizeEc) total += static_cast<long long>(size / 1024);
        }
    }
    return static_cast<int>(total);
}

// 0 stands both for an empty file and for one whose size cannot be read.
std::int64_t FileHelper::GetFileSize(const std::string& path) {
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    return ec ? 0 : static_cast<std::int64_t>(size);
}

std::uint32_t FileHelper::GetFileCrc(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return 0;
    return CryptUtils::CRC32FromFile(path);
}

// Keeps failure and emptiness apart: an empty file gives an empty string, a failed read gives
// nullopt. For an address the calling thread is blocked until the transfer ends or the time limit
// passes.
std::optional<std::string> FileHelper::ReadFileAllBytes(const std::string& fullPath) {
    std::string bytes;
    std::string error;
    if (IsUrlPath(fullPath)) {
        if (!FetchBlocking(fullPath, bytes, error)) {
            engine::Debug::LogError("Load failed: " + fullPath + " " + error);
            return std::nullopt;
        }
        return bytes;
    }
    std::error_code ec;
    if (!fs::is_regular_file(fullPath, ec)) {
        engine::Debug::LogError("File not exist at: " + fullPath);
        return std::nullopt;
    }
    if (!ReadLocalFile(fullPath, bytes, error)) {
        engine::Debug::LogError(error);
        return std::nullopt;
    }
    return bytes;
}

// Failure and an empty file look alike here; callers that must tell them apart need
// ReadFileAllBytes.
std::string FileHelper::ReadFileAllText(const std::string& fullPath) {
    std::optional<std::string> bytes = ReadFileAllBytes(fullPath);
    return bytes ? StripBom(std::move(*bytes)) : std::string();
}

// The bytes go to the decoder just as they were read; no byte order mark is removed at this point.
std::string FileHelper::ReadFileAllText(const std::string& fullPath, TextEncoding encoding) {
    std::optional<std::string> bytes = ReadFileAllBytes(fullPath);
    return bytes ? TextEncodings::Decode(*bytes, encoding) : std::string();
}

// Runs the overload without an encoding and decodes its result. The lambda may refer to text and
// done because locals of a coroutine stay alive while it is suspended. The path is taken by value
// for the same reason: a reference could outlive the caller's string.
engine::Routine FileHelper::ReadFileAllText(std::string fullPath, TextEncoding encoding, TextCallback onFinished) {
    std::string text;
    bool done = false;
    co_await ReadFileAllText(std::move(fullPath), [&text, &done](const std::string& t) {
        text = t;
        done = true;
    });
    // UTF-8 needs no further step, since the inner routine has already removed its byte order
    // mark.
    if (done && onFinished) onFinished(encoding == TextEncoding::UTF8 ? text : TextEncodings::Decode(text, encoding));
}

// The callback also runs after a failure, so a waiting caller is not left hanging; a missing local
// file gives it an empty text.
engine::Routine FileHelper::ReadFileAllText(std::string fullPath, TextCallback onFinished) {
    if (IsUrlPath(fullPath)) {
        UrlLoader loader(fullPath);
        while (!loader.Poll()) co_await engine::NextFrame{};
        if (!loader.error().empty()) engine::Debug::LogError("Load failed: " + fullPath + " " + loader.error());
        // The bytes are taken before Dispose, and the callback runs only after the loader has been
        // released.
        std::string text = StripBom(loader.bytes());
        loader.Dispose();
        if (onFinished) onFinished(text);
        co_return;
    }
    std::error_code ec;
    if (!fs::is_regular_file(fullPath, ec)) {
        engine::Debug::LogError("File not exist at: " + fullPath);
        if (onFinished) onFinished(std::string());
        co_return;
    }
    // Waits a frame before the blocking read. The branch for a missing file above calls back
    // without this wait.
    co_await engine::NextFrame{};
    std::string bytes;
    std::string error;
    // No return is needed after an error: bytes is empty then, and the callback receives an empty
    // text.
    if (!ReadLocalFile(fullPath, bytes, error)) engine::Debug::LogError(error);
    if (onFinished) onFinished(StripBom(std::move(bytes)));
}

// Serves addresses only; any other path gives null without a log line. Blocks the thread like
// ReadFileAllBytes does for an address.
std::shared_ptr<engine::Texture2D> FileHelper::ReadTexture(const std::string& fullPath) {
    if (!IsUrlPath(fullPath)) return nullptr;
    std::string bytes;
    std::string error;
    if (!FetchBlocking(fullPath, bytes, error)) {
        engine::Debug::LogError("Load failed: " + fullPath + " " + error);
        return nullptr;
    }
    return DecodeTexture(bytes, fullPath);
}

// The frame-by-frame counterpart: the callback gets null for a path that is no address and for a
// failed load.
engine::Routine FileHelper::ReadTexture(std::string fullPath, TextureCallback onFinished) {
    if (!IsUrlPath(fullPath)) {
        if (onFinished) onFinished(nullptr);
        co_return;
    }
    UrlLoader loader(fullPath);
    while (!loader.Poll()) co_await engine::NextFrame{};
    std::shared_ptr<engine::Texture2D> texture;
    if (loader.error().empty()) texture = DecodeTexture(loader.bytes(), fullPath);
    else engine::Debug::LogError("Load failed: " + fullPath + " " + loader.error());
    loader.Dispose();
    if (onFinished) onFinished(texture);
}

std::shared_ptr<engine::Texture2D> FileHelper::ReadStreamingAssetsTexture(const std::string& path) {
    return ReadTexture(StreamingAssetsPath(path));
}

// Not a coroutine itself: the path is resolved at the call, and the routine of ReadTexture is
// handed back.
engine::Routine FileHelper::ReadStreamingAssetsTexture(std::string path, TextureCallback onFinished) {
    return ReadTexture(StreamingAssetsPath(path), std::move(onFinished));
}

// An address is joined as text with exactly one slash added where the base lacks it, because
// fs::path would treat it as a file path. In the plain case an absolute path replaces the base, as
// the / operator of fs::path defines.
std::string FileHelper::StreamingAssetsPath(const std::string& path) {
    const std::string base = engine::Application::streamingAssetsPath().string();
    if (IsUrlPath(base)) return base + (base.empty() || base.back() == '/' ? "" : "/") + path;
    return (fs::path(base) / path).string();
}

std::string FileHelper::ReadStreamingAssetsFileAllText(const std::string& path) {
    return ReadFileAllText(StreamingAssetsPath(path));
}

engine::Routine FileHelper::ReadStreamingAssetsFileAllText(std::string path, TextCallback onFinished) {
    return ReadFileAllText(StreamingAssetsPath(path), std::move(onFinished));
}

// Reports failure only through the log, as the routine carries no result. The plain file branch at
// the end serves sources that IsUrlPath still rejects after the prefixing.
engine::Routine FileHelper::CopyStreamingAssetsToFile(std::string src, std::string dest) {
    // Plain paths become file addresses; an address keeps its own scheme.
    if (src.find("///") == std::string::npos && !IsUrlPath(src)) src = "file:///" + src;
    if (IsUrlPath(src)) {
        UrlLoader loader(src);
        while (!loader.Poll()) co_await engine::NextFrame{};
        if (!loader.error().empty()) {
            engine::Debug::LogError(loader.error() + "\nurl:" + loader.url() + "\nsrc :" + src + "\ndest:" + dest);
            co_return;
        }
        // Copied so that the loader can be released before the file is written.
        std::string bytes = loader.bytes();
        loader.Dispose();
        WriteBytesToFile(dest, bytes);
        co_return;
    }
    std::error_code ec;
    if (!fs::is_regular_file(src, ec)) {
        engine::Debug::LogError("Not exist: " + src);
        co_return;
    }
    std::string bytes;
    std::string error;
    if (!ReadLocalFile(src, bytes, error)) {
        engine::Debug::LogError(error);
        co_return;
    }
    WriteBytesToFile(dest, bytes);
}

// The blocking counterpart of CopyStreamingAssetsToFile, with the same choice of source. The
// destination is touched only after the whole source has been read, so a failed or timed-out fetch
// leaves it as it was.
bool FileHelper::SyncCopyStreamingAssetsToFile(const std::string& srcPath, const std::string& dest) {
    std::string src = srcPath;
    if (src.find("///") == std::string::npos && !IsUrlPath(src)) src = "file:///" + src;
    std::string bytes;
    std::string error;
    if (IsUrlPath(src)) {
        if (!FetchBlocking(src, bytes, error)) {
            engine::Debug::LogError(error + ":" + src + " src:" + src + " dest:" + dest);
            return false;
        }
        return WriteBytesToFile(dest, bytes);
    }
    std::error_code ec;
    if (!fs::is_regular_file(src, ec)) {
        engine::Debug::LogError("Not exist: " + src);
        return false;
    }
    if (!ReadLocalFile(src, bytes, error)) {
        engine::Debug::LogError(error);
        return false;
    }
    return WriteBytesToFile(dest, bytes);
}

// Joins the two parts without a separator, so path must end with one. Errors, a missing file
// included, are ignored.
void FileHelper::DeleteFile(const std::string& path, const std::string& name) {
    std::error_code ec;
    fs::remove(path + name, ec);
}

// Creates missing parents too. A failure is not reported; it shows when something is later written
// there.
void FileHelper::ConfirmDirectory(const std::string& dir) {
    std::error_code ec;
    if (!fs::exists(dir, ec)) fs::create_directories(dir, ec);
}

// Deletes one regular file directly named below path, and joins the parts with a separator, unlike
// DeleteFile. True only when the file was there and is gone.
bool FileHelper::DeleteFiles(const std::string& path, const std::string& filesName) {
    std::error_code ec;
    if (!fs::is_directory(path, ec)) return false;
    const fs::path file = fs::path(path) / filesName;
    if (!fs::is_regular_file(file, ec)) return false;
    return fs::remove(file, ec) && !ec;
}

// Builds a bit mask: a read-only folder named ".x" has Directory, ReadOnly and Hidden set
// together. Normal appears only when no other bit applies, and 0 means that the status could not
// be read.
int FileHelper::AttributesOf(const std::string& path) {
    std::error_code ec;
    fs::file_status st = fs::status(path, ec);
    if (ec) return 0;
    int attributes = 0;
    if (fs::is_directory(st)) attributes |= static_cast<int>(FileAttributes::Directory);
    if ((st.permissions() & fs::perms::owner_write) == fs::perms::none) attributes |= static_cast<int>(FileAttributes::ReadOnly);
    const std::string name = fs::path(path).filename().string();
    if (!name.empty() && name[0] == '.') attributes |= static_cast<int>(FileAttributes::Hidden);
    if (attributes == 0) attributes = static_cast<int>(FileAttributes::Normal);
    return attributes;
}

// The filter names what to keep: a child is deleted when it shares no bit with it. Hidden spares
// names that start with a dot, and 0 spares nothing.
void FileHelper::DeleteAllChild(const std::string& path, int filter) {
    std::error_code ec;
    if (!fs::is_directory(path, ec)) return;
    // Collected first and deleted afterwards, since it is unspecified whether a directory iterator
    // notices entries removed while it runs.
    std::vector<fs::path> doomed;
    try {
        for (const auto& entry : fs::directory_iterator(path, ec)) {
            if ((AttributesOf(entry.path().string()) & filter) == 0) doomed.push_back(entry.path());
        }
    } catch (const std::exception& e) {
        engine::Debug::LogError(e.what());
    }
    for (const auto& p : doomed) fs::remove_all(p, ec);
}

std::string FileHelper::AbsoluteToRelativePath(const std::string& rootPath, const std::string& absolutePath) {
    std::string path = absolutePath;
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    const std::size_t at = rootPath.empty() ? std::string::npos : path.rfind(rootPath);
    if (at == std::string::npos) return path;
    std::size_t rest = at + rootPath.size();
    if (rest < path.size() && path[rest] == '/') ++rest;
    return path.substr(rest);
}

// Removes only the last extension: "a/b.tar.gz" becomes "a/b.tar".
std::string FileHelper::GetPathWithoutExtension(const std::string& fullName) {
    const std::size_t dot = fullName.rfind('.');
    return dot == std::string::npos ? fullName : fullName.substr(0, dot);
}

// Pads the digits with zeros and does not count the sign: "img_", 7, ".png" and 3 give
// "img_007.png", and -7 gives "img_-007.png". Longer numbers are not cut.
std::string FileHelper::CreateFileName(const std::string& path, long long no, const std::string& suffix, int minDigits) {
    // Negated as an unsigned value, because the smallest long long has no positive counterpart and
    // negating it directly would overflow.
    std::string digits = std::to_string(no < 0 ? -static_cast<unsigned long long>(no) : static_cast<unsigned long long>(no));
    if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, static_cast<std::size_t>(minDigits) - digits.size(), '0');
    return path + (no < 0 ? "-" : "") + digits + suffix;
}

// Creates the folder when needed and adds no trailing slash, so callers append their own before a
// file name.
std::string FileHelper::GetWritableFolderPath(const std::string& folder) {
    const std::string full = engine::Application::persistentDataPath().string() + "/" + folder;
    ConfirmDirectory(full);
    return full;
}

// Ends with a slash, unlike GetWritableFolderPath, and creates nothing.
std::string FileHelper::GetTemporaryFolderPath() { return engine::Application::temporaryCachePath().string() + "/"; }

// Lies under the persistent data path, not under the temporary cache path.
std::string FileHelper::GetCachesFolderPath(const std::string& folder) { return GetWritableFolderPath(folder); }

engine::Json FileHelper::ReadStreamingAssetsPlist(const std::string& path) { return ReadPlistRoot(path, false); }

engine::Json FileHelper::ReadStreamingAssetsPlistArray(const std::string& path) { return ReadPlistRoot(path, true); }

// The order matters: the byte checks must come before the parser, which recurses through a binary
// list and can abort on a NUL, and the tree check before the recursive conversion. The size limit
// comes from the library's 32-bit length parameter.
engine::Json FileHelper::ParsePlist(std::string_view bytes) {
    if (bytes.empty() || bytes.size() > UINT32_MAX) {
        engine::Debug::LogError("Invalid property list");
        return nullptr;
    }
    std::string problem = FileHelper::PlistBytesProblem(bytes);
    plist_t root = nullptr;
    if (problem.empty()) plist_from_memory(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &root);
    // Repeats the depth check on the parsed tree, which also covers XML lists, whose nesting the
    // byte checks do not look at.
    if (root) problem = PlistProblem(root);
    if (!root || !problem.empty()) {
        engine::Debug::LogError(problem.empty() ? std::string("Invalid property list") : "Invalid property list: " + problem);
        // The parsed tree belongs to this function and has to be freed on the failure path as well
        // as after the conversion.
        if (root) plist_free(root);
        return nullptr;
    }
    engine::Json json = PlistToJson(root);
    plist_free(root);
    return json;
}

// An empty answer means only that none of the problems below was found; whether the list is well
// formed is for the parser to decide.
std::string FileHelper::PlistBytesProblem(std::string_view bytes) {
    // A NUL byte has no place in XML text, and the library aborts on one inside a text.
    // The binary form keeps texts by length, and the library silently cuts one at its NUL.
    if (!bytes.starts_with("bplist")) {
        return bytes.find('\0') != std::string_view::npos ? "a NUL byte in XML text" : "";
    }
    // The library also walks a binary list's containers recursively, so deep nesting (and a
    // loop) is refused before it sees the list.
    BinaryPlistObjects objects;
    if (!objects.Open(bytes)) return "";
    // Tested before the nesting, so a list with both problems is reported for its text.
    if (BinaryPlistHasNulText(objects)) return "a NUL byte in a binary list's text";
    return BinaryPlistNestingProblem(objects);
}
