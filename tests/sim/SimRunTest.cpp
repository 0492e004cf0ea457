/*
 * Runs short matches on throwaway memory profiles and inspects the JSON report as plain text, by
 * counting fragments and cutting out single values.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/services/MemoryStore.h"
#include "sim/SimRun.h"
#include "state/ProfileKeys.h"

namespace hr::test {
namespace {

int countOf(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The value starts key.size() + 4 characters on (two quotes, a colon, a space) and runs to the
// next comma, brace or newline. Quotes stay in, and a missing key gives an empty string.
std::string valueAfter(const std::string& json, const std::string& key) {
    size_t at = json.find("\"" + key + "\": ");
    if (at == std::string::npos) return {};
    at += key.size() + 4;
    return json.substr(at, json.find_first_of(",}\n", at) - at);
}

// Each call gets a new store, so nothing saved by one run can upset the comparison of equal seeds.
std::string simulate(uint64_t seed, double seconds) {
    MemoryStore store;
    store.setInt(profile::kSkill2, 30);  // the biggest crowd at the start: it lasts the run
    store.setString(profile::kNickname, "Tester \"one\"");
    return simulateMatch(store, seed, seconds);
}

TEST(SimRunTest, TheSameSeedGivesTheSameReportAndAnotherSeedAnotherOne) {
    const std::string first = simulate(7, 6);
    const std::string again = simulate(7, 6);
    const std::string other = simulate(8, 6);
    EXPECT_EQ(first, again);
    EXPECT_NE(valueAfter(first, "checksum"), valueAfter(other, "checksum"));
}

TEST(SimRunTest, TheReportListsEveryLeaderAndTheRunsLength) {
    const std::string json = simulate(3, 4);
    // 4 seconds at 60 frames a second.
    EXPECT_EQ(valueAfter(json, "frames"), "240");
    EXPECT_EQ(valueAfter(json, "seconds"), "4.000");
    // The hero and nine bots.
    EXPECT_EQ(countOf(json, "\"object\": "), 10);
    EXPECT_EQ(countOf(json, "\"bot\": true"), 9);
    // The quotes in the nickname must come out escaped, or the report would not be valid JSON.
    EXPECT_NE(json.find("{\"object\": \"Hero\", \"names\": \"Tester \\\"one\\\"\", \"bot\": false"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("\"petsActive\": "), std::string::npos);
    EXPECT_EQ(valueAfter(json, "checksum").size(), 18u) << "16 hex digits in quotes";
    EXPECT_EQ(json.front(), '{');
    EXPECT_EQ(json.back(), '}');
}

}  // namespace
}  // namespace hr::test
