/*
 * Checks that registered type names get stable non-zero numbers, and that the in-process clipboard
 * keeps one block under one type number at a time. The backend test first installs null, so the
 * clipboard found later must come from HfcInstallHeadlessBackends, and installs null again at its
 * end so that the filled clipboard isn't left behind for other tests.
 */
#include "platform/ui/headless/HfcHeadlessClipboard.h"

#include <gtest/gtest.h>

#include "platform/ui/HfcClipboardTypeRegistry.h"

TEST(HfcClipboardTypeRegistry, SameNameSameValueOtherNamesOtherValues) {
    const uint32_t a = CHfcClipboardTypeRegistry::Register("Registry-A");
    const std::string copy = "Registry-A";  // another string object with the same text
    EXPECT_EQ(CHfcClipboardTypeRegistry::Register(copy.c_str()), a);
    const uint32_t b = CHfcClipboardTypeRegistry::Register("Registry-B");
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(CHfcClipboardTypeRegistry::GetName(b), "Registry-B");
    EXPECT_EQ(CHfcClipboardTypeRegistry::GetName(0), "");
    EXPECT_EQ(CHfcClipboardTypeRegistry::GetName(0x46494C45u), "");  // 'FILE' is no registered value
    // An empty or null name gives 0, the same number for which GetName answers an empty name, so 0
    // can stand for "no type".
    EXPECT_EQ(CHfcClipboardTypeRegistry::Register(""), 0u);
    EXPECT_EQ(CHfcClipboardTypeRegistry::Register(nullptr), 0u);
}

TEST(HfcHeadlessClipboard, HoldsOneTypedBlock) {
    CHfcHeadlessClipboard clipboard;
    const unsigned char block[5] = {1, 2, 3, 4, 5};
    EXPECT_FALSE(clipboard.IsFormatAvailable(7));
    EXPECT_TRUE(clipboard.SetData(7, block, 5));
    EXPECT_TRUE(clipboard.IsFormatAvailable(7));
    EXPECT_EQ(clipboard.GetSize(7), 5);

    unsigned char small[3] = {};
    // Three of the block's five bytes fit, 1, 2 and 3, so the call still succeeds and small[2] is
    // 3.
    EXPECT_TRUE(clipboard.GetData(7, small, 3));  // copies only what fits
    EXPECT_EQ(small[2], 3);
    EXPECT_FALSE(clipboard.GetData(8, small, 3));
    EXPECT_FALSE(clipboard.GetData(7, nullptr, 3));

    EXPECT_TRUE(clipboard.SetData(8, block, 2));  // a new block replaces the old one
    EXPECT_FALSE(clipboard.IsFormatAvailable(7));
    EXPECT_TRUE(clipboard.Empty());
    // Type 8 was the one present until Empty, so this shows the emptying and not just the earlier
    // replacement.
    EXPECT_FALSE(clipboard.IsFormatAvailable(8));
    EXPECT_EQ(clipboard.GetSize(8), 0);
    EXPECT_FALSE(clipboard.SetData(8, nullptr, 2));
    EXPECT_FALSE(clipboard.SetData(8, block, -1));
}

TEST(HfcClipboardBackend, HeadlessBackendsBringTheInProcessClipboard) {
    CHfcBackend<CHfcClipboardBackend>::Install(nullptr);
    EXPECT_EQ(HfcGetClipboardBackend(), nullptr);
    HfcInstallHeadlessBackends();
    CHfcClipboardBackend* clipboard = HfcGetClipboardBackend();
    ASSERT_NE(clipboard, nullptr);
    const unsigned char byte = 9;
    EXPECT_TRUE(clipboard->SetData(1, &byte, 1));
    EXPECT_EQ(clipboard->GetSize(1), 1);
    CHfcBackend<CHfcClipboardBackend>::Install(nullptr);
}
