/*
 * Pins down the small shared helpers with fixed inputs and exact results: text comparison and
 * padding, clamping, byte order, rectangles and points, memory blocks and the reading of typed
 * numbers. The tests share no state and can run in any order. Many of them are about edges, such
 * as reversed bounds, full buffers, numbers out of range and text without a number.
 */
#include "platform/core/HfcUtil.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cstdint>
#include <cstring>

namespace {

TEST(HfcUtilTest, StrCompareNCS) {
    struct Case {
        const char* a;
        const char* b;
        int n;
        int sign;
    } cases[] = {
        {"WAV", "wav", 3, 0},  {"wa", "wav", 3, -1},   {"Q7A", "q7a", 3, 0}, {"q7abc", "q7a", 3, 0},
        {"aiff", "AIF", 4, 1}, {"AIFF", "aiff", 4, 0}, {"abc", "abd", 2, 0}, {"abc", "abd", 3, -1},
        {"", "", 3, 0},        {"x", "y", 0, 0},       {"[", "{", 1, -1},  // '[' lies between the cases
    };
    // The end of a string counts as a character: "aiff" against "AIF" over 4 is positive because
    // 'f' meets the terminator. Folding case by clearing bit 0x20 everywhere would wrongly make
    // '[' (0x5B) equal to '{' (0x7B).
    for (const Case& c : cases) {
        // Only the sign is the contract, so the result is reduced to -1, 0 or 1 before comparing.
        const int r = StrCompareNCS(c.a, c.b, c.n);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " / " << c.b << " over " << c.n;
    }
}

TEST(HfcUtilTest, ClipInt) {
    struct Case {
        int v, lo, hi, result;
    } cases[] = {
        {5, 10, 0, 0}, {-3, 0, 127, 0}, {300, 20, 300, 300}, {301, 20, 300, 300}, {64, 0, 127, 64},
    };
    // With reversed bounds the upper one wins: 5 between 10 and 0 gives 0, not 10.
    for (const Case& c : cases)
        EXPECT_EQ(ClipInt(c.v, c.lo, c.hi), c.result) << c.v << " " << c.lo << " " << c.hi;
    EXPECT_TRUE(IncludeInt(3, 3, 4));
    EXPECT_FALSE(IncludeInt(5, 3, 4));
}

TEST(HfcUtilTest, ByteSwaps) {
    EXPECT_EQ(EfSwapInt16(0x1234), 0x3412);
    // 0xFF00 is negative as a 16-bit value, so the expected side needs the same cast or the two
    // would differ once widened to int.
    EXPECT_EQ(EfSwapInt16(int16_t(0x00FF)), int16_t(0xFF00));
    EXPECT_EQ(EfSwapInt32(0x12345678), 0x78563412);
    EXPECT_EQ(EfSwapInt32(int32_t(0x000000FF)), int32_t(0xFF000000));
    EXPECT_EQ(EfSwapInt32(EfSwapInt32(-2)), -2);
    unsigned char words[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // The count is in 32-bit words, not bytes: 2 covers all eight.
    HfcSwap32Array(words, 2);
    const unsigned char expected[8] = {4, 3, 2, 1, 8, 7, 6, 5};
    EXPECT_EQ(std::memcmp(words, expected, 8), 0);
    // The first character lands in the highest byte: 'q' is 0x71.
    EXPECT_EQ(HfcFourCC("quit"), 0x71756974u);
}

TEST(HfcUtilTest, Geometry) {
    tagHfcRect a, b, u;
    HfcSetRect(&a, 10, 20, 30, 40);
    HfcSetRect(&b, 5, 25, 35, 30);
    HfcUnionRect(&u, &a, &b);
    EXPECT_EQ(u.left, 5);
    EXPECT_EQ(u.top, 20);
    EXPECT_EQ(u.right, 35);
    EXPECT_EQ(u.bottom, 40);
    EXPECT_EQ(HfcGetRectWidth(&u), 30);
    EXPECT_EQ(HfcGetRectHeight(&u), 20);
    tagHfcPoint p, q;
    HfcSetPoint(&p, 3, 4);
    HfcSetPoint(&q, 10, 10);
    // The second point is the one changed: (10, 10) less (3, 4) leaves (7, 6) in q, and adding p
    // below brings it back.
    HfcSubPoint(&p, &q);
    EXPECT_TRUE(q.x == 7 && q.y == 6);
    HfcAddPoint(&p, &q);
    EXPECT_TRUE(HfcEqualPoint(&q, &(const tagHfcPoint&)tagHfcPoint{10, 10}));
}

TEST(HfcUtilTest, TextFields) {
    char out[9];
    // The first 8 characters are "ABC  DE " and the trailing space is dropped, while the two
    // spaces inside stay. The buffer has a ninth byte for the terminator.
    ExtractString(out, "ABC  DE   xyz", 8);
    EXPECT_STREQ(out, "ABC  DE");
    ExtractString(out, "ab", 8);
    EXPECT_STREQ(out, "ab");

    char field[9] = "ab      ";
    CenteringString(field, 8);
    EXPECT_STREQ(field, "   ab   ");
    char odd[8] = "abc";
    // An odd remainder goes to the right: 3 spare columns become 1 before and 2 after.
    CenteringString(odd, 6);
    EXPECT_STREQ(odd, " abc  ");

    char padded[6];
    // The '#' fill shows that exactly 5 bytes are written, with no terminator after them.
    std::memset(padded, '#', sizeof padded);
    FillSpaceString(padded, "xy", 5);
    EXPECT_EQ(std::memcmp(padded, "xy   #", 6), 0);

    unsigned char pascal[256];
    HfcMacC2PStringCopy(pascal, "Name");
    // A Pascal string keeps its length in the first byte, with the text after it.
    EXPECT_EQ(pascal[0], 4);
    char back[256];
    HfcMacP2CStringCopy(back, pascal);
    EXPECT_STREQ(back, "Name");
}

TEST(HfcUtilTest, MemoryBlocks) {
    for (size_t alignment : {4u, 16u, 64u}) {
        void* p = HfcAlignedAlloc(100, alignment);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignment, 0u);
        std::memset(p, 0xAB, 100);
        HfcAlignedFree(p);
    }
    unsigned char* cleared = static_cast<unsigned char*>(HfcMemAllocClear(32));
    ASSERT_NE(cleared, nullptr);
    for (int i = 0; i < 32; ++i) EXPECT_EQ(cleared[i], 0);
    cleared = static_cast<unsigned char*>(HfcMemReallocClear(cleared, 64));
    // The added half must be zero too, which a plain realloc would not promise.
    for (int i = 0; i < 64; ++i) EXPECT_EQ(cleared[i], 0);
    HfcMemFree(cleared);
    EXPECT_EQ(HfcGetCpuSupport(), 77u);
}

TEST(HfcUtilTest, TypedIntegersClampAtTheIntRange) {
    struct Case {
        const char* pText;
        bool bFound;
        int iValue;
    };
    const Case cases[] = {
        {"42", true, 42},
        {"  -7x", true, -7},
        {"+16", true, 16},
        {"007", true, 7},
        {"2147483647", true, INT_MAX},
        {"2147483648", true, INT_MAX},
        {"99999999999999999999999", true, INT_MAX},
        {"-2147483648", true, INT_MIN},
        {"-2147483649", true, INT_MIN},
        {"-99999999999999999999999", true, INT_MIN},
        {"abc", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"- 5", false, 0},
        {"0x10", true, 0},
    };
    for (const Case& c : cases) {
        // A value that no case expects, so that a failed parse can be seen to leave the caller's
        // variable alone.
        int value = 12345;
        EXPECT_EQ(HfcParseLeadingInt(c.pText, &value), c.bFound) << c.pText;
        EXPECT_EQ(value, c.bFound ? c.iValue : 12345) << c.pText;
    }
    int value = 0;
    EXPECT_FALSE(HfcParseLeadingInt(nullptr, &value));
}

TEST(HfcUtilTest, TypedDecimalsAreDecimalsOnly) {
    struct Case {
        const char* pText;
        bool bFound;
        double dValue;
    };
    const Case cases[] = {
        {"120", true, 120.0},
        {"120.5", true, 120.5},
        {" 99.95bpm", true, 99.95},
        {".5", true, 0.5},
        {"7.", true, 7.0},
        {"-3.25", true, -3.25},
        {"1e2", true, 100.0},
        {"12e", true, 12.0},
        {"12e+", true, 12.0},
        {"0x1A", true, 0.0},  // the digit before the x
        {"1e999", true, DBL_MAX},
        {"-1e999", true, -DBL_MAX},
        {"nan", false, 0},
        {"NaN", false, 0},
        {"inf", false, 0},
        {"-infinity", false, 0},
        {"x12", false, 0},
        {".", false, 0},
        {"", false, 0},
        {"+", false, 0},
    };
    for (const Case& c : cases) {
        double value = -1.0;
        // An exponent without digits is given back: "12e+" reads as 12. Overflow stops at the
        // largest finite double, and the words for infinity and not-a-number are refused, so no
        // such value reaches the caller.
        EXPECT_EQ(HfcParseLeadingDecimal(c.pText, &value), c.bFound) << c.pText;
        EXPECT_EQ(value, c.bFound ? c.dValue : -1.0) << c.pText;
    }
}

}  // namespace
