// SPDX-License-Identifier: MIT
// One web GET whose reply is read as text when it completes. The request runs on a worker thread
// of its own from the moment it is made, so no frame ever waits on the network: callers poll
// isDone() once a frame (a routine's WaitUntil) and read the result afterwards; only runs on the
// fixed clock wait for it (SetRepliesAwaited). Destroying the request abandons it at once,
// finished or not; only one dropped while its worker is still loading the library (on the
// desktop, once per process) waits for that to end, a few milliseconds.
//
// Every request is bounded: certificate and host name checked on https, a total time-out, a few
// redirects at most and a cap on the body size (a larger reply is a failure, not a cut-off text).
// The backends: libcurl on the desktop (CurlWebRequest.cpp), loaded by the first request's own
// worker and not before (CurlLibrary.h), so a launch that makes no request never holds it; the
// page's fetch() in the browser (FetchWebRequest.cpp).
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace engine {

struct WebRequestLimits {
    double timeoutSeconds = 10;  // the whole request: resolving, connecting, reading
    int maxRedirects = 3;
    size_t maxBodyBytes = 64 * 1024;
};

class WebRequest {
public:
    // Starts a GET of `url` (http or https; nothing else is fetched) with no body and no extra
    // headers. Never null: a request that cannot even start completes at once with its error.
    static std::unique_ptr<WebRequest> Get(const std::string& url, WebRequestLimits limits = {});
    // Loads and sets up the library's process-wide state (its TLS above all) now, on the calling
    // thread, instead of on the first request's worker; safe from any thread, and once only
    // however often it is called. Not needed before a Get, which never waits on it, and a
    // caller that may make no request has no reason to: the loading is what costs the memory.
    static void Prepare();
    // For runs on the fixed clock, whose frames take no set time: when on, a request's isDone()
    // waits until it has ended (at most its time-out), so the reply comes in at the same frame
    // however fast the run goes and the same seed and input make the same run. Off (the
    // default) wherever a player waits on the frames. Applies to requests made after the call.
    static void SetRepliesAwaited(bool on);

    virtual ~WebRequest() = default;

    // True once the request has ended, well or badly. Safe to call every frame.
    virtual bool isDone() const = 0;

    // The rest may be read once isDone() is true.
    // Empty when the request succeeded: a reply arrived with a status below 400 and within the
    // limits. Otherwise one line saying what went wrong ("HTTP 500", "Timeout was reached ...").
    virtual const std::string& error() const = 0;
    // The HTTP status of the last reply (0 when none arrived).
    virtual long responseCode() const = 0;
    // The reply body, as received (empty on failure).
    virtual const std::string& text() const = 0;
    // The address asked for.
    virtual const std::string& url() const = 0;
};

}  // namespace engine
