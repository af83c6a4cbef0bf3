/*
 * Packs a folder into a zip and unpacks one through libzip. Packing walks the folder recursively
 * and registers the files with the archive, which reads and compresses them when it is closed.
 * Unpacking first adds up the declared sizes, then checks each entry's name and path before its
 * bytes go through a temporary file to the target. The static rootPath is set by a packing run and
 * read while entry names are made, so two packing runs must not overlap.
 */
#include "base/ZipHelper.h"

#include <zip.h>

#include <cctype>
#include <ctime>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "base/ReplacingFile.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace {

// Makes the archive name by cutting rootPath, including its trailing slash, out of the path. With
// the root "data/", "data/a/b.txt" becomes "a/b.txt", which has no leading slash and so passes
// IsSafeEntryName on unpacking.
std::string EntryName(const std::string& path) {
    std::string name = path;
    const std::string& root = ZipHelper::rootPath;
    if (!root.empty()) {
        for (std::size_t at = name.find(root); at != std::string::npos; at = name.find(root, at)) name.erase(at, root.size());
    }
    for (char& c : name) {
        if (c == '\\') c = '/';
    }
    return name;
}

// Recurses into subfolders and adds only regular files, so an empty folder leaves no entry. All
// entries get the same time, now, instead of the times of their files.
bool AddFolder(zip_t* za, const fs::path& folder, std::time_t now, std::string& error) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.is_directory(ec)) {
            if (!AddFolder(za, entry.path(), now, error)) return false;
            continue;
        }
        if (!entry.is_regular_file(ec)) continue;
        const std::string path = entry.path().string();
        // The source only refers to the file, whose content is read in zip_close, so the files
        // must stay in place until CreateZip closes the archive.
        zip_source_t* src = zip_source_file(za, path.c_str(), 0, -1);
        if (!src) {
            error = path + ": " + zip_strerror(za);
            return false;
        }
        const zip_int64_t index = zip_file_add(za, EntryName(path).c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // zip_file_add takes ownership of the source only when it succeeds; after a failure it
            // still has to be freed here.
            zip_source_free(src);
            error = path + ": " + zip_strerror(za);
            return false;
        }
        zip_set_file_compression(za, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9);
        zip_file_set_mtime(za, static_cast<zip_uint64_t>(index), now, 0);
    }
    // A folder that cannot be opened gives an iterator already at its end, so the loop is skipped
    // and ec is what tells this from an empty folder.
    if (ec) {
        error = folder.string() + ": " + ec.message();
        return false;
    }
    return true;
}

// Copies one entry to target through a temporary file beside it, so a damaged entry or a
// kill leaves the file that was there before. budget: bytes the archive may still expand
// to; the entry fails when it would pass it.
bool ExtractEntry(zip_t* za, zip_uint64_t index, const std::string& target, std::uint64_t& budget, bool& overLimit,
                  std::string& error) {
    zip_file_t* zf = zip_fopen_index(za, index, 0);
    if (!zf) {
        error = zip_strerror(za);
        return false;
    }
    ReplacingFile out;
    if (!out.Open(target, error)) {
        zip_fclose(zf);
        return false;
    }
    // One 64 KiB buffer per thread, reused from entry to entry instead of being allocated for
    // each.
    thread_local std::vector<char> buf(1 << 16);
    bool ok = true;
    while (ok) {
        const zip_int64_t n = zip_fread(zf, buf.data(), buf.size());
        if (n < 0) {
            error = zip_file_strerror(zf);
            ok = false;
        } else if (n == 0) {
            break;
        } else if (static_cast<std::uint64_t>(n) > budget) {
            error = "the archive expands past its size limit";
            overLimit = true;
            ok = false;
        } else {
            budget -= static_cast<std::uint64_t>(n);
            ok = out.Write(buf.data(), static_cast<std::size_t>(n), error);
        }
    }
    // The entry is closed on the failure paths too, but a close error replaces the message only
    // when nothing failed earlier.
    if (zip_fclose(zf) != 0 && ok) {
        error = "entry does not read whole";
        ok = false;
    }
    return ok && out.Commit(error);
}

