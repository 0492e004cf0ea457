/*
 * Checks the first-start values of a profile at three levels: their content, the order and
 * grouping of the writes, and what is left on disk when the process dies halfway. The content
 * tests use a plain memory store. For the rest, two wrappers stand between the set-up code and a
 * store: one notes each write, the other ends the process at a chosen one. Both pass themselves to
 * the update's change function, because writes made straight on the inner store would bypass them.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "backends/sqlite/SqliteStore.h"
#include "platform/core/Random.h"
#include "platform/services/MemoryStore.h"
#include "state/FirstStartProfile.h"
#include "support/ScratchDir.h"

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
    // Kept in key order to match the sorted list above it, so the test does not depend on the
    // order in which the store returns entries. With the nickname these make the 12 values counted
    // further down.
    std::vector<std::pair<std::string, int64_t>> expected{
        {"firstStart", 1}, {"giftDay", 999}, {"gold", 3950}, {"instBtn", 0}, {"newDay", 999}, {"skill1", 1},
        {"skill2", 1},     {"skill3", 1},    {"skill4", 1},  {"skin0", 1},   {"weekDay", 1}};
    std::sort(ints.begin(), ints.end());
    EXPECT_EQ(ints, expected);
    // Must hold before the number is cut out: substr(6) skips the six letters of "Player", and
    // stoi throws when no digits follow.
    ASSERT_EQ(nickname.rfind("Player", 0), 0u);
    int number = std::stoi(nickname.substr(6));
    EXPECT_GE(number, 1321);
    EXPECT_LE(number, 7542);
}

// Both values are changed between the calls, so a second set-up that wrote anything over them
// would show.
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

// Records the order of writes and whether each came inside an update; passes them on to memory.
class RecordingStore final : public KeyValueStore {
public:
    int32_t getInt(std::string_view key) const override { return inner_.getInt(key); }
    void setInt(std::string_view key, int32_t value) override { note(key), inner_.setInt(key, value); }
    std::string getString(std::string_view key) const override { return inner_.getString(key); }
    void setString(std::string_view key, std::string_view value) override {
        note(key), inner_.setString(key, value);
    }
    // Hands out this wrapper, not inner_, so that writes inside the change still reach note().
    // While it runs depth_ is above zero, which is how note() tells grouped writes from loose
    // ones.
    bool update(const std::function<void(KeyValueStore&)>& change) override {
        ++depth_;
        change(*this);
        --depth_;
        return true;
    }
    std::vector<Entry> entries() const override { return inner_.entries(); }

    std::vector<std::string> written;
    int writesOutsideUpdates = 0;

private:
    void note(std::string_view key) {
        written.emplace_back(key);
        if (depth_ == 0) ++writesOutsideUpdates;
    }
    MemoryStore inner_;
    int depth_ = 0;
};

TEST(FirstStartProfileTest, WritesTheValuesInTheMenusOrderAsOneUpdate) {
    RecordingStore store;
    Random random(3);
    ASSERT_TRUE(ensureFirstStartProfile(store, random));
    // A store's final content cannot show the order of writes, so the log of keys is compared
    // instead; a reordered set-up fails here even with the same values.
    EXPECT_EQ(store.written,
              (std::vector<std::string>{"giftDay", "Nickname", "newDay", "weekDay", "firstStart", "gold",
                                        "skill1", "skill2", "skill3", "skill4", "skin0", "instBtn"}));
    EXPECT_EQ(store.writesOutsideUpdates, 0);
}

// Passes everything on to the real store and ends the process without warning at one write, as a
// kill or a power cut would.
class DyingStore final : public KeyValueStore {
public:
    DyingStore(KeyValueStore& inner, int dieAtWrite) : inner_(inner), dieAt_(dieAtWrite) {}
    int32_t getInt(std::string_view key) const override { return inner_.getInt(key); }
    void setInt(std::string_view key, int32_t value) override {
        dieHere();
        inner_.setInt(key, value);
    }
    std::string getString(std::string_view key) const override { return inner_.getString(key); }
    void setString(std::string_view key, std::string_view value) override {
        dieHere();
        inner_.setString(key, value);
    }
    // The inner store opens its update, but the change writes through this wrapper so that each
    // write is counted. The writes still land in inner_ while its update is open.
    bool update(const std::function<void(KeyValueStore&)>& change) override {
        return inner_.update([&](KeyValueStore&) { change(*this); });
    }
    std::vector<Entry> entries() const override { return inner_.entries(); }

private:
    // Called before the write is passed on, so with dieAt_ 5 four writes have gone through and the
    // fifth never does. _exit skips destructors, leaving the store no chance to close or finish
    // its update.
    void dieHere() {
        if (++writes_ == dieAt_) _exit(kDied);
    }
    KeyValueStore& inner_;
    int dieAt_;
    int writes_ = 0;

public:
    static constexpr int kDied = 7;
};

TEST(FirstStartProfileTest, AProcessKilledAtAnyWriteLeavesEveryStartingValueOrNone) {
    constexpr int kValues = 12;
    // One round more than there are values: at 13 the counter never gets there, the child
    // finishes, and the complete profile is checked by the same code.
    for (int dieAt = 1; dieAt <= kValues + 1; ++dieAt) {
        SCOPED_TRACE("killed at write " + std::to_string(dieAt));
        test::ScratchDir dir;
        const std::string path = (dir.path() / "profile.db").string();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child opens the database itself, as an SQLite connection must not be carried across
        // a fork. It leaves only through _exit: returning would run the rest of the tests twice
        // and let its copy of dir delete the directory the parent still needs. Codes 2 and 3 tell
        // a failed open and a refused set-up from the planned death.
        if (child == 0) {
            SqliteStore::OpenResult opened = SqliteStore::open(path);
            if (!opened.store) _exit(2);
            DyingStore dying(*opened.store, dieAt);
            Random random(5);
            _exit(ensureFirstStartProfile(dying, random) ? 0 : 3);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), dieAt <= kValues ? DyingStore::kDied : 0);

        SqliteStore::OpenResult reopened = SqliteStore::open(path);
        ASSERT_TRUE(reopened.store) << reopened.reason;
        const size_t kept = reopened.store->entries().size();
        // A death at write 5 must leave 0 entries, not 4: the unfinished update is dropped when
        // the file is opened again.
        EXPECT_EQ(kept, dieAt <= kValues ? 0u : size_t(kValues));
        // A profile marked as set up always has its gold, upgrades and skin.
        if (reopened.store->getInt("firstStart") == 1) {
            EXPECT_EQ(reopened.store->getInt("gold"), 3950);
            EXPECT_EQ(reopened.store->getInt("skill4"), 1);
            EXPECT_EQ(reopened.store->getInt("skin0"), 1);
            EXPECT_EQ(reopened.store->getInt("instBtn"), 0);
        }
        // The next run then sets the profile up whole.
        Random random(5);
        // True after a kill, since the empty profile still needs its set-up; false in the last
        // round, where the child had completed it.
        EXPECT_EQ(ensureFirstStartProfile(*reopened.store, random), dieAt <= kValues);
        EXPECT_EQ(reopened.store->entries().size(), size_t(kValues));
    }
}

}  // namespace
}  // namespace hr
