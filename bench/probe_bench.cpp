// Frames while the connectivity probe waits on a server that never answers: the request runs on
// the HTTP client's worker, so a frame costs the same with a stalled probe in flight as with none.
// Each run reports its longest frame in microseconds (longest_frame_us); compare the two runs as a
// ratio. The stalled server listens on the loopback interface only.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "backends/curl/CurlHttpClient.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "services/CheckInternet.h"

namespace {

// Accepts connections on 127.0.0.1 and says nothing until it stops.
class StalledServer {
public:
    StalledServer() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(fd_, 8);
        socklen_t len = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] {
            std::vector<int> held;
            while (!stop_) {
                pollfd p{fd_, POLLIN, 0};
                if (poll(&p, 1, 20) > 0 && held.size() < 64) held.push_back(accept(fd_, nullptr, nullptr));
            }
            for (int c : held)
                if (c >= 0) close(c);
        });
    }
    ~StalledServer() {
        stop_ = true;
        thread_.join();
        close(fd_);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    int fd_ = -1, port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

void frames(benchmark::State& state, bool stalledProbe) {
    StalledServer server;
    hr::CurlHttpClient http(hr::CurlHttpSettings{60'000, 60'000});
    hr::World world;
    world.services().http = &http;
    world.services().framePumps.push_back([&] { http.pump(); });
    auto& probe = world.create("Internet").add<hr::CheckInternet>();
    probe.address = stalledProbe ? server.url() : "";
    for (int i = 0; i < 200; ++i) {
        hr::GameObject& o = world.create("prop");
        o.setPosition({float(i), 0, 0});
    }
    world.tick(1.0f / 60.0f);
    if (stalledProbe && !probe.probeInFlight()) state.SkipWithError("the probe is not in flight");
    double longest = 0;
    for (auto _ : state) {
        // Every frame the probe comes due again, while its first request still waits.
        probe.timer = -1;
        const auto start = std::chrono::steady_clock::now();
        world.tick(1.0f / 60.0f);
        longest = std::max(
            longest,
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["longest_frame_us"] = longest;
    state.counters["probes_started"] = probe.probesStarted();
}

void BM_FramesWithoutProbe(benchmark::State& state) { frames(state, false); }
void BM_FramesWithStalledProbe(benchmark::State& state) { frames(state, true); }
BENCHMARK(BM_FramesWithoutProbe)->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FramesWithStalledProbe)->Iterations(20000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
