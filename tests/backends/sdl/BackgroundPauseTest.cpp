#include <gtest/gtest.h>

#include "backends/sdl/BackgroundPause.h"

namespace hr::test {
namespace {

TEST(BackgroundPauseTest, PausesAndRestoresThePreviousTimeScale) {
    Time t;
    t.timeScale = 0.5f;
    BackgroundPause pause;
    EXPECT_TRUE(pause.enter(t));
    EXPECT_EQ(t.timeScale, 0.0f);
    EXPECT_FALSE(pause.enter(t));  // minimised after losing focus: still one pause
    EXPECT_TRUE(pause.leave(t));
    EXPECT_EQ(t.timeScale, 0.5f);
    EXPECT_FALSE(pause.leave(t));
    EXPECT_EQ(t.timeScale, 0.5f);
}

TEST(BackgroundPauseTest, AGamePausedBeforeStaysPausedAndAChangeMeanwhileStands) {
    Time t;
    t.timeScale = 0;
    BackgroundPause pause;
    pause.enter(t);
    pause.leave(t);
    EXPECT_EQ(t.timeScale, 0.0f);

    t.timeScale = 1;
    pause.enter(t);
    t.timeScale = 0.25f;  // the game set its own while in the background
    pause.leave(t);
    EXPECT_EQ(t.timeScale, 0.25f);
}

}  // namespace
}  // namespace hr::test
