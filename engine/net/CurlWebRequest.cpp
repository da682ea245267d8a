// SPDX-License-Identifier: MIT
// The libcurl backend of WebRequest. Each request owns one easy handle inside a multi handle of
// its own, driven by a worker thread that sleeps in curl_multi_poll; abandoning a request wakes
// that sleep (curl_multi_wakeup) so a dropped request never holds up the frame that drops it,
// and quick exit keeps a stuck name lookup from holding up the clean-up either. With replies
// awaited (fixed-clock runs) the caller's poll waits on the worker's end instead.
#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "engine/net/WebRequest.h"

namespace engine {
namespace {

std::atomic<bool> repliesAwaited{false};

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

class CurlWebRequest final : public WebRequest {
public:
    CurlWebRequest(std::string url, WebRequestLimits limits)
        : url_(std::move(url)), limits_(limits), awaited_(repliesAwaited.load()) {
        InitCurlOnce();
        multi_ = curl_multi_init();
        easy_ = curl_easy_init();
        if (!multi_ || !easy_) {
            Finish("cannot start a web request: libcurl has no handle to give");
            return;
        }
        if (std::string why = Configure(); !why.empty()) {
            Finish(why);
            return;
        }
        curl_multi_add_handle(multi_, easy_);
        added_ = true;
        worker_ = std::thread(&CurlWebRequest::Run, this);
    }

    ~CurlWebRequest() override {
        abandoned_ = true;
        if (worker_.joinable()) {
            curl_multi_wakeup(multi_);
            worker_.join();
        }
        if (added_) curl_multi_remove_handle(multi_, easy_);
        if (easy_) curl_easy_cleanup(easy_);
        if (multi_) curl_multi_cleanup(multi_);
    }

    bool isDone() const override {
        if (awaited_ && !done_.load(std::memory_order_acquire)) {
            // The request's own time-out ends it; the margin is for the worker's last steps.
            const auto limit = std::chrono::duration<double>(limits_.timeoutSeconds + 5.0);
            std::unique_lock<std::mutex> lock(doneMutex_);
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
    std::string Configure() {
        const bool secure = url_.rfind("https://", 0) == 0;
        if (!secure && url_.rfind("http://", 0) != 0)
            return "not an http or https address: " + url_;
        const long timeoutMs = static_cast<long>(limits_.timeoutSeconds * 1000);
        bool ok = curl_easy_setopt(easy_, CURLOPT_URL, url_.c_str()) == CURLE_OK;
        ok &= curl_easy_setopt(easy_, CURLOPT_HTTPGET, 1L) == CURLE_OK;
        ok &= curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
        // A secure address is never redirected to a plain one.
        ok &= curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR,
                               secure ? "https" : "http,https") == CURLE_OK;
        ok &= curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK;
        ok &= curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, static_cast<long>(limits_.maxRedirects)) ==
              CURLE_OK;
        ok &= curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, timeoutMs) == CURLE_OK;
        ok &= curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
        ok &= curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
        ok &= curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
        ok &= curl_easy_setopt(easy_, CURLOPT_QUICK_EXIT, 1L) == CURLE_OK;
        // A declared length over the cap stops the transfer before any of the body is read.
        ok &= curl_easy_setopt(easy_, CURLOPT_MAXFILESIZE_LARGE,
                               static_cast<curl_off_t>(limits_.maxBodyBytes)) == CURLE_OK;
        ok &= curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_) == CURLE_OK;
        ok &= curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlWebRequest::OnBody) == CURLE_OK;
        ok &= curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this) == CURLE_OK;
        return ok ? std::string() : "cannot set up a web request to " + url_;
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

    void Run() {
        int running = 1;
        CURLMcode multiResult = CURLM_OK;
        while (!abandoned_) {
            multiResult = curl_multi_perform(multi_, &running);
            if (multiResult != CURLM_OK || running == 0) break;
            multiResult = curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
            if (multiResult != CURLM_OK) break;
        }
        if (abandoned_) return;
        if (multiResult != CURLM_OK) {
            Finish(std::string("web request failed: ") + curl_multi_strerror(multiResult));
            return;
        }
        CURLcode result = CURLE_OK;
        int left = 0;
        while (CURLMsg* m = curl_multi_info_read(multi_, &left))
            if (m->msg == CURLMSG_DONE) result = m->data.result;
        curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status_);
        if (tooLarge_ || result == CURLE_FILESIZE_EXCEEDED) {
            Finish("reply larger than " + std::to_string(limits_.maxBodyBytes) + " bytes");
        } else if (result != CURLE_OK) {
            Finish(errorBuffer_[0] ? std::string(errorBuffer_) : curl_easy_strerror(result));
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
            std::lock_guard<std::mutex> lock(doneMutex_);
            done_.store(true, std::memory_order_release);
        }
        doneChanged_.notify_all();
    }

    const std::string url_;
    const WebRequestLimits limits_;
    CURLM* multi_ = nullptr;
    CURL* easy_ = nullptr;
    bool added_ = false;
    std::thread worker_;
    std::atomic<bool> abandoned_{false};
    std::atomic<bool> done_{false};
    const bool awaited_;
    mutable std::mutex doneMutex_;
    mutable std::condition_variable doneChanged_;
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

void WebRequest::Prepare() { InitCurlOnce(); }

void WebRequest::SetRepliesAwaited(bool on) { repliesAwaited.store(on); }

}  // namespace engine
