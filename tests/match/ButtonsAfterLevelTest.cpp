#include <gtest/gtest.h>

#include "match/ButtonsAfterLevel.h"
#include "match/MatchFixture.h"

namespace hr::test {
namespace {

// The end screen with the stand-alone handler on it as well.
class ButtonsAfterLevelTest : public MatchFixture {
protected:
    void showEndScreen(const MatchOptions& options) {
        build(options);
        ObjectRef end = system().EndLevel;
        end->add<ButtonsAfterLevel>();
        system().GameFinished();
        frames(40);  // the screen pops in
    }
    void holdOn(std::string_view button, int frameCount) {
        pointerAt = screenPointOf(button);
        pointerHeld = true;
        frames(frameCount);
        pointerHeld = false;
        frame();
    }
};

TEST_F(ButtonsAfterLevelTest, HoldingTheDoubleGoldButtonAsksInEveryHeldFrame) {
    showEndScreen({.withAds = true});
    world.time().timeScale = 0;
    holdOn(match::kDoubleGoldButton, 6);
    // Six from the stand-alone handler, one from the match controller on the press itself.
    EXPECT_EQ(fakeAds().count("ShowRewarded 2"), 7);
    EXPECT_EQ(timeScale(), 1.0f);
}

TEST_F(ButtonsAfterLevelTest, MenuButtonLoadsTheMenuWithoutAnAdsController) {
    showEndScreen({});
    world.time().timeScale = 0;
    pointerAt = screenPointOf(match::kMenuButton);
    pointerHeld = true;
    world.find(names::kMainSystem)->get<MainSystem>()->setEnabled(false);  // only the stand-alone handler
    frame();
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_EQ(world.activeScene(), "menu");
}

TEST_F(ButtonsAfterLevelTest, ReleasedPointerOrEmptySpotAsksForNothing) {
    showEndScreen({.withAds = true});
    pointerAt = screenPointOf(match::kDoubleGoldButton);
    frames(5);
    holdOn("t_place", 5);
    EXPECT_EQ(fakeAds().count("ShowRewarded 2"), 0);
}

}  // namespace
}  // namespace hr::test
