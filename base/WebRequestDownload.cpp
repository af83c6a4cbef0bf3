/*
 * Downloads a file over HTTP into a temporary file beside its target and renames it once its size
 * matches the announced length. Start puts the state of a run into a Transfer and gives it to a
 * pool worker, where RunTransfer makes the requests; a watchdog thread stops runs that stall. A
 * run that fails in mid-body leaves its bytes with a time stamp behind them, from which the next
 * Start can resume. lock_obj_ guards the Transfer and is held while callbacks run, whereas
 * tasksMutex_ guards the count of workers that the destructor waits for.
 */
#include "base/WebRequestDownload.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <list>
#include <thread>

#include "base/FileHelper.h"
#include "engine/core/Log.h"
#include "engine/network/HttpTransfer.h"
#include "engine/network/WorkerPool.h"
#include "platform/KeepAwake.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Ticks of 100 ns from 0001-01-01 to 1970-01-01: the trailer counts from the former.
constexpr std::int64_t kUnixEpochTicks = 621355968000000000LL;
constexpr std::int64_t kTicksPerSecond = 10000000LL;

// The steady clock does not jump when the system time is changed, so idle times stay right.
std::int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// The progress deadline of one transfer: fails it when no answer and no body bytes have
// arrived for its time-out. The watchdog thread sets the abort flag, which the HTTP
// client polls while it waits.
struct Deadline {
    // Set by the watchdog, but also by Abort, Cancel and OnFailed, so on its own it does not tell
    // why a transfer stopped.
    std::atomic<bool> abort{false};
    // Set by the watchdog alone; RunTransfer reads it to tell a time-out from another transport
    // failure.
    std::atomic<bool> timedOut{false};
    // Tells the watchdog that the worker has left, so that it drops the entry.
    std::atomic<bool> finished{false};
    std::atomic<std::int64_t> lastActivityNs{0};
    // Not atomic: Start writes it once, before any other thread can see the deadline.
    std::int64_t timeoutNs = 0;

    void Touch() { lastActivityNs = NowNs(); }
};

