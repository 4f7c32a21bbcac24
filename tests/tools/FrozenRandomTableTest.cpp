#include <gtest/gtest.h>

#include <cstdint>

#include "core/MyRandom.h"
#include "platform/Resources.h"

namespace {

// Recorded battles replay only against the table they were played with, so the built "DB/RS"
// is frozen: if this fails, the table changed and every stored battle start is invalid. Change
// the pinned figures only together with a deliberate, announced table change.
TEST(FrozenRandomTable, BuiltTableMatchesThePinnedHash) {
    auto bytes = platform::Resources::Instance().LoadBytes(core::MyRandom::RANDOM_SEEDS_FILE_PATH);
    ASSERT_TRUE(bytes.has_value()) << "DB/RS was not built";
    uint64_t hash = 0xcbf29ce484222325ull;  // FNV-1a over the file's bytes
    for (uint8_t b : *bytes) {
        hash ^= b;
        hash *= 0x100000001b3ull;
    }
    EXPECT_EQ(bytes->size(), 40032u);
    EXPECT_EQ(hash, 0xfedf10c69a829c06ull);
    EXPECT_EQ(core::MyRandom::ReadSeeds(*bytes, "DB/RS").size(), 10007u);
}

}  // namespace
