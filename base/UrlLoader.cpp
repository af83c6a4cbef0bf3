/*
 * Runs one transfer on a libcurl multi handle, so that it advances only inside Poll. The
 * constructor sets the options and attaches the easy handle, OnData gathers the body during Poll,
 * and Finish records the outcome and frees both handles through Dispose.
 */
#include "base/UrlLoader.h"

#include <curl/curl.h>

#include <mutex>

namespace {
// libcurl wants its global set-up done once, before other use; call_once also makes a second
// thread wait for it.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
}  // namespace

UrlLoader::UrlLoader(std::string url) : url_(std::move(url)) {
    GlobalInit();
    CURL* easy = curl_easy_init();
    CURLM* multi = curl_multi_init();
    if (!easy || !multi) {
        if (easy) curl_easy_cleanup(easy);
        if (multi) curl_multi_cleanup(multi);
        // Counts as ended at once, so Poll returns true and never touches the null handles.
        done_ = true;
        error_ = "could not start a transfer";
        return;
    }
    easy_ = easy;
    multi_ = multi;
    curl_easy_setopt(easy, CURLOPT_URL, url_.c_str());
    // Keeps libcurl from using signals, which do not mix with threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "127.0.0.1,localhost");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &UrlLoader::OnData);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_multi_add_handle(multi, easy);
}

UrlLoader::~UrlLoader() { Dispose(); }

std::size_t UrlLoader::OnData(char* data, std::size_t size, std::size_t count, void* self) {
    static_cast<UrlLoader*>(self)->bytes_.append(data, size * count);
    // Any other count would make libcurl fail the transfer.
    return size * count;
}

bool UrlLoader::Poll(int waitMs) {
    if (done_) return true;
    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    CURLMcode rc = curl_multi_perform(multi, &running);
    if (rc == CURLM_OK && running > 0 && waitMs > 0) {
        curl_multi_poll(multi, nullptr, 0, waitMs, nullptr);
        // Picks up what arrived during the wait, without leaving it to the next Poll.
        rc = curl_multi_perform(multi, &running);
    }
    if (rc != CURLM_OK) {
        error_ = curl_multi_strerror(rc);
        // The -1 matches neither branch in Finish, so the error_ set above stays.
        Finish(-1);
        return true;
    }
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
        if (msg->msg == CURLMSG_DONE) {
            Finish(msg->data.result);
            return true;
        }
    }
    return false;
}

void UrlLoader::Finish(int curlCode) {
    if (easy_) curl_easy_getinfo(static_cast<CURL*>(easy_), CURLINFO_RESPONSE_CODE, &responseCode_);
    if (curlCode > 0) {
        // Transport errors win over the status; a clean transfer answered with 404 gives "HTTP/1.1
        // 404".
        error_ = curl_easy_strerror(static_cast<CURLcode>(curlCode));
    } else if (curlCode == 0 && responseCode_ >= 400) {
        error_ = "HTTP/1.1 " + std::to_string(responseCode_);
    }
    if (!error_.empty()) bytes_.clear();
    done_ = true;
    // done_ is already set, so Dispose does not record "aborted".
    Dispose();
}

void UrlLoader::Dispose() {
    if (!easy_ && !multi_) return;
    auto* easy = static_cast<CURL*>(easy_);
    auto* multi = static_cast<CURLM*>(multi_);
    // libcurl asks for this order: detach, clean up the easy handle, then the multi handle.
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    curl_multi_cleanup(multi);
    easy_ = nullptr;
    multi_ = nullptr;
    if (!done_) {
        done_ = true;
        error_ = "aborted";
        bytes_.clear();
    }
}
