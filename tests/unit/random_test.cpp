// RandomUpTo: the scaled outputs of MT19937 with the seed given, and its range.
#include "core/kit_core.h"
#include "kit.h"
#include "kit_setup.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>

TEST(RandomUpTo, ScalesTheNextGeneratorOutputOntoTheRange) {
    for (uint32_t seed : {1u, 5489u, 0xDEADBEEFu}) {
        SCOPED_TRACE(seed);
        kit::SeedRandom(seed);
        // Both generators start from the same seed and must stay in step, so each RandomUpTo call
        // has to use exactly one output, even for a bound of 0.
        std::mt19937 reference(seed);
        for (int32_t n : {0, 1, 20, 439, 1000, INT_MAX}) {
            for (int i = 0; i < 50; ++i) {
                const uint64_t r = reference();
                // The upper 32 bits of the product are the result. The sum is made in 64 bits
                // because INT_MAX + 1 would overflow a 32-bit int.
                ASSERT_EQ(RandomUpTo(n), static_cast<int32_t>(r * (uint64_t(n) + 1) >> 32));
            }
        }
    }
}

TEST(RandomUpTo, KnownValuesForSeedOne) {
    // The first outputs of std::mt19937(1) are 1791095845, 4282876139, 3093770124.
    kit::SeedRandom(1);
    EXPECT_EQ(RandomUpTo(20), 8);  // 1791095845 * 21 / 2^32
    EXPECT_EQ(RandomUpTo(20), 20); // 4282876139 * 21 / 2^32
    EXPECT_EQ(RandomUpTo(0), 0);
}

// 21000 draws over 21 values average 1000 each. The limits leave 200 either way, and the fixed
// seed makes the counts the same on every run.
TEST(RandomUpTo, StaysInRangeAndReachesBothEnds) {
    kit::SeedRandom(7);
    int32_t counts[21] = {};
    for (int i = 0; i < 21000; ++i) {
        const int32_t value = RandomUpTo(20);
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 20);
        ++counts[value];
    }
    for (int32_t count : counts) {
        EXPECT_GT(count, 800);
        EXPECT_LT(count, 1200);
    }
}

TEST(RandomUpTo, NegativeBoundGivesZeroAndDrawsNothing) {
    kit::SeedRandom(3);
    std::mt19937 reference(3);
    EXPECT_EQ(RandomUpTo(-1), 0);
    EXPECT_EQ(RandomUpTo(INT_MIN), 0);
    // For INT_MAX the scaling is r * 2^31 / 2^32, which is half of r. Matching the reference's
    // first output proves that the two negative calls used up none.
    EXPECT_EQ(RandomUpTo(INT_MAX), static_cast<int32_t>(reference() >> 1));
}

// A board's seed plays one game: the game after it seeds on its own again.
TEST(GameSeed, ANextGameSeedServesOneGameOnly) {
    kit::ReseedForGame(11);
    EXPECT_FALSE(kit::IsNextGameSeedSupplied());
    kit::SupplyNextGameSeed(77);
    EXPECT_TRUE(kit::IsNextGameSeedSupplied());
    // The supplied 77 takes precedence over the 12 passed here and is used up by it, so the next
    // call falls back to its own 13.
    kit::ReseedForGame(12);
    EXPECT_EQ(kit::GameSeed(), 77u);
    EXPECT_FALSE(kit::IsNextGameSeedSupplied());
    kit::ReseedForGame(13);
    EXPECT_EQ(kit::GameSeed(), 13u);
}
