/*
 * Checks the nickname list as data and then the names that bots draw from it. The small helpers
 * sort a name by its form, and both the list test and the bot test rely on the player-number
 * check. The bot test creates many bots in one world and compares the share of generated names
 * with a tolerance.
 */
#include <cctype>
#include <map>
#include <set>

#include "arena/ArenaFixture.h"
#include "arena/Names.h"

namespace hr::test {
namespace {

size_t codePoints(const std::string& s) {
    size_t n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte letter such
    // as C3 A9 counts once.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}
bool isAscii(const std::string& s) {
    // Read as unsigned, because with a signed char bytes from 0x80 up would be negative and pass
    // as ASCII.
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}
bool isPlayerNumber(const std::string& s) {
    // "Player" with no digits is rejected, so std::stoi on the rest of an accepted name always has
    // a digit to read.
    if (!s.starts_with("Player") || s.size() == 6) return false;
    for (size_t i = 6; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}
bool hasInnerSpace(const std::string& s) {
    // Skips the first and last character; writing i + 1 < size() also avoids the wraparound of
    // size() - 1 on an empty string.
    for (size_t i = 1; i + 1 < s.size(); ++i)
        if (s[i] == ' ') return true;
    return false;
}

TEST(NamesTest, NicknameListHasTheAgreedStructure) {
    const auto& list = Names::nicknames();
    ASSERT_EQ(list.size(), 244u);
    std::map<std::string, int> kinds;
    std::set<std::string> distinct;
    for (const std::string& name : list) {
        SCOPED_TRACE(name);
        EXPECT_EQ(name.find(','), std::string::npos);
        // Empty entries leave here, since front() and back() need a character and the second one
        // would count as a duplicate.
        if (name.empty()) {
            ++kinds["empty"];
            continue;
        }
        EXPECT_TRUE(distinct.insert(name).second) << "duplicate";
        EXPECT_GE(codePoints(name), 3u);
        EXPECT_LE(codePoints(name), 15u);
        EXPECT_NE(name.back(), ' ');
        const bool player = isPlayerNumber(name), leading = name.front() == ' ', inner = hasInnerSpace(name),
                   wide = !isAscii(name);
        // With at most one kind per name, the order of the branches below can't change the counts.
        EXPECT_LE(player + leading + inner + wide, 1) << "entry fits more than one kind";
        if (player)
            ++kinds["player"];
        else if (leading)
            ++kinds["leading space"];
        else if (inner)
            ++kinds["inner space"];
        else if (wide)
            ++kinds["beyond basic Latin"];
        else
            ++kinds["short nickname"];
        if (!wide) {
            for (char ch : name) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(ch)) || ch == ' ');
        }
    }
    // The six counts add up to the 244 entries: 2 + 25 + 1 + 9 + 8 + 199.
    EXPECT_EQ(kinds["empty"], 2);
    EXPECT_EQ(kinds["player"], 25);
    EXPECT_EQ(kinds["leading space"], 1);
    EXPECT_EQ(kinds["inner space"], 9);
    EXPECT_EQ(kinds["beyond basic Latin"], 8);
    EXPECT_EQ(kinds["short nickname"], 199);
}

TEST(NamesTest, ListIsTheTextSplitOnCommasWithoutTrimming) {
    const auto& list = Names::nicknames();
    std::string joined = list.front();
    // An empty entry leaves two commas side by side, so a dropped or trimmed entry would show up
    // in the comparison.
    for (size_t i = 1; i < list.size(); ++i) joined += "," + list[i];
    EXPECT_EQ(joined, Names::nicknameText());
    EXPECT_EQ(list.front(), "HayRider");
}

TEST(NamesTest, OneBotInFiveGetsAGeneratedPlayerNumber) {
    World w(2024);
    MemoryStore store;
    w.setStore(&store);
    const std::set<std::string> listed(Names::nicknames().begin(), Names::nicknames().end());
    const int bots = 3000;
    int generated = 0, empty = 0;
    std::vector<ObjectRef> objects;
    for (int i = 0; i < bots; ++i) {
        GameObject& o = w.create(std::to_string(i % 10) + "Bot");
        auto& c = o.add<Controll>();
        c.clonned = true;
        c.bot = true;
        // Added after the bot flags are set, because the name is read right below, before any
        // frame has run.
        o.add<Names>();
        objects.push_back(o.ref());
        const std::string& n = c.names;
        if (n.empty()) ++empty;
        // The list has player numbers of its own, so a generated name equal to one of them counts
        // as listed.
        if (listed.count(n)) continue;
        ++generated;
        ASSERT_TRUE(isPlayerNumber(n)) << n;
        const int number = std::stoi(n.substr(6));
        EXPECT_GE(number, 1131);
        EXPECT_LT(number, 98340);
    }
    // For 3000 bots this allows 510 to 690 generated names around the expected 600.
    EXPECT_NEAR(double(generated) / bots, 0.2, 0.03);
    EXPECT_GT(empty, 0);  // empty list entries are drawn too
    HeadlessDriver d(w);
    d.runFrame();
    // After one frame the Names component is gone from each bot; its work is done once the name is
    // set.
    for (const ObjectRef& o : objects) EXPECT_EQ(o->get<Names>(), nullptr);
}

}  // namespace
}  // namespace hr::test
