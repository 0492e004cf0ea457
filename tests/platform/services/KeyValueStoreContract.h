#pragma once
// The behaviour every KeyValueStore backend promises. A backend's test file instantiates the suite
// with a function that opens a fresh, empty store inside a scratch directory.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/services/KeyValueStore.h"
#include "support/LogCapture.h"
#include "support/ScratchDir.h"

namespace hr::test {

// Keys and values that break naive stores: quotes, SQL, placeholders, control bytes, UTF-8, NUL.
struct IntCase {
    std::string key;
    int32_t value;
};
struct TextCase {
    std::string key;
    std::string value;
};
const std::vector<IntCase>& trickyIntCases();
const std::vector<TextCase>& trickyTextCases();
void writeTrickyCases(KeyValueStore& store);
void expectTrickyCases(const KeyValueStore& store);

using StoreOpener = std::function<std::unique_ptr<KeyValueStore>(const std::filesystem::path& dir)>;

struct StoreBackend {
    std::string name;
    StoreOpener open;
};
inline void PrintTo(const StoreBackend& backend, std::ostream* out) { *out << backend.name; }

class KeyValueStoreContract : public ::testing::TestWithParam<StoreBackend> {
protected:
    void SetUp() override { store_ = GetParam().open(dir_.path()); }
    void TearDown() override { store_.reset(); }

    ScratchDir dir_;
    std::unique_ptr<KeyValueStore> store_;
};

inline std::string backendName(const ::testing::TestParamInfo<StoreBackend>& info) { return info.param.name; }

}  // namespace hr::test
