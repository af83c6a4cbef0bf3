#pragma once
// File and folder helpers: text reads from files or addresses (a path holding "://"),
// copies of packaged streaming assets into writable storage, writes, deletes, sizes, path
// arithmetic, the writable folders and property-list reads. Main thread unless said.
//
// Blocking reads of an address poll on the caller's thread for at most 10 s of real time
// (engine::RealClock) and release the transfer in every case. Failures give "" (or a null
// JSON value) with one log line; nothing here throws.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/TextEncodings.h"
#include "engine/core/Json.h"
#include "engine/scene/Routine.h"

namespace engine {
class Texture2D;
}

// Attribute bits as the copy and delete helpers compare them.
enum class FileAttributes : int { ReadOnly = 1, Hidden = 2, Directory = 16, Normal = 128 };

class FileHelper {
public:
    using TextCallback = std::function<void(const std::string&)>;
    using TextureCallback = std::function<void(std::shared_ptr<engine::Texture2D>)>;

    // Longest real time, in seconds, a blocking read of an address waits.
    static constexpr double kBlockingReadLimitSeconds = 10.0;

    static bool IsUrlPath(std::string_view path) { return path.find("://") != std::string_view::npos; }

    static bool CopyFile(const std::string& src, const std::string& dest, bool overwrite);
    // The extension with its dot, compared with each entry; an empty list ignores nothing.
    static bool IsIgnoreFile(const std::string& fileName, const std::vector<std::string>& ignoreExtensions);
    static bool IsIgnoreFolder(const std::string& fullName, const std::vector<std::string>& ignoreFolders);
    // Recursive copy; false when any copy failed (the error is logged).
    static bool CopyDirectoryAllChildren(const std::string& srcFolder, const std::string& destFolder,
                                         const std::vector<std::string>& ignoreExtensions,
                                         const std::vector<std::string>& ignoreFolders, bool isCover,
                                         const std::function<void(const std::string&)>& notifyCallback = {});

    // Creates the folder, truncates the file and writes; false (and a log line) on failure.
    static bool WriteTextToFile(const std::string& path, const std::string& text);
    static bool WriteBytesToFile(const std::string& path, const void* bytes, std::size_t length);
    static bool WriteBytesToFile(const std::string& path, const std::string& bytes) {
        return WriteBytesToFile(path, bytes.data(), bytes.size());
    }
    // The same write, into a folder that must exist already.
    static bool CreateAssetbundleFile(const std::string& path, const void* bytes, std::size_t length);

    // Sum of each file's size in whole KiB, over the folder tree; 0 for a missing folder.
    static int GetAllFileSize(const std::string& folder);
    static std::int64_t GetFileSize(const std::string& path);
    static std::uint32_t GetFileCrc(const std::string& path);

    // Blocking read of a file or an address as UTF-8 text; "" when missing or failed.
    static std::string ReadFileAllText(const std::string& fullPath);
    // Frame-stepped read; onFinished gets the text ("" when the file is missing or the load
    // failed). Start it on a host component.
    static engine::Routine ReadFileAllText(std::string fullPath, TextCallback onFinished);
    // The same reads for bytes in another encoding; the text comes back as UTF-8.
    static std::string ReadFileAllText(const std::string& fullPath, TextEncoding encoding);
    static engine::Routine ReadFileAllText(std::string fullPath, TextEncoding encoding, TextCallback onFinished);
    static std::string ReadStreamingAssetsFileAllText(const std::string& path);
    static engine::Routine ReadStreamingAssetsFileAllText(std::string path, TextCallback onFinished);
    // Raw bytes of a file or an address, blocking as above; nullopt on failure (logged).
    static std::optional<std::string> ReadFileAllBytes(const std::string& fullPath);
    // The streaming-assets folder joined with a relative path.
    static std::string StreamingAssetsPath(const std::string& path);

    // A PNG or JPEG behind an address; any other path, a failed load or bytes that are no
    // image give null. The blocking form waits at most 10 s of real time.
    static std::shared_ptr<engine::Texture2D> ReadTexture(const std::string& fullPath);
    static engine::Routine ReadTexture(std::string fullPath, TextureCallback onFinished);
    static std::shared_ptr<engine::Texture2D> ReadStreamingAssetsTexture(const std::string& path);
    static engine::Routine ReadStreamingAssetsTexture(std::string path, TextureCallback onFinished);

    // Copies a packaged file (a path or an address) into writable storage over frames.
    static engine::Routine CopyStreamingAssetsToFile(std::string src, std::string dest);
    // Frame-stepped: opens the bundle file path + "/" + name and places a copy of its main
    // template in the scene; logs and places nothing when it is not a bundle of templates.
    static engine::Routine LoadAssetbundleFromLocal(std::string path, std::string name);
    // The same, blocking the caller for at most 10 s of real time; true when written.
    static bool SyncCopyStreamingAssetsToFile(const std::string& src, const std::string& dest);

    static void DeleteFile(const std::string& path, const std::string& name);
    static void ConfirmDirectory(const std::string& dir);
    static bool DeleteFiles(const std::string& path, const std::string& filesName);
    // Deletes every file and folder under path whose attributes share no bit with filter.
    static void DeleteAllChild(const std::string& path, int filter);
    static int AttributesOf(const std::string& path);

    static std::string AbsoluteToRelativePath(const std::string& rootPath, const std::string& absolutePath);
    static std::string GetPathWithoutExtension(const std::string& fullName);
    static std::string CreateFileName(const std::string& path, long long no, const std::string& suffix, int minDigits);

    static std::string GetWritableFolderPath(const std::string& folder);
    static std::string GetTemporaryFolderPath();
    static std::string GetCachesFolderPath(const std::string& folder);

    // A property list (XML or binary) from the streaming assets, as JSON: dictionaries are
    // objects in file order, arrays arrays, integers and reals numbers, dates ISO-8601 UTC
    // texts, data Base64 texts. Null when missing, unparsable or of the other root kind.
    static engine::Json ReadStreamingAssetsPlist(const std::string& path);
    static engine::Json ReadStreamingAssetsPlistArray(const std::string& path);
    // Parses property-list bytes as above; null (and one log line) when they do not parse,
    // nest deeper than 256 levels or hold a NUL byte inside a key or text.
    static engine::Json ParsePlist(std::string_view bytes);
    // Why the bytes must not reach the property-list library ("" when they may): XML text
    // with a NUL byte, or a binary list with a NUL character inside a key or text, nesting
    // deeper than 256 levels or a container that holds itself.
    static std::string PlistBytesProblem(std::string_view bytes);
};
