/*
 * Checks the promises of KeyValueStoreContract through the store_ that the fixture opens for each
 * test. The tests write through the public interface and read back three ways: by integer getter,
 * by text getter and through entries(). The tricky tables are shared data: writeTrickyCases fills
 * a store from them and expectTrickyCases checks a store against them, so the pair can be used on
 * separate store objects. The check expects a store that holds nothing but those cases.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <limits>
#include <map>
#include <system_error>

#include "platform/services/KeyValueStoreContract.h"

namespace hr::test {

using namespace std::string_literals;

const std::vector<IntCase>& trickyIntCases() {
    // No key may appear twice here or in the text table, because the later write would replace the
    // earlier one and the counts would no longer add up. The s suffix builds a string with its
    // full length, so the key with a NUL keeps the part after it.
    static const std::vector<IntCase> cases = {
        {"gold", 3950},
        {"Gold", -1},  // keys are case-sensitive
        {"skin1", 1},
        {"skin10", 10},
        {"", 42},
        {"it's \"quoted\"", std::numeric_limits<int32_t>::min()},
        {"'; DROP TABLE profile; --", std::numeric_limits<int32_t>::max()},
        {"?1 :key @key $key %s", 0},
        {"Игрок 日本 🐑", -20},
        {"tab\there\nnewline\\", 7},
        {"nul\0inside"s, 8},
    };
    return cases;
}

const std::vector<TextCase>& trickyTextCases() {
    // The "nul" key pairs with the integer key "nul\0inside": a store that cut keys at the NUL
    // would merge the two.
    static const std::vector<TextCase> cases = {
        {"Nickname", "Player4711"},
        {"nickname", "lower case is another key"},
        {"empty", ""},
        {"drop", "'; DROP TABLE x; --"},
        {"x'); DELETE FROM profile; --", "Robert'); DROP TABLE profile;--"},
        {"quotes", "\"double\" 'single' `back` \\slash"},
        {"utf8", "Ünïcødé Игрок 日本語 🐑🐄"},
        {"controls", "line\nbreak\ttab\r\x01\x1f\x7f"},
        {"formats", "%s %n %d ?1 :name"},
        {"nul", "before\0after"s},
        {"long", std::string(100000, 'w')},
    };
    return cases;
}

void writeTrickyCases(KeyValueStore& store) {
    // The empty store must be filled with integers and texts under different keys, since a key
    // holds one type at a time.
    for (const IntCase& c : trickyIntCases()) store.setInt(c.key, c.value);
    for (const TextCase& c : trickyTextCases()) store.setString(c.key, c.value);
}

void expectTrickyCases(const KeyValueStore& store) {
    for (const IntCase& c : trickyIntCases()) EXPECT_EQ(store.getInt(c.key), c.value) << "key: " << c.key;
    for (const TextCase& c : trickyTextCases()) {
        EXPECT_EQ(store.getString(c.key), c.value) << "key: " << c.key;
    }

    // A map makes the check independent of the order in which entries() lists the keys. With 11
    // integer and 11 text cases it must end up with 22 keys.
    std::map<std::string, KeyValueStore::Entry> listed;
    for (KeyValueStore::Entry& entry : store.entries()) listed[entry.key] = entry;
    EXPECT_EQ(listed.size(), trickyIntCases().size() + trickyTextCases().size());
    for (const IntCase& c : trickyIntCases()) {
        // Stops here on a missing key, because listed[c.key] below would insert a default entry
        // and compare against that.
        ASSERT_TRUE(listed.count(c.key)) << "key: " << c.key;
        EXPECT_TRUE(listed[c.key].isInt) << "key: " << c.key;
        EXPECT_EQ(listed[c.key].intValue, c.value) << "key: " << c.key;
    }
    for (const TextCase& c : trickyTextCases()) {
        ASSERT_TRUE(listed.count(c.key)) << "key: " << c.key;
        EXPECT_FALSE(listed[c.key].isInt) << "key: " << c.key;
        EXPECT_EQ(listed[c.key].textValue, c.value) << "key: " << c.key;
    }
}

TEST_P(KeyValueStoreContract, AbsentKeysReadAsZeroAndEmpty) {
    for (const char* key : {"gold", "Nickname", "", "skin44", "'; DROP TABLE x; --"}) {
        EXPECT_EQ(store_->getInt(key), 0) << key;
        EXPECT_EQ(store_->getString(key), "") << key;
    }
    EXPECT_TRUE(store_->entries().empty());
}

TEST_P(KeyValueStoreContract, TrickyKeysAndValuesComeBackUnchanged) {
    writeTrickyCases(*store_);
    expectTrickyCases(*store_);
}

TEST_P(KeyValueStoreContract, LastWriteWinsAndAKeyHoldsOneType) {
    store_->setInt("neighbour", 5);
    store_->setInt("gold", 3950);
    store_->setInt("gold", -7);
    EXPECT_EQ(store_->getInt("gold"), -7);

    // Changing the type drops the old value: the integer getter goes back to 0, the same answer as
    // for an absent key.
    store_->setString("gold", "a text now");
    EXPECT_EQ(store_->getInt("gold"), 0);
    EXPECT_EQ(store_->getString("gold"), "a text now");

    store_->setInt("gold", 12);
    EXPECT_EQ(store_->getInt("gold"), 12);
    EXPECT_EQ(store_->getString("gold"), "");

    // An empty text is still a text: it hides an earlier integer. A default view has no data pointer.
    store_->setString("neighbour", std::string_view());
    EXPECT_EQ(store_->getInt("neighbour"), 0);

    const std::vector<KeyValueStore::Entry> listed = store_->entries();
    // Five writes to two keys leave two entries, so neither an overwrite nor a change of type may
    // leave an old entry behind.
    ASSERT_EQ(listed.size(), 2u);
    for (const KeyValueStore::Entry& entry : listed) {
        if (entry.key == "gold") {
            EXPECT_TRUE(entry.isInt);
            EXPECT_EQ(entry.intValue, 12);
        } else {
            EXPECT_EQ(entry.key, "neighbour");
            EXPECT_FALSE(entry.isInt);
            EXPECT_EQ(entry.textValue, "");
        }
    }
}

TEST_P(KeyValueStoreContract, AnUpdateKeepsEveryWriteAndAnUpdateInsideJoinsIt) {
    store_->setInt("gold", 100);
    const bool kept = store_->update([](KeyValueStore& s) {
        s.setInt("gold", s.getInt("gold") + 50);
        // Reads inside see the update's own writes; an inner update is part of the outer one.
        EXPECT_EQ(s.getInt("gold"), 150);
        EXPECT_TRUE(s.update([](KeyValueStore& inner) { inner.setString("Nickname", "Player1400"); }));
        s.setInt("numLvlPlayer", 1);
    });
    EXPECT_TRUE(kept);
    EXPECT_FALSE(store_->writesLost());
    EXPECT_EQ(store_->getInt("gold"), 150);
    EXPECT_EQ(store_->getString("Nickname"), "Player1400");
    EXPECT_EQ(store_->getInt("numLvlPlayer"), 1);
    // The three keys are gold, Nickname from the inner update and numLvlPlayer, written after the
    // inner update had returned.
    EXPECT_EQ(store_->entries().size(), 3u);
}

}  // namespace hr::test
