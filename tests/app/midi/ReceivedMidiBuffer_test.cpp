/*
 * Checks two properties of the received-message classes: an item owns a private copy of its bytes,
 * and the queue hands items back first in, first out, within a byte limit passed to each push. The
 * limit counts bytes, not messages, and overflow discards from the old end instead of refusing the
 * new item.
 */
#include "app/midi/ReceivedMidiBuffer.h"

#include <gtest/gtest.h>

#include <vector>

using midi::ReceivedMidiBuffer;
using midi::ReceivedMidiBufferItem;

TEST(ReceivedMidiBuffer, ItemsCopyTheirBytesDeeply) {
    uint8_t bytes[3] = {0xF0, 0x01, 0xF7};
    ReceivedMidiBufferItem item(bytes, 3, 5);
    bytes[1] = 0x02;
    ASSERT_TRUE(item.isValidData());
    EXPECT_EQ(item.getBytes()[1], 0x01);
    ReceivedMidiBufferItem copy(item);
    copy.getBytes()[1] = 0x03;
    EXPECT_EQ(item.getBytes()[1], 0x01);
    EXPECT_EQ(copy.getId(), 5);

    // Assigning the empty item empties the target.
    copy.assign(ReceivedMidiBufferItem::InvalidItem);
    EXPECT_FALSE(copy.isValidData());
    EXPECT_EQ(copy.getSize(), 0);
    EXPECT_EQ(copy.getId(), -1);
    copy = item;
    EXPECT_EQ(copy.getSize(), 3);
    EXPECT_FALSE(ReceivedMidiBufferItem(bytes, 0).isValidData());
}

TEST(ReceivedMidiBuffer, QueueKeepsOrderAndDropsTheOldestPastItsLimit) {
    ReceivedMidiBuffer queue;
    std::vector<uint8_t> bytes(10, 0);
    for (uint8_t i = 0; i < 5; ++i) {
        bytes[0] = i;
        queue.pushItem(ReceivedMidiBufferItem(bytes.data(), 10), 30);
    }
    // Only the three newest fit in 30 bytes.
    ASSERT_EQ(queue.size(), 3u);
    EXPECT_EQ(queue.bytes(), 30u);
    EXPECT_EQ(queue.popItem().getBytes()[0], 2);
    EXPECT_EQ(queue.popItem().getBytes()[0], 3);
    EXPECT_EQ(queue.bytes(), 10u);
    // A message larger than the limit still gets in, alone.
    std::vector<uint8_t> big(50, 7);
    // One 10-byte item is still queued here. It has to go, since 10 + 50 passes 30, and the new
    // item stays although it breaks the limit by itself.
    queue.pushItem(ReceivedMidiBufferItem(big.data(), 50), 30);
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_EQ(queue.popItem().getSize(), 50);
    EXPECT_TRUE(queue.empty());
}
