// The set-up every program shares (the desktop ones through createSession, the browser page by
// itself): the program's services in place, its own pumps run each frame after the platform's, and
// the first scene loaded with what it needs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/headless/HeadlessDriver.h"
#include "backends/headless/RecordingBrowser.h"
#include "backends/local/LocalDevice.h"
#include "platform/core/GameObject.h"
#include "platform/services/HttpClient.h"
#include "platform/services/MemoryStore.h"
#include "sim/SessionSetup.h"
#include "state/ProfileKeys.h"
#include "state/SceneNames.h"

namespace hr::test {
namespace {

// Answers nothing; it only has to be the one the world hands out.
class SilentHttpClient final : public HttpClient {
public:
    uint64_t get(const std::string&, size_t, Callback) override { return ++requests; }
    void cancel(uint64_t) override {}
    uint64_t requests = 0;
};

// The services a program owns, as the browser page owns its own.
struct ProgramServices {
    MemoryStore store;
    LocalSocialSdk social;
    LocalDevice device{""};
    LocalAdNetwork ads;
    SilentHttpClient http;
    RecordingBrowser browser;
    std::vector<std::string> pumped;

    SessionServices handed() {
        SessionServices s;
        s.store = &store;
        s.social = &social;
        s.device = &device;
        s.ads = &ads;
        s.http = &http;
        s.browser = &browser;
        s.pumps.push_back([this] { pumped.push_back("http"); });
        s.pumps.push_back([this] { pumped.push_back("analytics"); });
        return s;
    }
};

TEST(SessionSetupTest, TheProgramsServicesAreInPlaceAndItsPumpsRunEveryFrameInOrder) {
    ProgramServices program;
    std::unique_ptr<World> world = startSessionWorld(7, program.handed(), std::string(names::kSceneFirst));
    const Services& services = world->services();
    EXPECT_EQ(services.store, &program.store);
    EXPECT_EQ(services.social, &program.social);
    EXPECT_EQ(services.device, &program.device);
    EXPECT_EQ(services.ads, &program.ads);
    EXPECT_EQ(services.adScreen, &program.ads);
    EXPECT_EQ(services.http, &program.http);
    EXPECT_EQ(services.browser, &program.browser);
    EXPECT_EQ(services.analytics, nullptr);

    HeadlessDriver driver(*world);
    driver.runFrames(3);
    const std::vector<std::string> expected{"http", "analytics", "http", "analytics", "http", "analytics"};
    EXPECT_EQ(program.pumped, expected);
    EXPECT_TRUE(program.social.isInitialized());  // the social network's own pump ran too
}

TEST(SessionSetupTest, TheFirstSceneLoadsWithWhatItNeeds) {
    struct Case {
        std::string_view firstScene;
        int firstStartWritten;  // the match writes the first-start values itself; the menu does later
    };
    for (const Case c : {Case{names::kSceneFirst, 0}, Case{names::kSceneGame, 1}}) {
        SCOPED_TRACE(std::string(c.firstScene));
        ProgramServices program;
        std::unique_ptr<World> world = startSessionWorld(7, program.handed(), std::string(c.firstScene));
        EXPECT_EQ(world->activeScene(), c.firstScene);
        EXPECT_EQ(program.store.getInt(profile::kFirstStart), c.firstStartWritten);
        // The ads object lives across scenes: made by the first scene, or in its place.
        EXPECT_NE(world->find(names::kAds).get(), nullptr);
    }
}

}  // namespace
}  // namespace hr::test
