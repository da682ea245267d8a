// SPDX-License-Identifier: MIT
#include "tests/support/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace {

// Answers HTTP requests on loopback from one background thread, with a reply the test can change
// as it runs. The constructor opens the socket and starts Serve, which accepts a client and hands
// it to Answer; that records the request line, waits out a hold or delay and sends the reply.
// mutex_ guards the reply, the flags, the request list and the reply count, which the test's
// thread shares. The destructor ends the thread through stopping_ and a pipe that wakes its polls.
int ListenOnLoopback(int& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one; getsockname below reads back which it was.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 8) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        return -1;
    }
    port = ntohs(addr.sin_port);
    return fd;
}

const char* Reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 302: return "Found";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

void WriteAll(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        // send may take only part of the data, hence the loop; MSG_NOSIGNAL turns a closed
        // connection into an error instead of SIGPIPE.
        ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;  // the client went away (a capped or abandoned request)
        sent += static_cast<size_t>(n);
    }
}

}  // namespace

LocalHttpServer::LocalHttpServer(Reply reply) : reply_(std::move(reply)) {
    listenFd_ = ListenOnLoopback(port_);
    if (listenFd_ < 0 || ::pipe(wakeFds_) != 0) return;
    thread_ = std::thread(&LocalHttpServer::Serve, this);
}

LocalHttpServer::~LocalHttpServer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    // The notify reaches a wait on changed_, this byte a poll. It is never read, so the pipe stays
    // readable and later polls return at once too.
    if (wakeFds_[1] >= 0) (void)!::write(wakeFds_[1], "x", 1);
    // Joined before the descriptors are closed, since the thread still uses them.
    if (thread_.joinable()) thread_.join();
    for (int fd : {listenFd_, wakeFds_[0], wakeFds_[1]})
        if (fd >= 0) ::close(fd);
}

std::string LocalHttpServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

void LocalHttpServer::SetReply(Reply reply) {
    std::lock_guard lock(mutex_);
    reply_ = std::move(reply);
}

void LocalHttpServer::Release() {
    {
        std::lock_guard lock(mutex_);
        released_ = true;
    }
    changed_.notify_all();
}

std::vector<std::string> LocalHttpServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

// Counts from the server's start, not from the last call: after two requests, wait for the next
// with n = 3. False means the time ran out.
bool LocalHttpServer::WaitForRequests(size_t n, std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return requests_.size() >= n; });
}

bool LocalHttpServer::WaitForReplies(size_t n, std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return replies_ >= n; });
}

// Returns 0 if no port could be bound.
int LocalHttpServer::ClosedPort() {
    int port = 0;
    int fd = ListenOnLoopback(port);
    if (fd >= 0) ::close(fd);
    return port;
}

void LocalHttpServer::Serve() {
    for (;;) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakeFds_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) continue;
        if (fds[1].revents) return;
        int client = ::accept(listenFd_, nullptr, nullptr);
        if (client < 0) continue;
        Answer(client);
        ::close(client);
        std::lock_guard lock(mutex_);
        if (stopping_) return;
    }
}

void LocalHttpServer::Answer(int fd) {
    // The request head, up to its blank line; a GET has no body.
    std::string head;
    char buf[2048];
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 16384) {
        pollfd p{fd, POLLIN, 0};
        pollfd w{wakeFds_[0], POLLIN, 0};
        pollfd both[2] = {p, w};
        // Watching the pipe here too keeps a client that stalls halfway through its head from
        // blocking the destructor.
        if (::poll(both, 2, -1) <= 0 || both[1].revents) return;
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return;
        head.append(buf, static_cast<size_t>(n));
    }
    Reply reply;
    {
        std::unique_lock lock(mutex_);
        // Recorded before the wait below, so WaitForRequests can return while the reply is still
        // held.
        requests_.push_back(head.substr(0, head.find("\r\n")));
        changed_.notify_all();
        // A held reply waits for Release(), a delayed one for its time, either until the client
        // gives up and closes.
        const auto due = std::chrono::steady_clock::now() + reply_.delay;
        while (((reply_.hold && !released_) || std::chrono::steady_clock::now() < due) &&
               !stopping_) {
            // A client's close does not signal changed_, so the wait ends every 10 ms to probe for
            // it.
            changed_.wait_for(lock, std::chrono::milliseconds(10));
            char probe;
            // 0 means the client closed; -1 means nothing to read yet. MSG_PEEK leaves any data in
            // place.
            if (::recv(fd, &probe, 1, MSG_PEEK | MSG_DONTWAIT) == 0) return;
        }
        if (stopping_) return;
        // Copied after the wait, so a SetReply made during a hold decides what is sent.
        reply = reply_;
    }
    std::string out =
        "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) + "\r\n";
    if (reply.declareLength) out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    if (!reply.location.empty()) out += "Location: " + reply.location + "\r\n";
    out += "Connection: close\r\n\r\n";
    WriteAll(fd, out + reply.body);
    std::lock_guard lock(mutex_);
    // Abandoned requests return earlier, so this can stay below the number of requests.
    ++replies_;
    changed_.notify_all();
}
