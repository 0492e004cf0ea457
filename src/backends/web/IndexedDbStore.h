#pragma once
// The saved profile in the browser's own database (IndexedDB, see herdrush_page.js): the page
// reads the whole profile before the game starts, so reads are answered from memory at once; each
// write, or each update() as one batch, goes to the database as one transaction. The database
// acknowledges a write when the transaction completes; one that fails is reported on the console
// and counts as lost. A profile the page found damaged was kept aside by the page, and one it could
// not open at all is left untouched: either way the game starts with an empty profile and the
// console says why.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/KeyValueStore.h"
#include "platform/services/MemoryStore.h"

namespace hr {

class IndexedDbStore final : public KeyValueStore {
public:
    // Takes over what the page read before main().
    IndexedDbStore();

    int32_t getInt(std::string_view key) const override { return values_.getInt(key); }
    void setInt(std::string_view key, int32_t value) override;
    std::string getString(std::string_view key) const override { return values_.getString(key); }
    void setString(std::string_view key, std::string_view value) override;
    bool update(const std::function<void(KeyValueStore&)>& change) override;
    bool writesLost() const override;
    std::vector<Entry> entries() const override { return values_.entries(); }

    // Whether writes reach the database at all (false: this visit's profile is in memory only).
    bool persistent() const { return persistent_; }
    // True when another tab of the game holds the profile: this page must not play on it (the page
    // then read nothing and opened no database).
    static bool heldByAnotherTab();

private:
    void send();  // the pending writes, as one transaction

    MemoryStore values_;
    bool persistent_ = false;
    int updateDepth_ = 0;
    bool pending_ = false;
};

}  // namespace hr
