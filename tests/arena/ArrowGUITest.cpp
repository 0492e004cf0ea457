/*
 * Checks the marker that belongs to a bot: one simulated frame turns the arrow template into a
 * Marker(Clone) object, whose arrow child is then read for parenting, tint, heading, hiding and
 * removal. The fixture tests share heroAndMarkedBot, which stores the marker and its ArrowGUI,
 * while each heading case builds a scene of its own.
 */
#include "arena/ArenaFixture.h"
#include "arena/ArrowGUI.h"

namespace hr::test {
namespace {

class ArrowGUITest : public ArenaFixture {
protected:
    void heroAndMarkedBot(Vec3 botPosition) {
        build(0, [&] {
            addLeader("Hero", false, {});
            addLeader("1Bot", true, botPosition);
            leaders.back().leader->add<Bot>().Arrow = arrowTemplate;
        });
        // The marker exists only after this frame, so the lookups below must follow it.
        driver.runFrame();
        marker = world.find("Marker(Clone)");
        ASSERT_TRUE(marker.alive());
        arrow = marker->findChild("arrow");
        gui = arrow->get<ArrowGUI>();
    }
    ObjectRef marker, arrow;
    ArrowGUI* gui = nullptr;
};

TEST_F(ArrowGUITest, MarkerRidesWithTheCameraAndGivesTheBotItsColour) {
    heroAndMarkedBot({20, 0, 0});
    EXPECT_EQ(gui->Bot, leaders[1].leader);
    EXPECT_EQ(marker->parent(), camera);
    EXPECT_EQ(marker->localRotation(), Quat::identity());
    EXPECT_EQ(gui->metka->parent(), leaders[0].leader);

    const Color arrowTint = gui->sprite->get<SpriteRenderer>()->color;
    const Color board = crowd(leaders[1].leader).colorPlayer;
    const Color badge = leaders[1].badge->get<SpriteRenderer>()->color;
    for (float v : {arrowTint.r, arrowTint.g, arrowTint.b}) {
        EXPECT_GE(v, 0.01f);
        EXPECT_LE(v, 0.79f);
    }
    EXPECT_FLOAT_EQ(arrowTint.a, 0.82f);
    EXPECT_EQ(badge, (Color{arrowTint.r, arrowTint.g, arrowTint.b, 0.7f}));
    EXPECT_FLOAT_EQ(board.r, arrowTint.r);
    EXPECT_FLOAT_EQ(board.a, 1.7f);
}

TEST(ArrowGUIPointingTest, ArrowPointsFromTheHeroTowardTheBot) {
    struct Case {
        Vec3 bot;
        float heading;
    };
    // Headings run clockwise from +z, so a bot at (-20, 0, 20) lies at -45 degrees, written 315.
    for (Case c : {Case{{20, 0, 0}, 90}, Case{{0, 0, -20}, 180}, Case{{-20, 0, 20}, 315}}) {
        SCOPED_TRACE(c.heading);
        ArenaScene s;
        s.build(0, [&] {
            s.addLeader("Hero", false, {});
            s.addLeader("1Bot", true, c.bot);
            s.leaders.back().leader->add<Bot>().Arrow = s.arrowTemplate;
        });
        s.driver.runFrames(2);
        auto* g = s.world.find("Marker(Clone)")->findChild("arrow")->get<ArrowGUI>();
        EXPECT_NEAR(g->metka->eulerAngles().y, c.heading, 1e-2f);
        // The sprite turns by the opposite angle: heading 90 goes with a z angle of 270, and 270 +
        // 90 leaves 0 after the fmod.
        EXPECT_NEAR(std::fmod(g->sprite->localRotation().eulerAngles().z + c.heading, 360.0f), 0.0f, 1e-2f);
    }
}

TEST_F(ArrowGUITest, HidesWhileTheBotIsCloseOnlyAfterItsStartDelay) {
    heroAndMarkedBot({5, 0, 0});
    EXPECT_LE(gui->timer, 1.12f + kDt);
    driver.runFrame();
    // The timer counts up and hiding waits until it passes 2.2, so the 3.19 s delay belongs to a
    // start near -0.99.
    if (gui->timer <= 2.2f) {
        EXPECT_EQ(marker->localPosition(), Vec3::zero());
    }
    driver.runSeconds(3.4);  // past the longest delay of 3.19 s
    EXPECT_EQ(marker->localPosition(), (Vec3{0, 999, 0}));
    leaders[1].leader->setPosition({6.6f, 0, 0});
    driver.runFrame();
    EXPECT_EQ(marker->localPosition(), Vec3::zero());
}

TEST_F(ArrowGUITest, MarkerIsRemovedOnceItsBotIsGone) {
    heroAndMarkedBot({20, 0, 0});
    world.destroy(leaders[1].leader);
    driver.runFrame();
    // The marker outlives its bot by one full frame and goes in the next.
    EXPECT_TRUE(marker.alive());
    driver.runFrame();
    EXPECT_FALSE(marker.alive());
}

}  // namespace
}  // namespace hr::test