// The first folder or file from base down to target that is a symbolic link, if any.
// Writing through one would put the entry wherever the link points.
std::optional<fs::path> LinkOnTheWay(const fs::path& base, const fs::path& target) {
    // The walk starts below base, so base itself may be a link. For base "out" and target
    // "out/a/b.txt" it tests "out/a", then "out/a/b.txt". symlink_status looks at the link instead
    // of following it, and a part that does not exist yet counts as no link.
    fs::path at = base;
    std::error_code ec;
    for (const auto& part : target.lexically_normal().lexically_relative(base.lexically_normal())) {
        if (part.empty() || part == ".") continue;
        at /= part;
        if (fs::is_symlink(fs::symlink_status(at, ec))) return at;
    }
    return std::nullopt;
}

// Compares the paths as text, without touching the disk; links are left to LinkOnTheWay. For base
// "out", "out/../x" normalizes to "x", whose relative path starts with "..", so it is refused. An
// empty result means that no relative path exists.
bool InsideFolder(const fs::path& base, const fs::path& target) {
    const fs::path rel = target.lexically_normal().lexically_relative(base.lexically_normal());
    return !rel.empty() && *rel.begin() != "..";
}

}  // namespace

bool ZipHelper::IsSafeEntryName(const std::string& name) {
    if (name.empty() || name[0] == '/') return false;
    // Two dots are refused anywhere, so a name such as "a..b" fails as well.
    if (name.find("..") != std::string::npos || name.find('\\') != std::string::npos) return false;
    if (name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':') return false;
    for (char c : name) {
        // The cast keeps UTF-8 bytes from 0x80 up from turning negative where char is signed and
        // being taken for control characters.
        if (static_cast<unsigned char>(c) < 0x20) return false;
    }
    return true;
}

bool ZipHelper::CreateZip(const std::string& sourceFilePath, const std::string& destinationZipFilePath) {
    rootPath = sourceFilePath;
    // EntryName cuts this exact text, so the slash has to be part of it or the names would begin
    // with one.
    if (rootPath.empty() || rootPath.back() != '/') rootPath += '/';
    int errorCode = 0;
    zip_t* za = zip_open(destinationZipFilePath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &errorCode);
    if (!za) {
        // There is no archive handle to ask after a failed open, so the code is turned into text
        // through a temporary error object, which needs its own cleanup.
        zip_error_t ze;
        zip_error_init_with_code(&ze, errorCode);
        engine::Debug::LogError("ZipHelper: cannot create " + destinationZipFilePath + ": " + zip_error_strerror(&ze));
        zip_error_fini(&ze);
        return false;
    }
    const std::time_t now = static_cast<std::time_t>(engine::WallClock::NowUnixSeconds());
    std::string error;
    bool added = false;
    // Only the creation of the directory iterator reports through an error code; stepping it in
    // the range loop can throw.
    try {
        added = AddFolder(za, rootPath, now, error);
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!added) {
        zip_discard(za);
        std::error_code ec;
        // After a failed walk nothing stays at the destination, not even a zip from before.
        fs::remove(destinationZipFilePath, ec);
        engine::Debug::LogError("ZipHelper: " + error);
        return false;
    }
    if (zip_get_num_entries(za, 0) == 0) {
        // libzip writes nothing for an archive without entries; an empty zip is 22 bytes.
        zip_discard(za);
        static const unsigned char kEmpty[22] = {0x50, 0x4B, 0x05, 0x06};
        std::FILE* f = std::fopen(destinationZipFilePath.c_str(), "wb");
        const bool ok = f && std::fwrite(kEmpty, 1, sizeof kEmpty, f) == sizeof kEmpty;
        if (f) std::fclose(f);
        return ok;
    }
    if (zip_close(za) != 0) {
        // A failed zip_close leaves the archive open, so its error text is read first and the
        // handle is then released with zip_discard.
        engine::Debug::LogError("ZipHelper: cannot write " + destinationZipFilePath + ": " + zip_strerror(za));
        zip_discard(za);
        return false;
    }
    return true;
}

