// The connectivity probe over the real HTTP client against a server the test starts on loopback:
// what counts as an answer, what an answer holds, time-outs and refusals, one request at a time,
// and answers that come back after the probe is gone.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "backends/curl/CurlHttpClient.h"
#include "backends/headless/HeadlessDriver.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "services/CheckInternet.h"
#include "support/LoopbackHttpServer.h"

namespace hr::test {
namespace {

using Server = LoopbackHttpServer;

// The client outlives the world, whose probe may still have a request with it.
struct ProbeWorld {
    // One value serves as both time limits of the client. It has to stay well under the 5 s that
    // runUntil allows, or a time-out would not be seen. The client delivers its answers when
    // pumped, once per frame.
    explicit ProbeWorld(long timeoutMs = 400) : http(CurlHttpSettings{timeoutMs, timeoutMs}) {
        world.services().http = &http;
        world.services().framePumps.push_back([this] { http.pump(); });
    }
    // The address is set before any frame runs, because the probe sends its first request on the
    // first frame.
    CheckInternet& addProbe(const std::string& address) {
        auto& probe = world.create("Internet").add<CheckInternet>();
        probe.address = address;
        return probe;
    }
    // Runs frames until `done` (real time passes between them, as in the game), at most 5 s.
    bool runUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // The condition is tested before each frame, so one that already holds runs no frame at
        // all.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            driver.runFrame();
            // The pause gives the server and the client's worker real time to make progress
            // between frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // The answer of one GetHtmlFromUri.
    std::optional<std::string> fetch(const std::string& address) {
        // The probe's own address stays empty, so only the explicit request below reaches the
        // server.
        CheckInternet& probe = addProbe("");
        // An optional separates an empty answer, which means failure, from no answer at all.
        std::optional<std::string> answer;
        probe.GetHtmlFromUri(address, [&](const std::string& a) { answer = a; });
        if (!runUntil([&] { return answer.has_value(); })) return std::nullopt;
        return answer;
    }
    CurlHttpClient http;
    World world;
    HeadlessDriver driver{world};
};

// Builds the expected answer, which is exactly 80 characters: longer text is cut and shorter text
// is filled with NULs. The 18 characters of the short body are followed by 62 NULs.
std::string padded(const std::string& text) {
    std::string s = text.substr(0, 80);
    s.resize(80, '\0');
    return s;
}

TEST(CheckInternetTest, AnswersHoldEightyCharactersOfASuccessfulResponseAndNothingOtherwise) {
    const std::string shortBody = "<html>short</html>";
    const std::string longBody(200, 'x');
    // The final b shows that the 80th character is kept.
    const std::string body80 = std::string(79, 'a') + "b";
    struct Case {
        const char* name;
        std::string reply;
        std::string answer;
    } cases[] = {
        {"200", Server::response(200, shortBody), padded(shortBody)},
        {"298 still counts", Server::response(298, shortBody), padded(shortBody)},
        {"299 does not", Server::response(299, shortBody), ""},
        {"404", Server::response(404, shortBody), ""},
        {"199", Server::response(199, shortBody), ""},
        {"empty body: 80 NULs", Server::response(200, ""), std::string(80, '\0')},
        {"longer than 80", Server::response(200, longBody), std::string(80, 'x')},
        {"exactly 80", Server::response(200, body80), body80},
        {"garbage instead of HTTP", "this is not an HTTP answer at all\r\n\r\n", ""},
        {"closed without a word", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own server and client, so nothing carries over from one reply to the
        // next.
        Server server(Server::Mode::Reply, c.reply);
        ProbeWorld run;
        std::optional<std::string> answer = run.fetch(server.url());
        ASSERT_TRUE(answer.has_value()) << "every request is answered";
        EXPECT_EQ(*answer, c.answer);
        // An answer is either empty or exactly 80 long. An empty body with status 200 therefore
        // differs from a failure by its length.
        EXPECT_EQ(answer->size(), c.answer.empty() ? 0u : 80u);
    }
}

TEST(CheckInternetTest, AStalledServerTimesOutAndARefusedConnectionAnswersEmpty) {
    {
        Server stall(Server::Mode::Stall);
        // The 300 ms limit must end the request. The 4 s bound lies below the helper's own 5 s, so
        // the helper giving up cannot pass for a time-out.
        ProbeWorld run(300);
        const auto start = std::chrono::steady_clock::now();
        std::optional<std::string> answer = run.fetch(stall.url());
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(*answer, "");
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4))
            << "the time-out ends it";
    }
    {
        ProbeWorld run;
        std::optional<std::string> answer =
            run.fetch("http://127.0.0.1:" + std::to_string(Server::closedPort()) + "/probe");
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(*answer, "");
    }
    ProbeWorld run;
    // libcurl can itself handle ftp and file addresses, yet these must answer empty just like text
    // that is no address.
    for (const char* odd : {"", "not a url", "ftp://127.0.0.1/file", "file:///etc/passwd"}) {
        std::optional<std::string> answer = run.fetch(odd);
        ASSERT_TRUE(answer.has_value()) << odd;
        EXPECT_EQ(*answer, "") << odd;
    }
}

TEST(CheckInternetTest, ProbesOnTheFirstFrameThenEveryEightySecondsOfGameTime) {
    Server server(Server::Mode::Reply, Server::response(200, ""));
    ProbeWorld run;
    CheckInternet& probe = run.addProbe(server.url());
    EXPECT_FALSE(probe.InternetStatus);
    run.driver.runFrame();
    EXPECT_EQ(probe.probesStarted(), 1);
    // The first request has to finish here, because one still in flight would hold back the next
    // round and spoil the later counts.
    ASSERT_TRUE(run.runUntil([&] { return !probe.probeInFlight(); }));
    EXPECT_TRUE(probe.InternetStatus) << "an empty body still counts as connected";

    run.world.time().timeScale = 0;
    run.driver.runFrames(6000);  // paused game time does not count
    EXPECT_EQ(probe.probesStarted(), 1);
    run.world.time().timeScale = 1;
    // Together with the few frames spent waiting for the answer, 79 s stays below 80; a further
    // 1.1 s passes it and starts the second probe.
    run.driver.runSeconds(79.0);
    EXPECT_EQ(probe.probesStarted(), 1);
    run.driver.runSeconds(1.1);
    EXPECT_EQ(probe.probesStarted(), 2);
}

TEST(CheckInternetTest, OneRequestAtATimeAndFailuresReadAsOffline) {
    Server stall(Server::Mode::Stall);
    ProbeWorld run(2000);
    CheckInternet& probe = run.addProbe(stall.url());
    // Starts as connected, so the false at the end can come only from the failed request.
    probe.InternetStatus = true;
    run.driver.runFrame();
    ASSERT_TRUE(probe.probeInFlight());
    // The 2 s time limit keeps the first request out while this round comes due.
    probe.timer = -1;  // the next round comes due while the first is still out
    run.driver.runFrame();
    EXPECT_EQ(probe.probesStarted(), 1) << "no second request while one is in flight";
    EXPECT_EQ(run.http.pending(), 1u);
    ASSERT_TRUE(run.runUntil([&] { return !probe.probeInFlight(); }));
    EXPECT_FALSE(probe.InternetStatus) << "a time-out reads as no connection";
}

TEST(CheckInternetTest, AnAnswerAfterTheProbeIsGoneIsDropped) {
    Server stall(Server::Mode::Stall);
    // Held by pointer so that the test can choose the moment of teardown.
    auto run = std::make_unique<ProbeWorld>(300);
    CheckInternet& probe = run->addProbe(stall.url());
    run->driver.runFrame();
    ASSERT_TRUE(probe.probeInFlight());
    probe.gameObject().destroy();
    run->driver.runFrame();
    EXPECT_EQ(run->http.pending(), 0u) << "the callback was dropped with the probe";
    // The request finishes on the worker; pumping it hands nothing to anyone.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    run->driver.runFrames(3);

    // A world torn down with a request in flight: the client drops it and joins its worker.
    auto second = std::make_unique<ProbeWorld>(300);
    second->addProbe(stall.url());
    second->driver.runFrame();
    // Members go in reverse order: the driver, then the world with its probe, then the client,
    // which still has the request. Returning from here without a crash or a hang is what is
    // tested.
    second.reset();
    SUCCEED();
}

TEST(CheckInternetTest, NoClientOrNoAddressSwitchesTheProbeOff) {
    World world;
    auto& probe = world.create("Internet").add<CheckInternet>();
    probe.address = "http://127.0.0.1:9/";
    // No HTTP client is set in this world. Starting from true shows that the probe really ran and
    // cleared the flag.
    probe.InternetStatus = true;
    HeadlessDriver driver(world);
    driver.runFrame();
    EXPECT_FALSE(probe.InternetStatus) << "no client: every probe answers empty at once";
}

}  // namespace
}  // namespace hr::test
