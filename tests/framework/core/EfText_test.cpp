#include "framework/core/EfText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each text with what a terminal is shown of it and whether it is UTF-8.
TEST(EfText, ControlCharactersAndBytesThatAreNotUtf8AreWrittenAsTheirValues) {
    const struct {
        std::string text;
        std::string shown;
        bool valid;
    } cases[] = {
        {"plain name.q7a", "plain name.q7a", true},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb9", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb9", true},
        {"two\nlines\t\x7f", "two\\x0Alines\\x09\\x7F", true},
        {"\x1b[31mred", "\\x1B[31mred", true},
        {"c1 \xc2\x9b"
         "31m",
         "c1 \\xC2\\x9B31m", true},  // a C1 control, the CSI of 8-bit terminals
        {"latin1 \xe9t\xe9", "latin1 \\xE9t\\xE9", false},
        {"stray \x80 \xbf", "stray \\x80 \\xBF", false},
        {"overlong \xc0\xaf \xe0\x80\xaf", "overlong \\xC0\\xAF \\xE0\\x80\\xAF", false},
        {"surrogate \xed\xa0\x80", "surrogate \\xED\\xA0\\x80", false},
        {"past the end \xf4\x90\x80\x80", "past the end \\xF4\\x90\\x80\\x80", false},
        {"cut short \xe2\x82", "cut short \\xE2\\x82", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EfPrintableText(c.text), c.shown) << c.shown;
        EXPECT_EQ(EfIsValidUtf8(c.text), c.valid) << c.shown;
    }
}

}  // namespace
