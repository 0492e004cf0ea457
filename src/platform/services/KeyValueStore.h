#pragma once
// The persistent key-value store behind the saved profile: 32-bit integers and texts under
// case-sensitive text keys. An absent integer reads 0, an absent text reads empty. Every write is
// durable when it returns.
#include <cstdint>
#include <functional>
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

    // Runs `change` as one unit: no other writer of the same profile gets in between its reads and
    // its writes, and either all of its writes are kept or none is. A read-modify-write of a value
    // (adding gold, counting a match) goes through here. Returns whether the writes were kept;
    // an update inside an update joins the outer one. `change` runs once; it should only read and
    // write the store it is handed. A store whose writes cannot interleave with anyone's (the one
    // in memory) simply runs it.
    virtual bool update(const std::function<void(KeyValueStore&)>& change) {
        change(*this);
        return true;
    }

    // True once a write could not be kept (after retrying a busy profile up to its deadline, or on
    // a failing disk). The programs check it at exit and then report failure.
    virtual bool writesLost() const { return false; }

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
