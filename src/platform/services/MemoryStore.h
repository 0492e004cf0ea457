#pragma once
// A KeyValueStore that lives in memory only: the store of tests and of runs without a profile, and
// the stand-in when the profile file cannot be used. Same rules as the persistent store: one type
// per key, the last write wins.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/services/KeyValueStore.h"

namespace hr {

class MemoryStore final : public KeyValueStore {
public:
    MemoryStore() = default;
    // A store standing in for a profile that could not be opened: it works, but nothing written to
    // it is kept, so after the first write it reports its writes as lost.
    struct StandIn {};
    explicit MemoryStore(StandIn) : standIn_(true) {}

    int32_t getInt(std::string_view key) const override;
    void setInt(std::string_view key, int32_t value) override;
    std::string getString(std::string_view key) const override;
    void setString(std::string_view key, std::string_view value) override;
    std::vector<Entry> entries() const override;
    bool writesLost() const override { return standIn_ && written_; }

private:
    bool standIn_ = false;
    bool written_ = false;
    using Value = std::variant<int32_t, std::string>;
    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace hr
