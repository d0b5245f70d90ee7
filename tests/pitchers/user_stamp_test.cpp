// The user stamp: deterministic, -1 for the empty ID and only for it.
#include <gtest/gtest.h>

#include <set>

#include "core/user_stamp.h"

using zephron::core::UserStamp;

TEST(UserStamp, IsMinusOneForTheEmptyIdOnly) {
    EXPECT_EQ(UserStamp("", 46369), -1.0);
    EXPECT_EQ(UserStamp("", 120, 46369), -1.0);
    std::set<double> seen;
    for (const char* id : {"VIS000", "ABC123", "abc123", "ユーザー", "A", "      "}) {
        for (std::int32_t n : {0, 1, -1, 46369, 2147483647}) {
            const double one = UserStamp(id, n);
            const double two = UserStamp(id, n, 46369);
            EXPECT_NE(one, -1.0);
            EXPECT_NE(two, -1.0);
            EXPECT_EQ(one, UserStamp(id, n)) << "deterministic";
            EXPECT_EQ(two, UserStamp(id, n, 46369));
            // Whole numbers below 2^52 survive a double's round trip through a file exactly.
            EXPECT_EQ(one, static_cast<double>(static_cast<std::int64_t>(one)));
            seen.insert(one);
            seen.insert(two);
        }
    }
    EXPECT_EQ(seen.size(), 6u * 5u * 2u) << "different IDs and numbers give different stamps here";
}
