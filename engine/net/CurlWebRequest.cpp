// SPDX-License-Identifier: MIT
// The libcurl backend of WebRequest. Each request owns one easy handle inside a multi handle of
// its own, driven by a worker thread that sleeps in curl_multi_poll; abandoning a request wakes
// that sleep (curl_multi_wakeup) so a dropped request never holds up the frame that drops it,
// and quick exit keeps a stuck name lookup from holding up the clean-up either. With replies
// awaited (fixed-clock runs) the caller's poll waits on the worker's end instead. The library
// itself is loaded by the first request's worker (CurlLibrary.h), so Get returns at once even
// then; the handles are made there too, once the library is in.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "engine/net/CurlLibrary.h"
#include "engine/net/WebRequest.h"

namespace engine {
namespace {

std::atomic<bool> repliesAwaited{false};

class CurlWebRequest final : public WebRequest {
public:
    CurlWebRequest(std::string url, WebRequestLimits limits)
        : url_(std::move(url)), limits_(limits), awaited_(repliesAwaited.load()) {
        // Refused before any thread or library is started for it.
        if (url_.rfind("https://", 0) != 0 && url_.rfind("http://", 0) != 0) {
            Finish("not an http or https address: " + url_);
            return;
        }
        worker_ = std::thread(&CurlWebRequest::Run, this);
    }

    ~CurlWebRequest() override {
        abandoned_ = true;
        {
            // The worker makes the multi handle under this lock after checking abandoned_: either
            // it sees the request dropped and makes none, or the handle is here to be woken.
            std::lock_guard<std::mutex> lock(mutex_);
            if (multi_) curl_->multiWakeup(multi_);
        }
        if (worker_.joinable()) worker_.join();
        if (added_) curl_->multiRemoveHandle(multi_, easy_);
        if (easy_) curl_->easyCleanup(easy_);
        if (multi_) curl_->multiCleanup(multi_);
    }

    bool isDone() const override {
        if (awaited_ && !done_.load(std::memory_order_acquire)) {
            // The request's own time-out ends it; the margin is for loading the library and
            // for the worker's last steps.
            const auto limit = std::chrono::duration<double>(limits_.timeoutSeconds + 5.0);
            std::unique_lock<std::mutex> lock(mutex_);
            doneChanged_.wait_for(lock, limit,
                                  [this] { return done_.load(std::memory_order_acquire); });
        }
        return done_.load(std::memory_order_acquire);
    }
    const std::string& error() const override { return error_; }
    long responseCode() const override { return status_; }
    const std::string& text() const override { return body_; }
    const std::string& url() const override { return url_; }

private:
    // The worker's whole life: the library, the handles, the transfer, the outcome.
    void Run() {
        const CurlLibrary& library = Curl();
        if (!library.error.empty()) {
            Finish(library.error);
            return;
        }
        const CurlApi& curl = library.api;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (abandoned_) return;
            curl_ = &curl;
            multi_ = curl.multiInit();
        }
        easy_ = curl.easyInit();
        if (!multi_ || !easy_) {
            Finish("cannot start a web request: libcurl has no handle to give");
            return;
        }
        if (!Configure(curl)) {
            Finish("cannot set up a web request to " + url_);
            return;
        }
        curl.multiAddHandle(multi_, easy_);
        added_ = true;
        Transfer(curl);
    }

    template <class Value>
    bool Set(const CurlApi& curl, CURLoption option, Value value) {
        return curl.easySetopt(easy_, option, value) == CURLE_OK;
    }

