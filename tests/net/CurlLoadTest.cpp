// SPDX-License-Identifier: MIT
// libcurl is opened by the first web request and not by the program's start, and a library that
// cannot be opened fails every request with the reason instead of bringing the program down.
// Each check runs in a fresh copy of this test program (a death test in its thread-safe style
// runs the program again for it), since the library, once in, stays for the life of a process.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/CurlLibrary.h"
#include "engine/net/WebRequest.h"
#include "tests/support/LocalHttpServer.h"

namespace {

using engine::WebRequest;
using SteadyClock = std::chrono::steady_clock;

bool CurlInProcess() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("/libcurl.so.4") != std::string::npos) return true;
    return false;
}

// Ends the fresh process: status 0 when `problems` is empty, else 1 with them on its stderr,
// where the death test shows them.
[[noreturn]] void ExitWith(const std::vector<std::string>& problems) {
    for (const std::string& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
    std::exit(problems.empty() ? 0 : 1);
}

class CurlLoad : public testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
    void TearDown() override { GTEST_FLAG_SET(death_test_style, style_); }

private:
    const std::string style_ = GTEST_FLAG_GET(death_test_style);
};

std::vector<std::string> FirstRequestBringsTheLibrary() {
    std::vector<std::string> problems;
    WebRequest::SetRepliesAwaited(true);  // isDone() waits for the request's end
    if (CurlInProcess()) problems.push_back("libcurl was in the process before any request");
    // Refused by its scheme: no reason to load anything for it.
    auto refused = WebRequest::Get("ftp://127.0.0.1/x");
    if (!refused->isDone() || refused->error().empty())
        problems.push_back("an ftp address was not refused at once");
    if (CurlInProcess()) problems.push_back("a refused address loaded libcurl");
    {
        LocalHttpServer server(LocalHttpServer::Reply(200, "true"));
        auto request = WebRequest::Get(server.BaseUrl() + "/");
        if (!request->isDone()) {
            problems.push_back("the first request did not end");
        } else if (!request->error().empty() || request->text() != "true") {
            problems.push_back("the first request failed: " + request->error());
        }
    }
    if (!CurlInProcess()) problems.push_back("libcurl is not in the process after a request");
    return problems;
}

TEST_F(CurlLoad, TheLibraryComesWithTheFirstRequestAndNotBefore) {
    EXPECT_EXIT(ExitWith(FirstRequestBringsTheLibrary()), testing::ExitedWithCode(0), "");
}

// Dropped at every point of a request's life before its reply: the first while its worker is
// still loading the library, then at once (mostly before the multi handle exists), then once the
// server has the request and the worker sleeps in its poll. None may hang, and leaving the poll
// must be the wake-up's doing: curl's own timers end an unwoken poll only after about 200 ms.
std::vector<std::string> DropsLetGoAtOnce() {
    std::vector<std::string> problems;
    using std::chrono::milliseconds;
    // Times `drops` requests being dropped, each once `ready` says its moment has come.
    const auto timeDrops = [&](const char* when, int drops, milliseconds limit,
                               LocalHttpServer& server, auto ready) {
        milliseconds total{0};
        for (int i = 0; i < drops; ++i) {
            auto request = WebRequest::Get(server.BaseUrl() + "/");
            if (!ready(i)) {
                problems.push_back(std::string(when) + ": the server never saw the request");
                return;
            }
            const auto before = SteadyClock::now();
            request.reset();
            total += std::chrono::duration_cast<milliseconds>(SteadyClock::now() - before);
        }
        if (total > limit)
            problems.push_back(std::string(when) + ": " + std::to_string(drops) + " drops took " +
                               std::to_string(total.count()) + " ms, over " +
                               std::to_string(limit.count()));
    };
    const auto now = [](int) { return true; };
    LocalHttpServer starting(LocalHttpServer::Reply(200, "late").Held());
    // No drop can cut the loading short: a looser bound, for a cold disk and the sanitizers, but
    // still far from a hang.
    timeDrops("while loading the library", 1, milliseconds(3000), starting, now);
    timeDrops("at once", 20, milliseconds(1000), starting, now);
    LocalHttpServer holding(LocalHttpServer::Reply(200, "late").Held());
    timeDrops("while polling", 10, milliseconds(1000), holding,
              [&](int i) { return holding.WaitForRequests(static_cast<size_t>(i) + 1); });
    starting.Release();
    holding.Release();
    return problems;
}

TEST_F(CurlLoad, ARequestDroppedAtAnyPointLetsGoAtOnce) {
    EXPECT_EXIT(ExitWith(DropsLetGoAtOnce()), testing::ExitedWithCode(0), "");
}

std::vector<std::string> EveryRequestFailsWith(const char* file, const std::string& reason) {
    std::vector<std::string> problems;
    WebRequest::SetRepliesAwaited(true);  // isDone() waits for the request's end
    engine::LogCapture log;
    engine::Curl(file);
    const std::string url =
        "http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/x";
    for (int i = 0; i < 2; ++i) {
        auto request = WebRequest::Get(url);
        if (!request->isDone()) {
            problems.push_back("a request did not end");
        } else if (request->error().rfind(reason, 0) != 0) {
            problems.push_back("request " + std::to_string(i) + ": \"" + request->error() +
                               "\", not \"" + reason + "...\"");
        }
    }
    if (log.Count(reason) != 1)
        problems.push_back("logged " + std::to_string(log.Count(reason)) + " times, not once");
    return problems;
}

TEST_F(CurlLoad, ALibraryThatCannotBeUsedFailsEveryRequestWithItsReason) {
    struct Case {
        const char* file;
        std::string reason;  // how every request's error starts
    } cases[] = {
        {"libcurl-absent.so.4",
         "cannot make web requests: libcurl-absent.so.4 could not be loaded (libcurl-absent.so.4"},
        // A real library, but none of curl's functions in it.
        {"libc.so.6", "cannot make web requests: libc.so.6 has no curl_global_init ("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EXIT(ExitWith(EveryRequestFailsWith(c.file, c.reason)), testing::ExitedWithCode(0),
                    "");
    }
}

}  // namespace
