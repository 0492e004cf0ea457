#pragma once
// The persistent key-value store behind the saved profile: 32-bit integers and texts under
// case-sensitive text keys. An absent integer reads 0, an absent text reads empty. Every write is
// durable when it returns.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hr {

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual int32_t getInt(std::string_view key) const = 0;
    virtual void setInt(std::string_view key, int32_t value) = 0;
    virtual std::string getString(std::string_view key) const = 0;
    virtual void setString(std::string_view key, std::string_view value) = 0;

    // For support tools only (the `profile` command); the game itself never lists keys.
    struct Entry {
        std::string key;
        bool isInt = false;
        int64_t intValue = 0;
        std::string textValue;
    };
    virtual std::vector<Entry> entries() const = 0;
};

}  // namespace hr