bool ZipHelper::UnzipFile(const std::string& srcDirPath, const std::string& destDirPath) {
    return UnzipFile(srcDirPath, destDirPath, kDefaultMaxUnzipBytes);
}

bool ZipHelper::UnzipFile(const std::string& srcDirPath, const std::string& destDirPath, std::uint64_t maxTotalBytes) {
    // For "out/" the parent is "out", and for the prefix "out/pre" it is "out" too. A prefix
    // without a folder has an empty parent, and the checks then use ".".
    const fs::path base = fs::path(destDirPath).parent_path();
    const fs::path inside = base.empty() ? fs::path(".") : base;
    std::error_code ec;
    if (!base.empty()) fs::create_directories(base, ec);
    int errorCode = 0;
    zip_t* za = zip_open(srcDirPath.c_str(), ZIP_RDONLY, &errorCode);
    if (!za) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, errorCode);
        engine::Debug::LogError("ZipHelper: cannot open " + srcDirPath + ": " + zip_error_strerror(&ze));
        zip_error_fini(&ze);
        return false;
    }
    const zip_int64_t count = zip_get_num_entries(za, 0);
    // The sizes the directory declares: an archive that says it expands past the limit is
    // refused before anything is written. Extraction counts the bytes really produced too.
    std::uint64_t declared = 0;
    bool tooLarge = false;
    for (zip_int64_t i = 0; i < count && !tooLarge; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) continue;
        // declared never exceeds the limit, so the subtraction cannot wrap, while adding a huge
        // st.size to declared could. With a limit of 100 and 70 declared, a size of 40 is more
        // than the remaining 30 and the archive is refused.
        tooLarge = st.size > maxTotalBytes - declared;
        if (!tooLarge) declared += st.size;
    }
    if (tooLarge) {
        engine::Debug::LogError("ZipHelper: " + srcDirPath + " expands past the limit of " + std::to_string(maxTotalBytes) +
                                " bytes; refused");
        zip_discard(za);
        return false;
    }
    // One budget for the whole archive: ExtractEntry lowers it with each block, so many small
    // entries count together.
    std::uint64_t budget = maxTotalBytes;
    bool allOk = true;
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char* raw = zip_get_name(za, index, ZIP_FL_ENC_GUESS);
        // An unreadable name becomes empty, which IsSafeEntryName refuses; name.back() below
        // relies on the name not being empty.
        const std::string name = raw ? raw : "";
        const std::string target = destDirPath + name;
        if (!IsSafeEntryName(name) || !InsideFolder(inside, fs::path(target))) {
            engine::Debug::LogError("ZipHelper: refused entry \"" + name + "\" of " + srcDirPath);
            allOk = false;
            continue;
        }
        // This has to come before the folders are created, since create_directories would follow a
        // link and create them at its destination.
        if (auto link = LinkOnTheWay(inside, fs::path(target))) {
            engine::Debug::LogError("ZipHelper: refused entry \"" + name + "\" of " + srcDirPath + ": " + link->string() +
                                    " is a link");
            allOk = false;
            continue;
        }
        const fs::path folder = fs::path(target).parent_path();
        // Archives need not list their folders, so the parent is made for each entry.
        if (!folder.empty()) fs::create_directories(folder, ec);
        if (name.back() == '/') {
            fs::create_directories(target, ec);
            continue;
        }
        std::string error;
        bool overLimit = false;
        if (!ExtractEntry(za, index, target, budget, overLimit, error)) {
            engine::Debug::LogError("ZipHelper: entry \"" + name + "\" of " + srcDirPath + ": " + error);
            allOk = false;
            // Other failures go on to the next entry, but a spent budget ends the run; entries
            // already written stay.
            if (overLimit) break;
        }
    }
    zip_discard(za);
    return allOk;
}
