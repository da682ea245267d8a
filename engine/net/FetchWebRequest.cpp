// SPDX-License-Identifier: MIT
// The browser's backend of WebRequest: the page's fetch(), which runs beside the frames on the
// browser's own network stack, so nothing here waits. A request lives in a table on the page
// side under a number; isDone() asks that table once a frame and the reply is copied over once.
//
// The limits hold as on the desktop where a page can hold them: the whole request is aborted at
// its time-out; a body is read in chunks and the request aborted as soon as it passes the cap (a
// declared length over it is refused before any of it is read). Redirects are followed by the
// browser itself, which neither reports nor lets a page cap their number; it never follows an
// https page to a plain address. A reply the browser withholds (a cross-origin server that does
// not allow this page) arrives as a failed fetch: the same as no connection.
#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "engine/net/WebRequest.h"

// clang-format off
EM_JS(int, plovarn_fetch_start, (const char* url, double timeoutMs, double maxBytes), {
    const table = Module.plovarnFetches || (Module.plovarnFetches = { next: 1, live: {} });
    const id = table.next++;
    const entry = { done: false, status: 0, error: "", text: "" };
    table.live[id] = entry;
    const controller = new AbortController();
    entry.controller = controller;
    let timedOut = false;
    const timer = setTimeout(() => { timedOut = true; controller.abort(); }, timeoutMs);
    const finish = (error, text) => {
        clearTimeout(timer);
        entry.error = error;
        entry.text = error ? "" : text;
        entry.done = true;
    };
    (async () => {
        let response;
        try {
            response = await fetch(UTF8ToString(url), { method: "GET", signal: controller.signal,
                                                          credentials: "omit", cache: "no-store",
                                                          redirect: "follow" });
        } catch (e) {
            finish(timedOut ? "Timeout was reached" : "no connection (" + (e && e.message || e) + ")");
            return;
        }
        entry.status = response.status;
        const declared = Number(response.headers.get("content-length"));
        if (declared > maxBytes) {
            controller.abort();
            finish("reply larger than " + maxBytes + " bytes");
            return;
        }
        const chunks = [];
        let size = 0;
        try {
            const reader = response.body.getReader();
            for (;;) {
                const { done, value } = await reader.read();
                if (done) break;
                size += value.length;
                if (size > maxBytes) {
                    controller.abort();
                    finish("reply larger than " + maxBytes + " bytes");
                    return;
                }
                chunks.push(value);
            }
        } catch (e) {
            finish(timedOut ? "Timeout was reached" : "reply cut off (" + (e && e.message || e) + ")");
            return;
        }
        if (response.status >= 400) {
            finish("HTTP " + response.status);
            return;
        }
        const body = new Uint8Array(size);
        let at = 0;
        for (const c of chunks) { body.set(c, at); at += c.length; }
        finish("", new TextDecoder("utf-8").decode(body));
    })();
    return id;
});

EM_JS(int, plovarn_fetch_done, (int id), {
    const entry = Module.plovarnFetches && Module.plovarnFetches.live[id];
    return entry && entry.done ? 1 : 0;
});

EM_JS(int, plovarn_fetch_status, (int id), {
    return Module.plovarnFetches.live[id].status;
});

// The reply's error (`which` 0) or text (1), as a malloc'd UTF-8 string the caller frees.
EM_JS(char*, plovarn_fetch_string, (int id, int which), {
    const entry = Module.plovarnFetches.live[id];
    const s = which ? entry.text : entry.error;
    const size = lengthBytesUTF8(s) + 1;
    const out = _malloc(size);
    stringToUTF8(s, out, size);
    return out;
});

EM_JS(void, plovarn_fetch_drop, (int id), {
    const table = Module.plovarnFetches;
    const entry = table && table.live[id];
    if (!entry) return;
    if (!entry.done) entry.controller.abort();
    delete table.live[id];
});
// clang-format on

namespace engine {
namespace {

std::string TakeString(char* s) {
    std::string out = s ? s : "";
    std::free(s);
    return out;
}

class FetchWebRequest final : public WebRequest {
public:
    FetchWebRequest(std::string url, WebRequestLimits limits) : url_(std::move(url)) {
        if (url_.rfind("https://", 0) != 0 && url_.rfind("http://", 0) != 0) {
            Finish("not an http or https address: " + url_);
            return;
        }
        id_ = plovarn_fetch_start(url_.c_str(), limits.timeoutSeconds * 1000.0,
                                  static_cast<double>(limits.maxBodyBytes));
    }

    ~FetchWebRequest() override {
        if (id_) plovarn_fetch_drop(id_);
    }

    bool isDone() const override {
        if (!done_ && id_ && plovarn_fetch_done(id_)) {
            auto& self = const_cast<FetchWebRequest&>(*this);
            self.status_ = plovarn_fetch_status(id_);
            self.body_ = TakeString(plovarn_fetch_string(id_, 1));
            self.Finish(TakeString(plovarn_fetch_string(id_, 0)));
        }
        return done_;
    }
    const std::string& error() const override { return error_; }
    long responseCode() const override { return status_; }
    const std::string& text() const override { return body_; }
    const std::string& url() const override { return url_; }

private:
    void Finish(std::string error) {
        error_ = std::move(error);
        if (!error_.empty()) body_.clear();
        done_ = true;
    }

    const std::string url_;
    int id_ = 0;
    bool done_ = false;
    std::string error_;
    std::string body_;
    long status_ = 0;
};

}  // namespace

std::unique_ptr<WebRequest> WebRequest::Get(const std::string& url, WebRequestLimits limits) {
    return std::make_unique<FetchWebRequest>(url, limits);
}

// The browser's network stack needs no setting up.
void WebRequest::Prepare() {}

// The browser never runs on the fixed clock, and its one thread may not wait for a reply.
void WebRequest::SetRepliesAwaited(bool) {}

}  // namespace engine
