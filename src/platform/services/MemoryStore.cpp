/*
 * Holds each value in an ordered map as either an integer or a text. Reading a key as the type it
 * does not hold gives the same 0 or empty text as an absent key, and both setters raise the flag
 * that writesLost() reads.
 */
#include "platform/services/MemoryStore.h"

namespace hr {

int32_t MemoryStore::getInt(std::string_view key) const {
    auto found = values_.find(key);
    if (found == values_.end()) return 0;
    const int32_t* value = std::get_if<int32_t>(&found->second);
    return value ? *value : 0;
}

void MemoryStore::setInt(std::string_view key, int32_t value) {
    written_ = true;
    // The map's transparent comparison looks up the view directly; a key string is built only for
    // a new entry.
    auto found = values_.find(key);
    if (found == values_.end()) {
        values_.emplace(std::string(key), value);
    } else {
        found->second = value;
    }
}

std::string MemoryStore::getString(std::string_view key) const {
    auto found = values_.find(key);
    if (found == values_.end()) return {};
    const std::string* value = std::get_if<std::string>(&found->second);
    return value ? *value : std::string();
}

void MemoryStore::setString(std::string_view key, std::string_view value) {
    written_ = true;
    auto found = values_.find(key);
    if (found == values_.end()) {
        values_.emplace(std::string(key), std::string(value));
    } else {
        // Replaces the type too: after setInt("a", 5), setString("a", "x") makes getInt("a")
        // return 0.
        found->second = std::string(value);
    }
}

// Returns copies in ascending key order, unaffected by later writes.
std::vector<KeyValueStore::Entry> MemoryStore::entries() const {
    std::vector<Entry> list;
    list.reserve(values_.size());
    for (const auto& [key, value] : values_) {
        Entry entry;
        entry.key = key;
        if (const int32_t* number = std::get_if<int32_t>(&value)) {
            entry.isInt = true;
            entry.intValue = *number;
        } else {
            entry.textValue = std::get<std::string>(value);
        }
        list.push_back(std::move(entry));
    }
    return list;
}

}  // namespace hr
