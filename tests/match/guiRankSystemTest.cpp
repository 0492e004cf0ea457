/*
 * Ranks a board of ten hand-built leaders and checks where each row ends up and what it shows. A
 * leader and its row share one index, while the place a leader earns is a separate number from 1
 * to 10, so the tests map places back to indices. The first three tests call GetData or SetColor
 * themselves, which fixes the moment of the refresh; the last lets frames pass and relies on the
 * board's own timing.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "arena/Controll.h"
#include "backends/headless/HeadlessDriver.h"
#include "match/MatchNames.h"
#include "match/guiRankSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Text.h"
#include "platform/services/MemoryStore.h"

namespace hr::test {
namespace {

// Ten leaders (crowds that skip their own set-up) and the board's ten rows, "numHero" first.
class guiRankSystemTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    guiRankSystemTest() : world(3), driver(world, kDt) { world.setStore(&store); }

    // Takes the crowd sizes by leader index. A leader and its row are appended in the same pass,
    // so units[i] and unitsGUI[i] belong together, which the helpers below rely on.
    void build(const std::array<int, 10>& pets) {
        world.buildBatch([&] {
            GameObject& board = world.create("RankBoard");
            auto& rank = board.add<guiRankSystem>();
            rank.crown = world.create("crown").ref();
            for (int i = 0; i < 10; ++i) {
                GameObject& leader = world.create(i == 0 ? "Hero" : std::to_string(i) + "Bot");
                // Distinct places, x = 0, 10 and so on to 90, let the crown test tell from a
                // position alone which leader is meant.
                leader.setPosition({10.0f * static_cast<float>(i), 0, 5});
                auto& c = leader.add<Controll>();
                c.clonned = true;
                c.countPet = pets[static_cast<size_t>(i)];
                c.names = "Leader" + std::to_string(i);
                c.colorPlayer = Color{0.1f * static_cast<float>(i), 0.5f, 0.5f, 1};
                rank.units.push_back(leader.ref());

                GameObject& row = world.create(i == 0 ? "numHero" : "rank" + std::to_string(i), board.ref());
                row.setLocalPosition({0, 7, 0});  // anywhere a refresh would never put it
                world.create("bgCount", row.ref()).add<SpriteRenderer>();
                world.create("name", row.ref()).add<TextMesh>();
                world.create("count", row.ref()).add<TextMesh>();
                rank.unitsGUI.push_back(row.ref());
            }
            boardRef = board.ref();
        });
    }

    guiRankSystem& rank() { return *boardRef->get<guiRankSystem>(); }
    ObjectRef leader(int i) { return rank().units[static_cast<size_t>(i)]; }
    ObjectRef row(int i) { return rank().unitsGUI[static_cast<size_t>(i)]; }
    float height(int i) { return row(i)->localPosition().y; }
    std::string child(int i, std::string_view name) { return row(i)->findChild(name)->get<TextMesh>()->text; }
    void setPets(int i, int pets) { leader(i)->get<Controll>()->countPet = pets; }

    MemoryStore store;
    World world;
    HeadlessDriver driver;
    ObjectRef boardRef;
};

// Ties sit at both ends, two 30s on top and six zeros at the bottom, so an ordering that shuffles
// equal crowds would show.
TEST_F(guiRankSystemTest, BiggestCrowdFirstTiesToTheLowerIndex) {
    build({12, 30, 30, 5, 0, 0, 0, 0, 0, 0});
    rank().GetData();
    // Index 1 then 2 (30 each), 0 (12), 3 (5), then the pet-less leaders by index.
    const std::array<int, 10> order{1, 2, 0, 3, 4, 5, 6, 7, 8, 9};
    for (int place = 1; place <= 10; ++place) {
        const int i = order[static_cast<size_t>(place - 1)];
        EXPECT_EQ(height(i), guiRankSystem::placeHeight(place)) << "index " << i;
        EXPECT_EQ(rank().unitsTemp[static_cast<size_t>(place - 1)], leader(i));
    }
    // Pins the real scale: the loop compares heights with placeHeight itself and would accept
    // other spacing.
    EXPECT_EQ(guiRankSystem::placeHeight(10), -4.5f);
    EXPECT_EQ(child(1, "count"), "30");
    EXPECT_EQ(child(0, "count"), "12");
    EXPECT_EQ(child(4, "count"), "0");  // a present leader with no pets still shows its row
}

TEST_F(guiRankSystemTest, GoneLeadersLoseTheirRowsAndTheLiveRowsCloseUp) {
    // Index 2 comes fourth here, after 50, 4 and 3, so its going opens a gap in the middle of the
    // board.
    build({4, 3, 2, 1, 1, 1, 1, 50, 1, 1});
    rank().GetData();
    ASSERT_EQ(height(7), 0.0f);
    ASSERT_EQ(child(7, "count"), "50");

    world.destroy(leader(2));
    driver.runFrame();
    rank().GetData();
    EXPECT_FALSE(row(2)->activeSelf()) << "hidden in the refresh that finds its leader gone";
    driver.runFrame();
    EXPECT_FALSE(row(2)) << "and removed at the end of that frame";

    // Index 7 falls from place 1 to 9 and index 0 rises from 2 to 1, so the refresh has to reorder
    // as well as close the gap.
    setPets(7, 0);
    setPets(0, 9);
    rank().GetData();
    // The nine live leaders take places 1 to 9, the one with no pets left last; the gone index 2
    // takes none, so no row keeps a place from an earlier refresh.
    const std::array<int, 9> order{0, 1, 3, 4, 5, 6, 8, 9, 7};
    for (int place = 1; place <= 9; ++place) {
        const int i = order[static_cast<size_t>(place - 1)];
        EXPECT_EQ(height(i), guiRankSystem::placeHeight(place)) << "index " << i;
        EXPECT_EQ(rank().unitsTemp[static_cast<size_t>(place - 1)], leader(i));
    }
    // The first refresh had put index 9 here, so a leftover entry would be a live ref.
    EXPECT_FALSE(rank().unitsTemp[9]) << "place 10 stays empty";
    EXPECT_EQ(child(0, "count"), "9");
    EXPECT_EQ(child(7, "count"), "0");
}

TEST_F(guiRankSystemTest, RowsTakeTheCrowdColourAndAtMostElevenCharactersOfTheName) {
    build({1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    struct Case {
        int index;
        const char* name;
        const char* shown;
    };
    // Fourteen letters lose three and eleven stay whole. The accented name's first eleven
    // characters take 16 bytes in UTF-8, so a cut after 11 bytes would leave only Ñandú-Ök.
    const Case cases[] = {{1, "ABCDEFGHIJKLMN", "ABCDEFGHIJK"},
                          {2, "ABCDEFGHIJK", "ABCDEFGHIJK"},
                          {3, "Ñandú-Ökörű-Çiçek", "Ñandú-Ökörű"},  // characters, not bytes
                          {4, "", ""}};
    for (const Case& c : cases) leader(c.index)->get<Controll>()->names = c.name;
    world.destroy(leader(5));
    driver.runFrame();
    rank().SetColor();
    for (const Case& c : cases) EXPECT_EQ(child(c.index, "name"), c.shown) << c.name;
    EXPECT_EQ(row(6)->findChild("bgCount")->get<SpriteRenderer>()->color,
              leader(6)->get<Controll>()->colorPlayer);
    EXPECT_NE(row(6)->findChild("bgCount")->get<SpriteRenderer>()->color, Color::white());
    EXPECT_EQ(child(5, "name"), "");  // a gone leader's row is left alone
}

TEST_F(guiRankSystemTest, RefreshesAboutOnceASecondOfGameTimeAndCrownFollowsTheLeader) {
    build({1, 2, 3, 4, 5, 6, 7, 8, 9, 20});
    driver.runFrames(59);
    // Still the height from build: 59 frames are 0.983 s, just short of a refresh, while the 62
    // reached below are 1.033 s.
    EXPECT_EQ(height(9), 7.0f);
    EXPECT_EQ(child(9, "name"), "");
    driver.runFrames(3);
    EXPECT_EQ(height(9), 0.0f);
    EXPECT_EQ(child(9, "name"), "Leader9");
    driver.runFrames(2);
    EXPECT_EQ(world.find("crown")->position(), leader(9)->position());

    // With 4 pets index 3 stood seventh. The 200 frames pass without game time, so its 99 pets
    // must not count until time runs again.
    setPets(3, 99);
    world.time().timeScale = 0;
    driver.runFrames(200);
    EXPECT_EQ(height(3), guiRankSystem::placeHeight(7));  // frozen with the field
    world.time().timeScale = 1;
    driver.runFrames(62);
    EXPECT_EQ(height(3), 0.0f);
    EXPECT_EQ(world.find("crown")->position(), leader(3)->position());
}

}  // namespace
}  // namespace hr::test
