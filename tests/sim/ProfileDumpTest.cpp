/*
 * Checks how a stored profile is written out as JSON: the order of the keys, the type given with
 * each value, and the escaping of texts. profileJson is given either a store with a fixed list of
 * entries or a MemoryStore, and its whole output is compared character by character, spaces and
 * line breaks included. jsonString is then tested alone on single texts.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/services/MemoryStore.h"
#include "sim/ProfileDump.h"

namespace hr::test {
namespace {

using namespace std::string_literals;

// Hands out its entries in whatever order it was given, as a backend without sorting might.
class ListedStore final : public KeyValueStore {
public:
    // The getters below return 0 and empty text whatever the key, so a dump with the right values
    // must have taken them from entries().
    explicit ListedStore(std::vector<Entry> entries) : entries_(std::move(entries)) {}
    int32_t getInt(std::string_view) const override { return 0; }
    void setInt(std::string_view, int32_t) override {}
    std::string getString(std::string_view) const override { return {}; }
    void setString(std::string_view, std::string_view) override {}
    std::vector<Entry> entries() const override { return entries_; }

private:
    std::vector<Entry> entries_;
};

// The flag after the key marks a number; the field that does not apply is left at 0 here for texts
// and empty for numbers.
KeyValueStore::Entry intEntry(std::string key, int64_t value) { return {std::move(key), true, value, {}}; }
KeyValueStore::Entry textEntry(std::string key, std::string value) {
    return {std::move(key), false, 0, std::move(value)};
}

TEST(ProfileDumpTest, ListsEveryKeySortedByKeyWithItsType) {
    const ListedStore store({
        textEntry("Nickname", "Player4711"),
        intEntry("skin10", 1),
        intEntry("gold", std::numeric_limits<int32_t>::min()),
        intEntry("skin1", 1),
        textEntry("empty", ""),
        intEntry("Gold", 0),
    });
    // The order is by byte value: capitals come before small letters, so "Gold" and "gold" are
    // separate keys far apart, and "skin1" comes before the longer "skin10".
    EXPECT_EQ(profileJson(store),
              "[\n"
              "  {\"key\": \"Gold\", \"type\": \"int\", \"value\": 0},\n"
              "  {\"key\": \"Nickname\", \"type\": \"text\", \"value\": \"Player4711\"},\n"
              "  {\"key\": \"empty\", \"type\": \"text\", \"value\": \"\"},\n"
              "  {\"key\": \"gold\", \"type\": \"int\", \"value\": -2147483648},\n"
              "  {\"key\": \"skin1\", \"type\": \"int\", \"value\": 1},\n"
              "  {\"key\": \"skin10\", \"type\": \"int\", \"value\": 1}\n"
              "]");
}

TEST(ProfileDumpTest, EmptyProfileIsAnEmptyArray) { EXPECT_EQ(profileJson(MemoryStore()), "[]"); }

TEST(ProfileDumpTest, KeysAndTextsAreEscaped) {
    MemoryStore store;
    // Quotes in the key, a backslash and a line break in the value: both sides of an entry have to
    // be escaped.
    store.setString("say \"hi\"", "back\\slash\nline");
    EXPECT_EQ(
        profileJson(store),
        "[\n  {\"key\": \"say \\\"hi\\\"\", \"type\": \"text\", \"value\": \"back\\\\slash\\nline\"}\n]");
}

TEST(ProfileDumpTest, JsonStringEscapesWhatJsonRequiresAndPassesUtf8) {
    struct Case {
        std::string text;
        std::string json;
    };
    // Rows with the s suffix keep their full length; without it the text "nul\0end" would stop at
    // the NUL and test only "nul".
    const Case cases[] = {
        {"plain", "\"plain\""},
        {"\"quoted\"", "\"\\\"quoted\\\"\""},
        {"a\\b", "\"a\\\\b\""},
        {"\b\f\n\r\t", "\"\\b\\f\\n\\r\\t\""},
        {"\x01\x1f"s, "\"\\u0001\\u001f\""},
        {"nul\0end"s, "\"nul\\u0000end\""},
        {"/ and \x7f stay", "\"/ and \x7f stay\""},
        {"Игрок 日本 🐑", "\"Игрок 日本 🐑\""},
        {"'; DROP TABLE x; --", "\"'; DROP TABLE x; --\""},
        // Bytes that are not UTF-8 would make the whole document invalid.
        {"bad \xff byte", "\"bad \\ufffd byte\""},
        {"cut \xe6\x97", "\"cut \\ufffd\\ufffd\""},
        {"overlong \xc0\xaf", "\"overlong \\ufffd\\ufffd\""},
        {"surrogate \xed\xa0\x80", "\"surrogate \\ufffd\\ufffd\\ufffd\""},
        {"too high \xf4\x90\x80\x80", "\"too high \\ufffd\\ufffd\\ufffd\\ufffd\""},
    };
    for (const Case& c : cases) EXPECT_EQ(jsonString(c.text), c.json) << c.text;
}

}  // namespace
}  // namespace hr::test
