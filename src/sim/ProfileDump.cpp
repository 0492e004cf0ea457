/*
 * Turns profile entries into a JSON array with one object per line; the store overload passes its
 * entries to the one that sorts and writes them.
 */
#include "sim/ProfileDump.h"

#include <algorithm>

namespace hr {
std::string profileJson(const KeyValueStore& store) { return profileJson(store.entries()); }

std::string profileJson(std::vector<KeyValueStore::Entry> entries) {
    // The list was taken by value, so sorting leaves the caller's order alone.
    std::sort(entries.begin(), entries.end(),
              [](const KeyValueStore::Entry& a, const KeyValueStore::Entry& b) { return a.key < b.key; });
    if (entries.empty()) return "[]";

    std::string out = "[";
    for (size_t i = 0; i < entries.size(); ++i) {
        const KeyValueStore::Entry& entry = entries[i];
        out += i == 0 ? "\n  " : ",\n  ";
        out += "{\"key\": " + jsonString(entry.key);
        if (entry.isInt) {
            out += ", \"type\": \"int\", \"value\": " + std::to_string(entry.intValue) + "}";
        } else {
            out += ", \"type\": \"text\", \"value\": " + jsonString(entry.textValue) + "}";
        }
    }
    out += "\n]";
    return out;
}

}  // namespace hr
