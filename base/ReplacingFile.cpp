#include "base/ReplacingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {
std::atomic<unsigned> gCounter{0};
}  // namespace

ReplacingFile::~ReplacingFile() { Discard(); }

bool ReplacingFile::Open(const std::string& target, std::string& error) {
    Discard();
    target_ = target;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp_ = target + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(gCounter++);
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd_ >= 0) return true;
        if (errno != EEXIST) break;
    }
    error = "cannot create " + temp_ + ": " + std::strerror(errno);
    temp_.clear();
    return false;
}

bool ReplacingFile::Write(const void* data, std::size_t length, std::string& error) {
    if (fd_ < 0) {
        error = "write to " + target_ + " after it was closed";
        return false;
    }
    const char* p = static_cast<const char*>(data);
    while (length > 0) {
        const ssize_t n = ::write(fd_, p, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = "write error on " + target_ + ": " + std::strerror(n < 0 ? errno : ENOSPC);
            return false;
        }
        p += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

bool ReplacingFile::Commit(std::string& error) {
    if (fd_ < 0) {
        error = "nothing to commit for " + target_;
        return false;
    }
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        error = "write error on " + target_ + ": " + std::strerror(errno);
        Discard();
        return false;
    }
    // Swapping the two names is as atomic as renaming over the target, but does not make
    // ext4 write the new file out at once (it does so for a rename that replaces a file),
    // which would cost milliseconds per file. The old file then goes under the temporary name.
    struct stat existing {};
    const bool replacesFile = ::lstat(target_.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
    if (replacesFile && ::renameat2(AT_FDCWD, temp_.c_str(), AT_FDCWD, target_.c_str(), RENAME_EXCHANGE) == 0) {
        Discard();
        return true;
    }
    if (std::rename(temp_.c_str(), target_.c_str()) != 0) {
        error = "cannot replace " + target_ + ": " + std::strerror(errno);
        Discard();
        return false;
    }
    temp_.clear();
    return true;
}

void ReplacingFile::Discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
}
