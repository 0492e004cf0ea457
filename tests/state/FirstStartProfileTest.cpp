#include <gtest/gtest.h>

#include "platform/core/Random.h"
#include "platform/services/MemoryStore.h"
#include "state/FirstStartProfile.h"

namespace hr {
namespace {

TEST(FirstStartProfileTest, FreshProfileGetsExactlyTheStartingValues) {
    MemoryStore store;
    Random random(11);
    EXPECT_TRUE(ensureFirstStartProfile(store, random));

    std::vector<std::pair<std::string, int64_t>> ints;
    std::string nickname;
    for (const auto& e : store.entries()) {
        if (e.isInt)
            ints.emplace_back(e.key, e.intValue);
        else if (e.key == "Nickname")
            nickname = e.textValue;
        else
            ADD_FAILURE() << "unexpected text key " << e.key;
    }
    std::vector<std::pair<std::string, int64_t>> expected{
        {"firstStart", 1}, {"giftDay", 999}, {"gold", 3950}, {"instBtn", 0}, {"newDay", 999}, {"skill1", 1},
        {"skill2", 1},     {"skill3", 1},    {"skill4", 1},  {"skin0", 1},   {"weekDay", 1}};
    std::sort(ints.begin(), ints.end());
    EXPECT_EQ(ints, expected);
    ASSERT_EQ(nickname.rfind("Player", 0), 0u);
    int number = std::stoi(nickname.substr(6));
    EXPECT_GE(number, 1321);
    EXPECT_LE(number, 7542);
}

TEST(FirstStartProfileTest, RunsOnlyOnce) {
    MemoryStore store;
    Random random(1);
    ensureFirstStartProfile(store, random);
    store.setInt("gold", 12);
    store.setString("Nickname", "Kept");
    EXPECT_FALSE(ensureFirstStartProfile(store, random));
    EXPECT_EQ(store.getInt("gold"), 12);
    EXPECT_EQ(store.getString("Nickname"), "Kept");
}

}  // namespace
}  // namespace hr
