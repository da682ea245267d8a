// SPDX-License-Identifier: MIT
// The web request against a real HTTP server on 127.0.0.1: what arrives, what counts as a
// failure, and that the limits hold (body cap, redirects, time-out) without a frame waiting.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/net/WebRequest.h"
#include "tests/support/LocalHttpServer.h"

namespace {

using engine::WebRequest;
using Clock = std::chrono::steady_clock;

// Waits on the request's own thread (wall time); false if it did not end within `limit`.
bool WaitDone(const WebRequest& r, std::chrono::milliseconds limit = std::chrono::seconds(15)) {
    const auto until = Clock::now() + limit;
    while (!r.isDone()) {
        if (Clock::now() > until) return false;
        std::this_thread::yield();
    }
    return true;
}

TEST(WebRequest, RepliesAndFailuresAsTheServerGivesThem) {
    const std::string big(70 * 1024, 'x');
    struct Case {
        const char* name;
        LocalHttpServer::Reply reply;
        std::string path;   // appended to the server's address
        std::string error;  // expected error text (a part of it); empty: success
        std::string body;
        long status;
    } cases[] = {
        {"plain text", LocalHttpServer::Reply(200, "true"), "/getconfig/pubvendors", "", "true",
         200},
        {"empty body", LocalHttpServer::Reply(204), "/", "", "", 204},
        {"server error", LocalHttpServer::Reply(500, "oops"), "/", "HTTP 500", "", 500},
        {"not found", LocalHttpServer::Reply(404, "no"), "/", "HTTP 404", "", 404},
        {"body over the cap, declared", LocalHttpServer::Reply(200, big), "/",
         "reply larger than 65536 bytes", "", 200},
        {"body over the cap, undeclared", LocalHttpServer::Reply(200, big).Undeclared(), "/",
         "reply larger than 65536 bytes", "", 200},
        {"body at the cap", LocalHttpServer::Reply(200, std::string(64 * 1024, 'y')), "/", "",
         std::string(64 * 1024, 'y'), 200},
        {"endless redirects", LocalHttpServer::Reply(302).RedirectTo("/again"), "/",
         "Maximum (3) redirects followed", "", 302},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalHttpServer server(c.reply);
        auto request = WebRequest::Get(server.BaseUrl() + c.path);
        ASSERT_TRUE(WaitDone(*request));
        if (c.error.empty()) {
            EXPECT_EQ(request->error(), "");
        } else {
            EXPECT_NE(request->error().find(c.error), std::string::npos) << request->error();
        }
        EXPECT_EQ(request->text(), c.body);
        EXPECT_EQ(request->responseCode(), c.status);
        const auto seen = server.Requests();
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen[0], "GET " + c.path + " HTTP/1.1");
        // The first request and at most three redirects.
        EXPECT_LE(seen.size(), 4u);
    }
}

TEST(WebRequest, NoServerOrNoSchemeFailsWithAReason) {
    for (const std::string& url :
         {"http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/x",
          std::string("ftp://127.0.0.1/x"), std::string("not an address")}) {
        SCOPED_TRACE(url);
        auto request = WebRequest::Get(url);
        ASSERT_TRUE(WaitDone(*request));
        EXPECT_FALSE(request->error().empty());
        EXPECT_EQ(request->text(), "");
    }
}

TEST(WebRequest, ASilentServerTimesOutAndAnAbandonedRequestLetsGoAtOnce) {
    LocalHttpServer server(LocalHttpServer::Reply(200, "late").Held());
    engine::WebRequestLimits limits;
    limits.timeoutSeconds = 0.3;
    auto timedOut = WebRequest::Get(server.BaseUrl() + "/", limits);
    ASSERT_TRUE(WaitDone(*timedOut));
    EXPECT_NE(timedOut->error().find("timed out"), std::string::npos) << timedOut->error();

    // Made and dropped while the server holds its reply: the drop does not wait for the server.
    auto dropped = WebRequest::Get(server.BaseUrl() + "/");
    ASSERT_TRUE(server.WaitForRequests(2));
    EXPECT_FALSE(dropped->isDone());
    const auto before = Clock::now();
    dropped.reset();
    EXPECT_LT(Clock::now() - before, std::chrono::milliseconds(500));
    server.Release();
}

// Fixed-clock runs await their replies: the first poll after the request returns with it ended,
// a reply as it came and a silent server as its time-out ended it, never a wait without end.
TEST(WebRequest, AwaitedRepliesAreInAtTheFirstPollAndTheTimeOutStillBoundsThem) {
    WebRequest::SetRepliesAwaited(true);
    LocalHttpServer quick(
        LocalHttpServer::Reply(200, "true").After(std::chrono::milliseconds(200)));
    auto answered = WebRequest::Get(quick.BaseUrl() + "/");
    EXPECT_TRUE(answered->isDone());
    EXPECT_EQ(answered->text(), "true");

    LocalHttpServer silent(LocalHttpServer::Reply(200, "late").Held());
    engine::WebRequestLimits limits;
    limits.timeoutSeconds = 0.3;
    auto timedOut = WebRequest::Get(silent.BaseUrl() + "/", limits);
    EXPECT_TRUE(timedOut->isDone());
    EXPECT_NE(timedOut->error().find("timed out"), std::string::npos) << timedOut->error();
    silent.Release();
    WebRequest::SetRepliesAwaited(false);
    auto polled = WebRequest::Get(silent.BaseUrl() + "/");
    EXPECT_TRUE(WaitDone(*polled)) << "off again: polled as before";
}

}  // namespace
