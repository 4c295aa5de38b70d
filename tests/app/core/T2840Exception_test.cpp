/*
 * Checks which message key an exception yields for its code, and that a MIDI exception passed on
 * through a base-class handler still shows its own message.
 */
#include "app/core/T2840Exception.h"

#include <gtest/gtest.h>

namespace {
int g_iShownKey = -1;
int g_iShownStyle = -1;
void RecordShown(int key, int style) {
    g_iShownKey = key;
    g_iShownStyle = style;
}
}  // namespace

TEST(T2840Exception, CodesMapToMessageKeys) {
    struct Case {
        bool midi;
        int code;
        int key;
    };
    // In the file rows the key is the code plus 1, except that 15 gives 42; in the MIDI rows it is
    // the code plus 16, so 12 gives 28. Codes past either end give 0.
    const Case cases[] = {
        {false, 0, 1}, {false, 13, 14}, {false, 14, 15}, {false, 15, 42}, {false, 16, 0}, {false, -1, 0},
        {true, 0, 16}, {true, 4, 20},   {true, 12, 28},  {true, 13, 0},   {true, -5, 0},
    };
    for (const Case& c : cases) {
        if (c.midi) {
            CT2840MidiException e(c.code);
            EXPECT_EQ(e.GetErrorStringResourceKey(e.GetErrorCode()), c.key) << "midi " << c.code;
        } else {
            CT2840FileException e(c.code);
            EXPECT_EQ(e.GetErrorStringResourceKey(e.GetErrorCode()), c.key) << "file " << c.code;
        }
    }
}

TEST(T2840Exception, RethrownExceptionKeepsItsClass) {
    CT2840Exception::SetDisplayHook(RecordShown);
    try {
        try {
            throw CT2840MidiException(CT2840MidiException::kTimeout);
        } catch (CEfException&) {
            throw;  // the cleanup frames pass it on unchanged
        }
    } catch (CEfException& e) {
        e.DisplayErrorString();
    }
    // The hook is set for the whole class, so it is taken out before another test could display
    // through it.
    CT2840Exception::SetDisplayHook(nullptr);
    EXPECT_EQ(g_iShownKey, 20);
    EXPECT_EQ(g_iShownStyle, 0x22);
}