// One thread, shared by all transfers, that checks their deadlines. Entries are shared pointers,
// so a deadline outlives its request for as long as the list holds it.
class Watchdog {
public:
    static Watchdog& Instance() {
        static Watchdog watchdog;
        return watchdog;
    }
    void Add(std::shared_ptr<Deadline> deadline) {
        std::lock_guard lock(mutex_);
        entries_.push_back(std::move(deadline));
        // The thread starts with the first deadline; it then blocks on mutex_ until this call
        // returns.
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        wake_.notify_one();
    }
    ~Watchdog() {
        {
            std::lock_guard lock(mutex_);
            // Changed under the mutex, so Run cannot miss the wake-up between testing stopping_
            // and starting to wait.
            stopping_ = true;
        }
        wake_.notify_one();
        if (thread_.joinable()) thread_.join();
    }

private:
    void Run() {
        std::unique_lock lock(mutex_);
        while (!stopping_) {
            if (entries_.empty()) {
                // Sleeps without a time limit while there is nothing to watch. A wake-up without
                // cause does no harm, because the loop tests everything again.
                wake_.wait(lock);
                continue;
            }
            const std::int64_t now = NowNs();
            for (auto it = entries_.begin(); it != entries_.end();) {
                Deadline& d = **it;
                if (d.finished) {
                    it = entries_.erase(it);
                } else if (now - d.lastActivityNs.load() > d.timeoutNs) {
                    // Stored before abort, so a worker that stops because of this abort already
                    // finds timedOut set.
                    d.timedOut = true;
                    d.abort = true;
                    it = entries_.erase(it);
                } else {
                    ++it;
                }
            }
            // The wait releases the mutex, which lets Add in between two passes. A stalled
            // transfer is noticed roughly 10 ms after its time-out.
            wake_.wait_for(lock, std::chrono::milliseconds(10));
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::list<std::shared_ptr<Deadline>> entries_;
    std::thread thread_;
    bool stopping_ = false;
};

// English names from tables, since strftime's would follow the locale. Sunday and January are at
// 0, as in tm_wday and tm_mon.
const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// An HTTP date ("Sun, 06 Nov 1994 08:49:37 GMT") as ticks; 0 when it does not parse.
std::int64_t ParseHttpDate(const std::string& text) {
    // Room for the three characters that %3s may read, and the closing zero.
    char day[4] = {0}, month[4] = {0};
    int d = 0, y = 0, hh = 0, mm = 0, ss = 0;
    // All seven fields must be read. The weekday is not compared with the date, and text after the
    // seconds is ignored.
    if (std::sscanf(text.c_str(), "%3s, %d %3s %d %d:%d:%d", day, &d, month, &y, &hh, &mm, &ss) != 7) return 0;
    int mon = -1;
    for (int i = 0; i < 12; ++i) {
        if (std::strcmp(month, kMonths[i]) == 0) mon = i;
    }
    if (mon < 0) return 0;
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mon;
    tm.tm_mday = d;
    tm.tm_hour = hh;
    tm.tm_min = mm;
    tm.tm_sec = ss;
    // timegm reads the fields as UTC, where mktime would apply the local time zone. The example
    // date gives 784111777 seconds, which become 629197085770000000 ticks.
    const std::time_t t = timegm(&tm);
    return static_cast<std::int64_t>(t) * kTicksPerSecond + kUnixEpochTicks;
}

// The reverse of ParseHttpDate; the division drops fractions of a second, which an HTTP date
// cannot carry.
std::string FormatHttpDate(std::int64_t ticks) {
    const std::time_t t = static_cast<std::time_t>((ticks - kUnixEpochTicks) / kTicksPerSecond);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[tm.tm_wday], tm.tm_mday, kMonths[tm.tm_mon],
                  tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

// "bytes 100-199/200" -> 100; -1 when absent or malformed.
std::int64_t ContentRangeStart(const std::string& value) {
    long long start = -1;
    if (std::sscanf(value.c_str(), "bytes %lld-", &start) != 1) return -1;
    return start;
}

// Takes a whole non-negative number and gives -1 for anything else: "200" gives 200, while an
// empty text, "12abc" and "-5" give -1.
std::int64_t ParseLength(const std::string& value) {
    if (value.empty()) return -1;
    char* end = nullptr;
    const long long n = std::strtoll(value.c_str(), &end, 10);
    return (end && *end == '\0' && n >= 0) ? n : -1;
}

void LogFailure(const std::string& localName, const std::string& message) {
    engine::Debug::LogError("WebRequestDownload - \"" + localName + "\" download failed!\nMessage:" + message + "\n");
}

// rfind from position 0 can match only at the start. The test is case-sensitive.
bool IsHttpUrl(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

}  // namespace

// One run of Start: the partial file and the answer being read. Guarded by the request's
// lock except for the deadline, whose members are atomic.
struct WebRequestDownload::Transfer {
    std::string target;  // fileFullName
    std::string localName;
    int fd = -1;
    // Moves from Downloading, possibly through Canceling, to Completed or Failed. It must change
    // before CloseContent, which decides by it whether to write the trailer.
    ContentStateEnum state = ContentStateEnum::Downloading;
    std::int64_t lastModifiedTicks = 0;  // from the trailer; 0 = none
    std::int64_t resumeOffset = 0;       // lastTimeCompletedLength
    // File offset of the next body byte; after a failure it is also where the trailer goes.
    std::int64_t writePos = 0;
    std::int64_t expectedTotal = -1;     // -1 while unknown
    bool bodyResponse = false;           // a 200 or 206 is being read
    // The time of the copy now being read, as ticks. It goes into the trailer, while
    // lastModifiedTicks came from the trailer of an earlier run.
    std::int64_t responseLastModified = 0;
    // Set when a 206 does not fit the request: onBody then refuses the data and RunTransfer begins
    // again without a range.
    bool restartFromZero = false;
    // Keeps the cause of a failed write until the worker is back from Perform and can report it.
    ErrorCodeEnum writeError = ErrorCodeEnum::None;
    Clock::time_point beginTime;
    std::shared_ptr<Deadline> deadline;
    std::string TempName() const { return target + TEMP_EXTENSION_NAME; }
    // Canceling still counts as live, because the worker has yet to report the cancel. Once this
    // is false the end has been reported, and a late worker must leave the transfer alone.
    bool Live() const { return state == ContentStateEnum::Downloading || state == ContentStateEnum::Canceling; }
};

const char* WebRequestDownload::ErrorCodeName(ErrorCodeEnum code) {
    switch (code) {
        case ErrorCodeEnum::None: return "None";
        case ErrorCodeEnum::Cancel: return "Cancel";
        case ErrorCodeEnum::NoResponse: return "NoResponse";
        case ErrorCodeEnum::DownloadError: return "DownloadError";
        case ErrorCodeEnum::TimeOut: return "TimeOut";
        case ErrorCodeEnum::Abort: return "Abort";
        case ErrorCodeEnum::NotFound: return "NotFound";
        case ErrorCodeEnum::Forbidden: return "Forbidden";
        case ErrorCodeEnum::SpaceNotEnough: return "SpaceNotEnough";
        case ErrorCodeEnum::FileMissing: return "FileMissing";
        case ErrorCodeEnum::UnmatchedLength: return "UnmatchedLength";
    }
    return "Unknown";
}

WebRequestDownload::WebRequestDownload(std::string url) : url_(std::move(url)) {}

// Clears the callbacks first, so the abort reports to nobody, and then waits for the workers,
// which still use this object.
WebRequestDownload::~WebRequestDownload() {
    {
        std::lock_guard lock(lock_obj_);
        onDownloadUpdate_ = nullptr;
        onDownloadError_ = nullptr;
        AbortLocked();
    }
    // lock_obj_ has been released by now; workers need it to run to their end, so waiting with it
    // held would never finish.
    std::unique_lock lock(tasksMutex_);
    tasksIdle_.wait(lock, [this] { return runningTasks_ == 0; });
}

std::string WebRequestDownload::localName() const {
    std::lock_guard lock(lock_obj_);
    return localName_;
}

std::string WebRequestDownload::rootPath() const {
    std::lock_guard lock(lock_obj_);
    return rootPath_;
}

// Empty until Start has supplied both parts.
std::string WebRequestDownload::fullName() const {
    std::lock_guard lock(lock_obj_);
    if (rootPath_.empty() || localName_.empty()) return {};
    return (fs::path(rootPath_) / localName_).string();
}

// With 100 bytes resumed, 50 received and a total of 200 this gives 0.75. It stays 0 while the
// total is unknown. The division is done in double, since a float cannot hold large byte counts
// exactly.
float WebRequestDownload::progress() const {
    const std::int64_t total = totalSize_.load();
    if (total <= 0) return 0.f;
    return static_cast<float>(static_cast<double>(resumeOffset_.load() + completedSize_.load()) / static_cast<double>(total));
}

void WebRequestDownload::Start(const std::string& root, const std::string& localFileName, std::int64_t /*fullLength*/,
                               UpdateCallback notify, ErrorCallback error, std::int64_t speedLimit) {
    std::unique_lock lock(lock_obj_);
    // Runs before the callbacks are replaced, so a transfer that is still live reports its Abort
    // to the callbacks it was started with.
    AbortLocked();
    localName_ = localFileName;
    rootPath_ = root;
    speedLimit_ = speedLimit;
    onDownloadUpdate_ = std::move(notify);
    onDownloadError_ = std::move(error);
    isDone_ = false;
    errorCode_ = ErrorCodeEnum::None;
    completedSize_ = 0;
    totalSize_ = 0;
    resumeOffset_ = 0;

    // Each run has a Transfer of its own. A worker from an earlier run keeps the old one, finds it
    // no longer live and leaves the new run's file alone.
    auto t = std::make_shared<Transfer>();
    t->localName = localFileName;
    t->target = (fs::path(root) / localFileName).string();
    t->deadline = std::make_shared<Deadline>();
    // Milliseconds to nanoseconds: 5000 becomes 5000000000. The time-out is read here, so a later
    // change applies from the next Start.
    t->deadline->timeoutNs = static_cast<std::int64_t>(timeoutMs_.load()) * 1000000LL;
    // The screen stays on and the app keeps running, also after this transfer.
    platform::KeepAwake::Set();
    current_ = t;

    if (root.empty() || localFileName.empty() || !IsHttpUrl(url_ + localFileName)) {
        LogFailure(localFileName, "not an HTTP address or no local name: " + url_ + localFileName);
        OnFailed(*t, ErrorCodeEnum::NoResponse);
        return;
    }
    OpenContent(*t);
    {
        std::lock_guard tasks(tasksMutex_);
        // Counted before Submit, because the worker may end, and lower the count, before Submit
        // returns.
        ++runningTasks_;
    }
    // lastActivityNs starts at 0, which the watchdog could take for a long silence. Time spent
    // waiting in the pool's queue counts against the time-out.
    t->deadline->Touch();
    Watchdog::Instance().Add(t->deadline);
    if (!engine::WorkerPool::Shared().Submit([this, t] { RunTransfer(t); })) {
        // No worker will run, so the count is taken back here.
        TaskEnded();
        LogFailure(localFileName, "the worker pool is shutting down");
        OnFailed(*t, ErrorCodeEnum::NoResponse);
    }
}

// Takes its texts by value, so the coroutine owns them across its suspensions. It resumes once a
// frame until the request is done, with or without success.
engine::Routine WebRequestDownload::StartYield(std::string root, std::string localFileName, std::int64_t fullLength,
                                               UpdateCallback notify, ErrorCallback error, std::int64_t speedLimit) {
    Start(root, localFileName, fullLength, std::move(notify), std::move(error), speedLimit);
    while (!isDone()) co_await engine::NextFrame{};
}

void WebRequestDownload::Abort() {
    std::lock_guard lock(lock_obj_);
    AbortLocked();
}

// The caller holds lock_obj_. Reports the Abort at once instead of waiting for the worker, which
// later finds the transfer not live and leaves without a second report.
void WebRequestDownload::AbortLocked() {
    if (current_ && current_->Live()) {
        current_->deadline->abort = true;
        OnFailed(*current_, ErrorCodeEnum::Abort);
    }
}

// Unlike Abort, leaves the ending to the worker: the state turns to Canceling, the abort flag
// stops the HTTP client, and RunTransfer reports Cancel. A second call meanwhile changes nothing.
// With no live transfer, the code is set without calling a callback.
void WebRequestDownload::Cancel() {
    std::lock_guard lock(lock_obj_);
    if (current_ && current_->state == ContentStateEnum::Downloading) {
        current_->state = ContentStateEnum::Canceling;
        current_->deadline->abort = true;
        return;
    }
    if (current_ && current_->state == ContentStateEnum::Canceling) return;
    // Nothing to cancel: the request ends, and says that it did not complete.
    errorCode_ = ErrorCodeEnum::Cancel;
    isDone_ = true;
}

// Opens the temporary file and finds out how much of it can be resumed. If the first attempt
// cannot open it, the file is deleted and the second attempt creates a new one. If that fails too,
// fd stays -1 and the first body bytes end the run with DownloadError.
void WebRequestDownload::OpenContent(Transfer& t) {
    const std::string temp = t.TempName();
    FileHelper::ConfirmDirectory(fs::path(temp).parent_path().string());
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::error_code ec;
        const bool exists = attempt == 0 && fs::exists(temp, ec);
        if (!exists) {
            engine::Debug::Log("WebRequestDownload - OpenFile - create new file\n" + temp);
            t.fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        } else {
            engine::Debug::Log("WebRequestDownload - OpenFile - read old file\n" + temp);
            t.fd = ::open(temp.c_str(), O_RDWR | O_CLOEXEC);
        }
        if (t.fd < 0) {
            engine::Debug::LogError("WebRequestDownload - OpenFile:" + std::string(std::strerror(errno)) + "\n" + temp + "\n");
            ::unlink(temp.c_str());
            continue;
        }
        // A partial file is the body followed by a fixed-size trailer of decimal digits. For 1000
        // body bytes, resumeOffset becomes 1000, whatever the trailer says. At least one body byte
        // must precede the trailer, or the file is emptied.
        if (exists) {
            struct stat st {};
            const std::int64_t size = ::fstat(t.fd, &st) == 0 ? st.st_size : 0;
            bool parsed = false;
            if (size > FILE_LAST_MODIFIED_SIZE) {
                char trailer[FILE_LAST_MODIFIED_SIZE];
                if (::pread(t.fd, trailer, sizeof trailer, size - FILE_LAST_MODIFIED_SIZE) == FILE_LAST_MODIFIED_SIZE) {
                    parsed = true;
                    std::int64_t ticks = 0;
                    for (char c : trailer) {
                        // Tested before multiplying: up to this bound, ticks * 10 + 9 still fits
                        // in 64 bits.
                        if (c < '0' || c > '9' || ticks > (INT64_MAX - 9) / 10) {
                            parsed = false;
                            break;
                        }
                        ticks = ticks * 10 + (c - '0');
                    }
                    if (parsed) {
                        t.lastModifiedTicks = ticks;
                        t.resumeOffset = size - FILE_LAST_MODIFIED_SIZE;
                    } else {
                        engine::Debug::LogError("WebRequestDownload - ReadLastModified: the trailer is not a time\n" + temp);
                    }
                }
            }
            if (!parsed) {
                t.resumeOffset = 0;
                t.lastModifiedTicks = 0;
                if (::ftruncate(t.fd, 0) != 0) engine::Debug::LogError("WebRequestDownload - OpenFile: cannot empty " + temp);
            }
        }
        resumeOffset_ = t.resumeOffset;
        return;
    }
}

// Notifies with the mutex held: the destructor cannot leave its wait, and destroy the condition
// variable, before this is over.
void WebRequestDownload::TaskEnded() {
    std::lock_guard lock(tasksMutex_);
    if (--runningTasks_ == 0) tasksIdle_.notify_all();
}

// Runs on a pool worker and makes requests until one settles the transfer. For a partial file with
// a stored time, the usual path is a conditional request, a 304, and then a ranged request
// answered by 206. A 200 at either step means the whole file is sent again.
void WebRequestDownload::RunTransfer(std::shared_ptr<Transfer> t) {
    // Requests of this transfer: the first asks whether the server's copy changed since the
    // stored time; a 304 then fetches the missing range.
    std::int64_t rangeFrom = 0;
    // Shared by both reasons for starting over, a misplaced range and a 416, so a server that
    // keeps doing either is given up after two restarts.
    int restarts = 0;
    std::string fullUrl;
    {
        std::lock_guard lock(lock_obj_);
        fullUrl = url_ + t->localName;
    }
    for (;;) {
        engine::HttpRequestOptions req;
        {
            std::lock_guard lock(lock_obj_);
            // The transfer may have been aborted while it waited in the queue or between two
            // requests.
            if (!t->Live()) break;
            t->beginTime = Clock::now();
            t->deadline->Touch();
            req.url = fullUrl;
            req.keepAlive = false;
            // Ranges and the final size check count the bytes as stored, so the body must not
            // arrive compressed.
            req.headers.emplace_back("Accept-Encoding", "identity");
            if (rangeFrom > 0) {
                // Open-ended: with 100 bytes on disk this asks for "bytes=100-", the rest of the
                // file.
                req.headers.emplace_back("Range", "bytes=" + std::to_string(rangeFrom) + "-");
            } else if (t->lastModifiedTicks > 0) {
                req.headers.emplace_back("If-Modified-Since", FormatHttpDate(t->lastModifiedTicks));
            }
            // Points into the deadline, which t keeps alive throughout Perform.
            req.abort = &t->deadline->abort;
        }
        const bool ranged = rangeFrom > 0;
        req.onResponse = [this, t, ranged, rangeFrom](long status, const engine::HttpHeaders& headers) {
            std::lock_guard lock(lock_obj_);
            if (!t->Live()) return;
            t->deadline->Touch();
            engine::HttpResult view;
            view.headers = headers;
            const std::int64_t length = ParseLength(view.Header("Content-Length"));
            if (status == 200) {
                // Also reached when a ranged request is answered with the whole file; the old
                // bytes are then replaced from the start.
                t->resumeOffset = 0;
                t->writePos = 0;
                t->expectedTotal = length;
            } else if (status == 206) {
                // Appending a range that does not start where the file ends would corrupt it.
                if (!ranged || ContentRangeStart(view.Header("Content-Range")) != rangeFrom) {
                    t->restartFromZero = true;
                    return;
                }
                t->writePos = rangeFrom;
                // Content-Length covers only the range: 100 bytes from offset 100 make a total of
                // 200.
                t->expectedTotal = length < 0 ? -1 : rangeFrom + length;
            } else {
                // Other answers, a 304 among them, leave the partial file and its trailer
                // untouched.
                return;
            }
            // Cuts the old trailer off before a range is appended, or empties the file for a 200.
            // Otherwise old bytes could remain behind the new body.
            if (t->fd >= 0 && ::ftruncate(t->fd, t->writePos) != 0) t->writeError = ErrorCodeEnum::DownloadError;
            t->bodyResponse = true;
            t->responseLastModified = ParseHttpDate(view.Header("Last-Modified"));
            resumeOffset_ = t->resumeOffset = t->writePos;
            // A total of 0 stands for unknown and keeps progress at 0.
            totalSize_ = t->expectedTotal < 0 ? 0 : t->expectedTotal;
        };
        // Returns false wherever no more body is wanted; the reason is left in t for the code
        // after Perform.
        req.onBody = [this, t](const char* data, std::size_t size) {
            bool sleep = false;
            {
                std::lock_guard lock(lock_obj_);
                if (!t->Live() || t->restartFromZero || t->writeError != ErrorCodeEnum::None) return false;
                if (!t->bodyResponse) return true;  // the body of an error status: not kept
                if (t->state == ContentStateEnum::Canceling) return false;
                t->deadline->Touch();
                if (t->fd < 0) {
                    engine::Debug::LogError("WebRequestDownload - rs.FS==null  " + t->localName);
                    t->writeError = ErrorCodeEnum::DownloadError;
                    return false;
                }
                std::size_t done = 0;
                // pwrite may store less than asked, so the loop goes on from what was taken. An
                // interrupted call is repeated.
                while (done < size) {
                    const ssize_t n = ::pwrite(t->fd, data + done, size - done, t->writePos);
                    if (n < 0) {
                        if (errno == EINTR) continue;
                        const bool full = errno == ENOSPC || errno == EDQUOT;
                        LogFailure(t->localName, std::strerror(errno));
                        t->writeError = full ? ErrorCodeEnum::SpaceNotEnough : ErrorCodeEnum::DownloadError;
                        return false;
                    }
                    done += static_cast<std::size_t>(n);
                    t->writePos += n;
                }
                // Counts what this run received, without the resumed bytes, so the speed is not
                // inflated by them.
                const std::int64_t completed = completedSize_ += static_cast<std::int64_t>(size);
                // At least a millisecond, so the first bytes do not divide by nearly zero. 512000
                // bytes in 2 seconds give a speed of 250, in units of 1024 bytes a second.
                const double seconds = std::max(1e-3, std::chrono::duration<double>(Clock::now() - t->beginTime).count());
                const float speed = static_cast<float>(static_cast<double>(completed) / 1024.0 / seconds);
                // A limit below 1 means none.
                sleep = speedLimit_ >= 1 && speed > static_cast<float>(speedLimit_);
                // Calls a copy, so a callback that starts the request again does not replace the
                // function it is running in.
                if (auto report = onDownloadUpdate_) report(*this, static_cast<std::int64_t>(size), speed, progress());
            }
            // Sleeps after the lock is released, so Abort, Cancel and the getters need not wait
            // for the pause.
            if (sleep) std::this_thread::sleep_for(std::chrono::milliseconds(100));
            return true;
        };

        // Runs without the lock, which onResponse and onBody take for themselves and which Abort
        // and Cancel need in the meantime.
        const engine::HttpResult result = engine::HttpTransfer::Perform(req);

        std::lock_guard lock(lock_obj_);
        if (!t->Live()) break;  // aborted or restarted meanwhile: that path reported already
        // The causes noted in t are examined before result.failure, since a body refused by onBody
        // or stopped by the abort flag may come back as a plain transport failure.
        if (t->restartFromZero && restarts < 2) {
            ++restarts;
            t->restartFromZero = false;
            t->bodyResponse = false;
            // Makes the next request unconditional, so that the server sends the file and not
            // another 304.
            t->lastModifiedTicks = 0;
            rangeFrom = 0;
            continue;
        }
        if (t->restartFromZero) {
            LogFailure(t->localName, "the server keeps answering a range that was not asked for");
            OnFailed(*t, ErrorCodeEnum::DownloadError);
            break;
        }
        // A cancel wins even if the last byte has arrived: the file is not renamed, and its bytes
        // stay for a later run.
        if (t->state == ContentStateEnum::Canceling) {
            OnFailed(*t, ErrorCodeEnum::Cancel);
            break;
        }
        if (t->writeError != ErrorCodeEnum::None) {
            OnFailed(*t, t->writeError);
            break;
        }
        if (result.failure != engine::HttpFailure::None) {
            if (t->deadline->timedOut) {
                OnFailed(*t, ErrorCodeEnum::TimeOut);
            } else {
                LogFailure(t->localName, result.error);
                // Whether a body had begun separates a broken download from a server that did not
                // answer.
                OnFailed(*t, t->bodyResponse ? ErrorCodeEnum::DownloadError : ErrorCodeEnum::NoResponse);
            }
            break;
        }
        const long status = result.statusCode;
        if (status == 200 || status == 206) {
            if (!t->bodyResponse) {
                // An answer with an empty body announces itself only here.
                LogFailure(t->localName, "no body in the answer");
                OnFailed(*t, ErrorCodeEnum::UnmatchedLength);
            } else {
                OnFinish(*t);
            }
        } else if (status == 304 && !ranged && t->resumeOffset > 0) {
            // The server's copy is unchanged, so the next pass asks for the bytes after the stored
            // ones.
            rangeFrom = t->resumeOffset;
            continue;
        } else if (status == 304) {
            OnFailed(*t, ErrorCodeEnum::Abort);
        } else if (status == 416 && ranged && restarts < 2) {
            // The partial file already holds everything or more: fetch it whole.
            ++restarts;
            t->lastModifiedTicks = 0;
            rangeFrom = 0;
            continue;
        } else if (status == 404) {
            OnFailed(*t, ErrorCodeEnum::NotFound);
        } else if (status == 403) {
            OnFailed(*t, ErrorCodeEnum::Forbidden);
        } else {
            OnFailed(*t, ErrorCodeEnum::NoResponse);
        }
        break;
    }
    t->deadline->finished = true;
    // Must stay the last use of this object: once the count reaches 0, a waiting destructor may
    // finish.
    TaskEnded();
}

// Writes the trailer only when a run failed after its body had begun. The caller holds the lock
// and has set the final state.
void WebRequestDownload::CloseContent(Transfer& t) {
    if (t.fd < 0) return;
    if (t.state == ContentStateEnum::Failed && t.bodyResponse) {
        char trailer[FILE_LAST_MODIFIED_SIZE + 1];
        // Padded with zeros to 32 digits, which OpenContent reads back. Without a Last-Modified
        // header the value is 0, and the next run then asks for the whole file.
        std::snprintf(trailer, sizeof trailer, "%032" PRId64, t.responseLastModified);
        // The truncation cuts off whatever lies behind the trailer, because OpenContent looks for
        // it at the very end.
        const bool ok = ::pwrite(t.fd, trailer, FILE_LAST_MODIFIED_SIZE, t.writePos) == FILE_LAST_MODIFIED_SIZE &&
                        ::ftruncate(t.fd, t.writePos + FILE_LAST_MODIFIED_SIZE) == 0;
        if (!ok) {
            // Without its trailer the data cannot be trusted on the next run.
            ::close(t.fd);
            t.fd = -1;
            ::unlink(t.TempName().c_str());
            return;
        }
    }
    // A failure before the answer leaves the partial file as the earlier run left it.
    ::close(t.fd);
    // Makes a second call return at once, so a descriptor number that is in use again elsewhere is
    // not closed.
    t.fd = -1;
}

// Checks the finished file and moves it into place; the caller holds the lock. The temporary file
// is in the target's directory, so rename replaces an existing target in one step and a reader
// sees either the old file or the new one.
void WebRequestDownload::OnFinish(Transfer& t) {
    // Set before closing, so no trailer is added; its extra bytes would fail the size check below.
    // The state stays Completed even when a check fails, and errorCode_ carries the result.
    t.state = ContentStateEnum::Completed;
    CloseContent(t);
    const std::string temp = t.TempName();
    std::error_code ec;
    const std::int64_t size = fs::exists(temp, ec) ? static_cast<std::int64_t>(fs::file_size(temp, ec)) : -1;
    ErrorCodeEnum code = ErrorCodeEnum::None;
    if (size < 0) {
        code = ErrorCodeEnum::FileMissing;
    } else if (size == 0 || size != t.expectedTotal) {
        // An answer of unknown length cannot be checked, so it is not taken either.
        code = ErrorCodeEnum::UnmatchedLength;
        ::unlink(temp.c_str());
    } else if (::rename(temp.c_str(), t.target.c_str()) != 0 || !fs::exists(t.target, ec)) {
        code = ErrorCodeEnum::FileMissing;
    }
    errorCode_ = code;
    // Done before the report: a callback may start this request again at once.
    isDone_ = true;
    if (code != ErrorCodeEnum::None) {
        engine::Debug::LogError(url_ + t.localName + "\n==>ERROR_CODE:" + ErrorCodeName(code));
        if (auto report = onDownloadError_) report(*this);
    } else if (auto report = onDownloadUpdate_) {
        // Success is told through the update callback, as a last call with no new bytes and a
        // progress of 1.
        report(*this, 0, 0.f, 1.f);
    }
}

// Ends a live run with the given code; the caller holds the lock. The state changes first, so that
// CloseContent adds the trailer and the worker sees the run as over.
void WebRequestDownload::OnFailed(Transfer& t, ErrorCodeEnum code) {
    engine::Debug::LogError(std::string("OnFailed: ") + ErrorCodeName(code));
    t.state = ContentStateEnum::Failed;
    t.deadline->abort = true;
    CloseContent(t);
    errorCode_ = code;
    engine::Debug::LogError(url_ + t.localName + "\n==>ERROR_CODE:" + ErrorCodeName(code));
    isDone_ = true;
    // Comes last, with the code and isDone_ already set, so the callback reads the final result
    // and may start the request again.
    if (auto report = onDownloadError_) report(*this);
}