    bool Configure(const CurlApi& curl) {
        const bool secure = url_.rfind("https://", 0) == 0;
        const long timeoutMs = static_cast<long>(limits_.timeoutSeconds * 1000);
        bool ok = Set(curl, CURLOPT_URL, url_.c_str());
        ok &= Set(curl, CURLOPT_HTTPGET, 1L);
        ok &= Set(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        // A secure address is never redirected to a plain one.
        ok &= Set(curl, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
        ok &= Set(curl, CURLOPT_FOLLOWLOCATION, 1L);
        ok &= Set(curl, CURLOPT_MAXREDIRS, static_cast<long>(limits_.maxRedirects));
        ok &= Set(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
        ok &= Set(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        ok &= Set(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        ok &= Set(curl, CURLOPT_NOSIGNAL, 1L);
        ok &= Set(curl, CURLOPT_QUICK_EXIT, 1L);
        // A declared length over the cap stops the transfer before any of the body is read.
        ok &= Set(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.maxBodyBytes));
        ok &= Set(curl, CURLOPT_ERRORBUFFER, static_cast<char*>(errorBuffer_));
        ok &= Set(curl, CURLOPT_WRITEFUNCTION, &CurlWebRequest::OnBody);
        ok &= Set(curl, CURLOPT_WRITEDATA, static_cast<void*>(this));
        return ok;
    }

    // Counts the body against the cap: returning less than was given aborts the transfer.
    static size_t OnBody(char* data, size_t size, size_t count, void* self) {
        auto& r = *static_cast<CurlWebRequest*>(self);
        const size_t n = size * count;
        if (r.body_.size() + n > r.limits_.maxBodyBytes) {
            r.tooLarge_ = true;
            return 0;
        }
        r.body_.append(data, n);
        return n;
    }

    void Transfer(const CurlApi& curl) {
        int running = 1;
        CURLMcode multiResult = CURLM_OK;
        while (!abandoned_) {
            multiResult = curl.multiPerform(multi_, &running);
            if (multiResult != CURLM_OK || running == 0) break;
            multiResult = curl.multiPoll(multi_, nullptr, 0, 1000, nullptr);
            if (multiResult != CURLM_OK) break;
        }
        if (abandoned_) return;
        if (multiResult != CURLM_OK) {
            Finish(std::string("web request failed: ") + curl.multiStrerror(multiResult));
            return;
        }
        CURLcode result = CURLE_OK;
        int left = 0;
        while (CURLMsg* m = curl.multiInfoRead(multi_, &left))
            if (m->msg == CURLMSG_DONE) result = m->data.result;
        curl.easyGetinfo(easy_, CURLINFO_RESPONSE_CODE, &status_);
        if (tooLarge_ || result == CURLE_FILESIZE_EXCEEDED) {
            Finish("reply larger than " + std::to_string(limits_.maxBodyBytes) + " bytes");
        } else if (result != CURLE_OK) {
            Finish(errorBuffer_[0] ? std::string(errorBuffer_) : curl.easyStrerror(result));
        } else if (status_ >= 400) {
            Finish("HTTP " + std::to_string(status_));
        } else {
            Finish({});
        }
    }

    void Finish(std::string error) {
        error_ = std::move(error);
        if (!error_.empty()) body_.clear();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_.store(true, std::memory_order_release);
        }
        doneChanged_.notify_all();
    }

    const std::string url_;
    const WebRequestLimits limits_;
    std::thread worker_;
    std::atomic<bool> abandoned_{false};
    std::atomic<bool> done_{false};
    const bool awaited_;
    // Guards done_'s change (for doneChanged_) and the making of the multi handle (for the
    // destructor's wake-up).
    mutable std::mutex mutex_;
    mutable std::condition_variable doneChanged_;
    // Set by the worker under mutex_; the rest of what the worker makes is read only after join.
    const CurlApi* curl_ = nullptr;
    CURLM* multi_ = nullptr;
    CURL* easy_ = nullptr;
    bool added_ = false;
    // Written by the worker only until done_ is set, read by the caller only after.
    std::string error_;
    std::string body_;
    long status_ = 0;
    bool tooLarge_ = false;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
};

}  // namespace

std::unique_ptr<WebRequest> WebRequest::Get(const std::string& url, WebRequestLimits limits) {
    return std::make_unique<CurlWebRequest>(url, limits);
}

void WebRequest::Prepare() { Curl(); }

void WebRequest::SetRepliesAwaited(bool on) { repliesAwaited.store(on); }

}  // namespace engine
