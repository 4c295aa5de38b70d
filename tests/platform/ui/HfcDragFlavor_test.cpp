// The drag payload and the file lists that drags bring from other programs.
#include "platform/ui/HfcDragFlavor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/HfcUriList.h"
#include "tests/support/HeadlessWindows.h"

namespace {

TEST(HfcDragFlavor, RecordsCountTheirItemsAndNeverGiveMoreThanTheyHold) {
    CHfcDragFlavor flavor;
    EXPECT_TRUE(flavor.Create(8, 8));
    const char a[] = "first", b[] = "second!";
    EXPECT_TRUE(flavor.AddData(7, a, 5, -1));
    EXPECT_TRUE(flavor.AddData(7, b, 7, 0));  // the same item, another record
    EXPECT_TRUE(flavor.AddMacFSRef("/tmp/x.q7a", -1));
    EXPECT_EQ(flavor.GetCount(), 3);
    EXPECT_EQ(flavor.GetIndex(0), 0);
    EXPECT_EQ(flavor.GetIndex(1), 0);
    EXPECT_EQ(flavor.GetIndex(2), 2);  // -1: the next item, the record count
    EXPECT_EQ(flavor.GetType(2), CHfcDragFlavor::kTypeFile);
    EXPECT_EQ(flavor.GetDataSize(2), 0);
    std::string path;
    EXPECT_TRUE(flavor.GetMacFSRef(2, &path));
    EXPECT_EQ(path, "/tmp/x.q7a");

    // A caller asking for more than the record holds gets what there is, nothing past it.
    std::string buffer(32, '#');
    EXPECT_TRUE(flavor.GetData(0, buffer.data(), 32));
    EXPECT_EQ(buffer.substr(0, 6), "first#");
    EXPECT_TRUE(flavor.GetData(1, buffer.data(), 3));
    EXPECT_EQ(buffer.substr(0, 6), "secst#");
    // Outside the records: 0 and false.
    EXPECT_EQ(flavor.GetType(3), 0u);
    EXPECT_EQ(flavor.GetDataSize(-1), 0);
    EXPECT_FALSE(flavor.GetData(3, buffer.data(), 1));
    EXPECT_FALSE(flavor.GetMacFSRef(9, &path));
    EXPECT_FALSE(flavor.AddData(1, nullptr, 4, -1));

    EXPECT_FALSE(flavor.Create(4, 4));  // created already: the records stay
    EXPECT_EQ(flavor.GetCount(), 3);
    EXPECT_TRUE(flavor.SetData(9, a, 5, -1));
    EXPECT_EQ(flavor.GetCount(), 1);
    EXPECT_EQ(flavor.GetIndex(0), 0);
    EXPECT_TRUE(flavor.Destroy());
    EXPECT_EQ(flavor.GetCount(), 0);
    EXPECT_EQ(flavor.GetDragImage(), nullptr);
}

class DragTrackTest : public HeadlessWindowsTest {};

TEST_F(DragTrackTest, OnlyACreatedFlavorOfTheProgramWithRecordsIsTracked) {
    int scripted = 0;
    m_pScreen->SetDragScript([&](CHfcDragFlavor&, int, int) {
        ++scripted;
        return 2;
    });
    CHfcDragFlavor flavor;
    EXPECT_EQ(flavor.TrackDrag(0, 0), 0);  // not created
    flavor.Create(4, 4);
    EXPECT_EQ(flavor.TrackDrag(0, 0), 0);  // no records
    const char data[] = "x";
    flavor.AddData(3, data, 1, -1);
    flavor.SetFlags(CHfcDragFlavor::kFlagReceived);
    EXPECT_EQ(flavor.TrackDrag(0, 0), 0);  // received from the system
    EXPECT_EQ(scripted, 0);
    flavor.SetFlags(0);
    EXPECT_EQ(flavor.TrackDrag(-3, -4), 2);
    EXPECT_EQ(scripted, 1);
    CHfcBackend<CHfcWindowBackend>::Install(nullptr);
    EXPECT_EQ(flavor.TrackDrag(0, 0), 0);  // no window system
}

TEST(HfcUriList, OnlyLocalFileUrisBecomePaths) {
    const std::string list =
        "# a comment\r\n"
        "file:///home/user/a%20bank.q7s\r\n"
        "file://localhost/tmp/b.wav\n"
        "file://otherhost/tmp/c.wav\r\n"
        "http://example.com/d.wav\r\n"
        "file:///tmp/bad%00name\r\n"
        "file:relative\r\n"
        "\r\n"
        "FILE:///tmp/E.AIF  \r\n"
        "file:///tmp/last";
    EXPECT_EQ(CHfcUriList::ParseFiles(list.data(), list.size()),
              (std::vector<std::string>{"/home/user/a bank.q7s", "/tmp/b.wav", "/tmp/E.AIF", "/tmp/last"}));
    EXPECT_TRUE(CHfcUriList::ParseFiles(nullptr, 10).empty());
    const char zero[] = "file:///tmp/a\0b\r\n";
    EXPECT_TRUE(CHfcUriList::ParseFiles(zero, sizeof zero - 1).empty());
}

TEST(HfcUriList, AHugeListCostsNoMoreThanItsLimits) {
    std::string many;
    for (int i = 0; i < 5000; ++i) many += "file:///tmp/f" + std::to_string(i) + "\r\n";
    EXPECT_EQ(CHfcUriList::ParseFiles(many.data(), many.size()).size(), CHfcUriList::kMaxFiles);
    // Past the byte limit nothing is read, and a line cut by it is not taken.
    std::string big(CHfcUriList::kMaxBytes - 5, 'x');
    big += "\nfile:///tmp/after\n";
    EXPECT_TRUE(CHfcUriList::ParseFiles(big.data(), big.size()).empty());
    std::string longPath = "file:///" + std::string(CHfcUriList::kMaxPath + 10, 'p') + "\n";
    EXPECT_TRUE(CHfcUriList::ParseFiles(longPath.data(), longPath.size()).empty());
}

}  // namespace
