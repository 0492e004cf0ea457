/*
 * Runs the KeyValueStoreContract tests against MemoryStore, whose opener ignores the scratch
 * directory because the store is made without a path.
 */
#include <gtest/gtest.h>

#include "platform/services/KeyValueStoreContract.h"
#include "platform/services/MemoryStore.h"

namespace hr::test {

INSTANTIATE_TEST_SUITE_P(Memory, KeyValueStoreContract,
                         ::testing::Values(StoreBackend{
                             "Memory",
                             [](const std::filesystem::path&) { return std::make_unique<MemoryStore>(); }}),
                         backendName);

}  // namespace hr::test
