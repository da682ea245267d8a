// SPDX-License-Identifier: MIT
// A small HTTP/1.1 server of our own on 127.0.0.1, for tests of the web request and of the game's
// consent query: it answers each connection with one scripted reply, can hold that reply back
// until the test releases it, and records every request line it saw. Connections are served one
// at a time on a thread of its own; the port is chosen by the system.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LocalHttpServer {
public:
    struct Reply {
        explicit Reply(int status = 200, std::string body = {})
            : status(status), body(std::move(body)) {}
        Reply& Undeclared() {
            declareLength = false;
            return *this;
        }
        Reply& Held() {
            hold = true;
            return *this;
        }
        Reply& RedirectTo(std::string where) {
            location = std::move(where);
            return *this;
        }
        // Answers only `wait` after the request came in, as a slow provider would.
        Reply& After(std::chrono::milliseconds wait) {
            delay = wait;
            return *this;
        }

        int status;
        std::string body;
        bool declareLength = true;  // false: the body ends when the connection closes
        bool hold = false;          // wait for Release() before answering
        std::string location;       // a Location header (redirects)
        std::chrono::milliseconds delay{0};
    };

    explicit LocalHttpServer(Reply reply);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:PORT"
    std::string BaseUrl() const;
    void SetReply(Reply reply);

    // Lets held replies go (now and from now on).
    void Release();
    // The request lines seen so far ("GET /getconfig/pubvendors HTTP/1.1").
    std::vector<std::string> Requests() const;
    // Waits (at most `limit` of wall time) until `n` requests have arrived / been answered.
    bool WaitForRequests(size_t n, std::chrono::milliseconds limit = std::chrono::seconds(10));
    bool WaitForReplies(size_t n, std::chrono::milliseconds limit = std::chrono::seconds(10));

    // A port on 127.0.0.1 that nothing listens on (bound once, then closed).
    static int ClosedPort();

private:
    void Serve();
    void Answer(int fd);

    int listenFd_ = -1;
    int wakeFds_[2] = {-1, -1};
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    Reply reply_;
    bool released_ = false;
    bool stopping_ = false;
    size_t replies_ = 0;
    std::vector<std::string> requests_;
    std::thread thread_;
};
