/*
 * Serves canned replies, or silence, from a thread of its own, one connection at a time. The
 * constructor listens before it starts the thread, so the port is known and clients can connect as
 * soon as it returns. Every wait is a poll with a time limit, which lets the thread notice stop_
 * without being woken.
 */
#include "support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace hr::test {
namespace {

constexpr int kMaxConnections = 16;
constexpr int kPollMs = 20;

int listenOnLoopback(int& port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one; getsockname then reads back which.
    addr.sin_port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 8) != 0) {
        close(fd);
        return -1;
    }
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

// Also true when the peer has hung up, in which case the next read returns 0.
bool readable(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, ms) > 0;
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(Mode mode, std::string reply) : mode_(mode), reply_(std::move(reply)) {
    listener_ = listenOnLoopback(port_);
    thread_ = std::thread([this] { serve(); });
}

// The thread is joined before the listener is closed, so serve() never polls a descriptor that is
// already gone.
LoopbackHttpServer::~LoopbackHttpServer() {
    stop_ = true;
    thread_.join();
    if (listener_ >= 0) close(listener_);
}

std::string LoopbackHttpServer::url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/probe"; }

std::string LoopbackHttpServer::response(int status, const std::string& body) {
    return "HTTP/1.1 " + std::to_string(status) +
           " Status\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

int LoopbackHttpServer::closedPort() {
    int port = 0;
    int fd = listenOnLoopback(port);
    if (fd >= 0) close(fd);
    return port;
}

void LoopbackHttpServer::serve() {
    // Without a listener the thread ends at once, and the destructor can still join it.
    if (listener_ < 0) return;
    while (!stop_ && connections_ < kMaxConnections) {
        if (!readable(listener_, kPollMs)) continue;
        int client = accept(listener_, nullptr, nullptr);
        if (client < 0) continue;
        ++connections_;
        // Read the request (one read is enough for a GET this small), then answer or hold on.
        if (readable(client, 1000)) {
            // Closing a socket with unread input can reset the connection and cost the client its
            // reply, so the request is read though its content is not used.
            char buffer[2048];
            (void)!read(client, buffer, sizeof buffer);
        }
        if (mode_ == Mode::Reply) {
            size_t sent = 0;
            while (sent < reply_.size()) {
                // send may take only part of the reply, hence the loop. MSG_NOSIGNAL turns a
                // client that left early into an error instead of a SIGPIPE that would end the
                // test process.
                ssize_t n = send(client, reply_.data() + sent, reply_.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += size_t(n);
            }
        } else {
            // Hold on without a word until the client gives up or the server stops.
            while (!stop_) {
                if (!readable(client, kPollMs)) continue;
                char scratch[256];
                if (read(client, scratch, sizeof scratch) <= 0) break;
            }
        }
        close(client);
    }
}

}  // namespace hr::test
