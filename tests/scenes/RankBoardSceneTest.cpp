// The shipped ranking board once leaders are gone: the rows still shown stand on places 1, 2, ...
// one row to a place, biggest crowd first, also behind the end screen after the hero was caught.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "match/guiRankSystem.h"
#include "platform/render/Text.h"
#include "support/ShippedMatch.h"

namespace hr::test {
namespace {

guiRankSystem& board(ShippedMatch& m) { return *m.named("RankBoard").get<guiRankSystem>(); }

// Local heights of the rows on screen, by row index.
std::map<int, float> shownRows(ShippedMatch& m) {
    std::map<int, float> out;
    const guiRankSystem& b = board(m);
    for (size_t i = 0; i < b.unitsGUI.size(); ++i)
        if (GameObject* row = b.unitsGUI[i].get(); row && row->activeInHierarchy())
            out[static_cast<int>(i)] = row->localPosition().y;
    return out;
}

// Runs to the end of the frame in which the board refreshes next.
void runToNextRefresh(ShippedMatch& m) {
    ASSERT_TRUE(m.driver.runUntil([&] { return board(m).timer == 0; }, 120));
}

// The leaders on the field stand on places 1, 2, ... by the pet counts of the refresh, ties to
// the lower index, each row showing its count; the gone have no row on screen.
void expectOneRowPerPlaceByCount(ShippedMatch& m) {
    const guiRankSystem& b = board(m);
    std::vector<std::pair<int32_t, int>> live;  // (score, index)
    for (size_t i = 0; i < b.units.size(); ++i)
        if (b.units[i]) live.push_back({b.unitsScore[i], static_cast<int>(i)});
    std::stable_sort(live.begin(), live.end(), [](auto& x, auto& y) { return x.first > y.first; });
    const std::map<int, float> rows = shownRows(m);
    EXPECT_EQ(rows.size(), live.size()) << "a row for each leader on the field, none for the gone";
    for (size_t place = 0; place < live.size(); ++place) {
        const int i = live[place].second;
        ASSERT_TRUE(rows.count(i)) << "row " << i;
        EXPECT_EQ(rows.at(i), guiRankSystem::placeHeight(static_cast<int>(place) + 1)) << "row " << i;
        GameObject* count = b.unitsGUI[static_cast<size_t>(i)]->findChild("count").get();
        EXPECT_EQ(count->get<TextMesh>()->text, std::to_string(live[place].first)) << "row " << i;
    }
    std::vector<float> heights;
    for (auto [row, y] : rows) heights.push_back(y);
    std::sort(heights.begin(), heights.end());
    EXPECT_EQ(std::adjacent_find(heights.begin(), heights.end()), heights.end()) << "two rows on one place";
}

TEST(RankBoardSceneTest, AfterTheHeroIsCaughtNoRowSitsOnAnother) {
    ShippedMatch m(9);
    m.startPlaying();
    // Bots 0 to 3 lead the board, then the hero, then the rest.
    for (int k = 0; k < 9; ++k) m.crowd(m.bot(k)).countPet = k < 4 ? 60 - k : 10 + k;
    m.hero().countPet = 40;
    runToNextRefresh(m);
    expectOneRowPerPlaceByCount(m);
    ASSERT_EQ(shownRows(m).size(), 10u);

    m.ready(m.hero(), 40, {});
    m.farmer().setPosition(m.hero().gameObject().position() + Vec3{0.6f, 0, 0});
    ASSERT_TRUE(m.runUntilGone(m.hero().gameObject().ref()));
    // The leaders of the board lose their pets: they fall to the bottom while the others move up
    // into the places they held.
    for (int k = 0; k < 4; ++k) m.crowd(m.bot(k)).countPet = 0;
    for (int refresh = 0; refresh < 2; ++refresh) {
        runToNextRefresh(m);
        expectOneRowPerPlaceByCount(m);
    }
    EXPECT_EQ(shownRows(m).count(0), 0u) << "the hero's row is gone";
}

TEST(RankBoardSceneTest, TheCrownLeavesWithTheLeaderInFirstPlace) {
    ShippedMatch m(9);
    m.startPlaying();
    GameObject& crown = *board(m).crown;
    EXPECT_FALSE(crown.activeSelf()) << "no crown over the field's centre before the first refresh";
    Controll& top = m.crowd(m.bot(5));
    top.countPet = 90;
    runToNextRefresh(m);
    m.driver.runFrames(2);
    ASSERT_EQ(board(m).unitsTemp[0], top.gameObject().ref());
    EXPECT_TRUE(crown.activeSelf());
    EXPECT_LT(distance(crown.position(), top.gameObject().position()), 0.5f)
        << "over the leader, a step behind";

    m.ready(top, 90, {25, 0, -25});
    m.farmer().setPosition(top.gameObject().position() + Vec3{0.6f, 0, 0});
    ASSERT_TRUE(m.runUntilGone(top.gameObject().ref()));
    m.driver.runFrames(2);
    EXPECT_FALSE(crown.activeSelf()) << "not left floating where the leader was caught";
    runToNextRefresh(m);
    m.driver.runFrames(2);
    GameObject* next = board(m).unitsTemp[0].get();
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(crown.activeSelf());
    EXPECT_LT(distance(crown.position(), next->position()), 0.5f);
}

}  // namespace
}  // namespace hr::test
