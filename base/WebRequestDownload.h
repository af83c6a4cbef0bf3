#pragma once
// Fetches one file over HTTP into local storage and resumes after an interruption.
//
// While a download runs, the body goes to "<target>.download". When the transfer fails
// after the body has started, that file stays with a 32-digit trailer holding the
// server's last-modified time; the next download of the same target asks the server
// whether its copy changed (If-Modified-Since) and, when it did not, fetches only the
// missing range. The target is replaced only by a complete file of the expected length.
//
// Threads: Start, Abort and Cancel run on the caller's (main) thread; the transfer and the
// progress and error callbacks run on the shared worker pool, under the request's lock.
// The state getters may be read from any thread.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/scene/Routine.h"

class WebRequestDownload {
public:
    enum class ErrorCodeEnum : std::int32_t {
        None = 0,            // running, or finished successfully
        Cancel = 1,          // cancelled, or Cancel without a transfer
        NoResponse = 2,      // not sent, or a status other than 200, 206, 304, 403, 404
        DownloadError = 3,   // failure while handling the answer or writing
        TimeOut = 4,         // no answer, or no body bytes, within the time-out
        Abort = 5,           // Abort during a transfer, or 304 to a ranged request
        NotFound = 6,        // 404
        Forbidden = 7,       // 403
        SpaceNotEnough = 8,  // the disk is full
        FileMissing = 9,     // at completion the target does not exist
        UnmatchedLength = 10 // the body is empty or its length is not the announced one
    };
    static const char* ErrorCodeName(ErrorCodeEnum code);

    enum class ContentStateEnum { Downloading = 0, Canceling = 1, Completed = 2, Failed = 3 };

    // Milliseconds without an answer or without body bytes before the transfer fails.
    static constexpr int TIMEOUT_TIME = 30000;

    // (request, bytes of this block, KB/s, progress 0..1), on a pool thread.
    using UpdateCallback = std::function<void(WebRequestDownload&, std::int64_t, float, float)>;
    // (request), on a pool thread (on the caller's thread when Start itself fails).
    using ErrorCallback = std::function<void(WebRequestDownload&)>;

    explicit WebRequestDownload(std::string url);
    // Aborts a running transfer and waits until its pool task has let go of this object.
    ~WebRequestDownload();
    WebRequestDownload(const WebRequestDownload&) = delete;
    WebRequestDownload& operator=(const WebRequestDownload&) = delete;

    // Downloads url + localFileName (plain concatenation) to root / localFileName.
    // fullLength is not used; speedLimit in KB/s, below 1 for none.
    void Start(const std::string& root, const std::string& localFileName, std::int64_t fullLength,
               UpdateCallback notify, ErrorCallback error, std::int64_t speedLimit);
    // Start, then waits frame by frame until isDone. errorCode None afterwards means the
    // target is complete.
    engine::Routine StartYield(std::string root, std::string localFileName, std::int64_t fullLength,
                               UpdateCallback notify, ErrorCallback error, std::int64_t speedLimit);
    void Abort();
    void Cancel();

    // The time-out (TIMEOUT_TIME by default); applies to the next request sent.
    void SetTimeoutMs(int milliseconds) { timeoutMs_ = milliseconds < 1 ? 1 : milliseconds; }
    int timeoutMs() const { return timeoutMs_; }

    const std::string& url() const { return url_; }
    std::string localName() const;
    std::string rootPath() const;
    std::string fullName() const;
    std::int64_t length() const { return totalSize_.load(); }
    std::int64_t totalSize() const { return totalSize_.load(); }
    std::int64_t completedSize() const { return completedSize_.load(); }
    bool isDone() const { return isDone_.load(); }
    ErrorCodeEnum errorCode() const { return errorCode_.load(); }
    // (bytes of earlier runs + bytes of this run) / expected total; 0 while the total is
    // unknown.
    float progress() const;

    // The partial file's name for a target.
    static std::string TempName(const std::string& target) { return target + TEMP_EXTENSION_NAME; }
    static constexpr int FILE_LAST_MODIFIED_SIZE = 32;
    static constexpr const char* TEMP_EXTENSION_NAME = ".download";

private:
    struct Transfer;
    void OpenContent(Transfer& t);
    void RunTransfer(std::shared_ptr<Transfer> t);
    void OnFinish(Transfer& t);
    void OnFailed(Transfer& t, ErrorCodeEnum code);
    void CloseContent(Transfer& t);
    void AbortLocked();
    void TaskEnded();

    const std::string url_;
    std::atomic<int> timeoutMs_{TIMEOUT_TIME};

    mutable std::recursive_mutex lock_obj_;
    std::string localName_;
    std::string rootPath_;
    std::int64_t speedLimit_ = 0;
    UpdateCallback onDownloadUpdate_;
    ErrorCallback onDownloadError_;
    std::shared_ptr<Transfer> current_;

    std::atomic<std::int64_t> totalSize_{0};
    std::atomic<std::int64_t> completedSize_{0};
    std::atomic<std::int64_t> resumeOffset_{0};
    std::atomic<bool> isDone_{false};
    std::atomic<ErrorCodeEnum> errorCode_{ErrorCodeEnum::None};

    // Pool tasks still holding this object; the destructor waits for 0.
    std::mutex tasksMutex_;
    std::condition_variable tasksIdle_;
    int runningTasks_ = 0;
};
