#pragma once
// A tiny HTTP server on 127.0.0.1 for the probe's tests. It answers every connection with the
// bytes it was given (a whole response, or garbage), or holds the connection open without
// answering until it stops. It listens on a free port of the loopback interface only, serves a
// bounded number of connections and stops by itself when destroyed.
#include <atomic>
#include <string>
#include <thread>

namespace hr::test {

class LoopbackHttpServer {
public:
    enum class Mode { Reply, Stall };

    LoopbackHttpServer(Mode mode, std::string reply = {});
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // "http://127.0.0.1:PORT/probe"
    std::string url() const;
    int port() const { return port_; }
    int connections() const { return connections_.load(); }

    // A response with `status`, its reason and `body`.
    static std::string response(int status, const std::string& body);
    // A loopback port on which nothing listens (taken and let go again).
    static int closedPort();

private:
    void serve();

    Mode mode_;
    std::string reply_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::thread thread_;
};

}  // namespace hr::test
