/*
 * Checks the data base classes and their sets: what copying carries over, what the base versions
 * of the parameter and block calls answer, and how a set keeps its members in order. Copying and
 * moving deal only in the three version numbers and the modified flag. A set creates its members
 * itself and hands out pointers to them.
 */
#include <gtest/gtest.h>

#include "framework/data/EfDataSet.h"
#include "framework/data/EfT2840Data.h"
#include "framework/data/EfT2840DataSet.h"

namespace {

void SetVersions(CEfData& data, int file, int param, int minor, bool modified) {
    data.SetFileFormatVersion(file);
    data.SetParameterVersion(param);
    data.SetParameterMinorVersion(minor);
    // Set last, so the flag ends as passed whatever the version setters do to it.
    data.SetModified(modified);
}

}  // namespace

TEST(EfData, AssignAndOperatorCopyVersionsAndModifiedFlag) {
    CEfT2840Data a, b;
    EXPECT_EQ(a.GetFileFormatVersion(), 0);
    EXPECT_FALSE(a.IsModified());
    // These values all differ from a new object's zeros and cleared flag, so a field left out of
    // the copy would show.
    SetVersions(a, 3, 4, 5, true);
    EXPECT_FALSE(b.Assign(nullptr));
    CEfData& result = (b = a);
    EXPECT_EQ(&result, &b);
    EXPECT_EQ(b.GetFileFormatVersion(), 3);
    EXPECT_EQ(b.GetParameterVersion(), 4);
    EXPECT_EQ(b.GetParameterMinorVersion(), 5);
    EXPECT_TRUE(b.IsModified());
}

TEST(EfT2840Data, BaseAnswersNothing) {
    CEfT2840Data data;
    const tagEfDataId id = EfMakeId(3, 0);
    // Parts of an id that are not given are -1.
    EXPECT_EQ(id.iC, -1);
    EXPECT_EQ(id.iE, -1);
    data.SetParameter(id, 5);
    EXPECT_EQ(data.GetParameter(id), 0);
    EXPECT_EQ(data.GetParameterMaxValue(id), 127);
    EXPECT_EQ(data.GetBlockSize(), 0);
    unsigned char buf[16] = {};
    EXPECT_FALSE(data.GetBlockData(buf, sizeof buf));
    EXPECT_FALSE(data.SetBlockData(buf, sizeof buf));
    EXPECT_FALSE(data.LoadFromFile(nullptr));
    EXPECT_TRUE(data.IsBlockId(HfcFourCC("EFDt")));
    EXPECT_FALSE(data.IsBlockId(HfcFourCC("ZQ7G")));
    // The first character goes into the highest byte: Z is 0x5A, Q 0x51, 7 0x37 and G 0x47.
    EXPECT_EQ(HfcFourCC("ZQ7G"), 0x5A513747u);
    CEfT2840DataSet set;
    EXPECT_TRUE(set.IsBlockId(HfcFourCC("EFDs")));
}

TEST(EfDataSet, InsertDeleteAndIndexBounds) {
    CEfDataSet set;
    EXPECT_EQ(set.InsertData(-1), nullptr);
    EXPECT_EQ(set.GetNumData(), 0);
    CEfData* first = set.AddData();
    CEfData* appended = set.InsertData(5);  // beyond the count: appended
    CEfData* front = set.InsertData(0);
    ASSERT_EQ(set.GetNumData(), 3);
    // Inserting at 0 moved the other two up by one, yet the pointers handed out earlier still name
    // the same members.
    EXPECT_EQ(set.GetData(0), front);
    EXPECT_EQ(set.GetData(1), first);
    EXPECT_EQ(set.GetData(2), appended);
    EXPECT_EQ(set.GetData(-1), nullptr);
    EXPECT_EQ(set.GetData(3), nullptr);
    EXPECT_FALSE(set.DeleteData(3));
    EXPECT_FALSE(set.DeleteData(-1));
    EXPECT_TRUE(set.DeleteData(0));
    EXPECT_EQ(set.GetData(0), first);
    set.Clear();
    EXPECT_EQ(set.GetNumData(), 0);
}

TEST(EfDataSet, MoveExchangesOnlyVersionsAndFlags) {
    CEfDataSet set;
    CEfData* a = set.AddData();
    CEfData* b = set.AddData();
    SetVersions(*a, 1, 2, 3, true);
    SetVersions(*b, 7, 8, 9, false);
    // With two members the valid indexes are 0 and 1, so 2 is refused, and the exchange below
    // starts from unchanged values.
    EXPECT_FALSE(set.MoveData(0, 2));
    EXPECT_TRUE(set.MoveData(0, 1));
    EXPECT_EQ(set.GetData(0), a);  // the objects stay where they were
    EXPECT_EQ(a->GetFileFormatVersion(), 7);
    EXPECT_FALSE(a->IsModified());
    EXPECT_EQ(b->GetParameterMinorVersion(), 3);
    EXPECT_TRUE(b->IsModified());
}

TEST(EfDataSet, AssignCopiesVersionsNotMembers) {
    CEfDataSet a, b;
    a.AddData();
    a.SetParameterVersion(4);
    a.SetFileFormatVersion(6);
    a.SetModified(true);
    EXPECT_FALSE(b.Assign(nullptr));
    b = a;
    EXPECT_EQ(b.GetParameterVersion(), 4);
    EXPECT_EQ(b.GetFileFormatVersion(), 6);
    EXPECT_TRUE(b.IsModified());
    // The destination does not gain the one member of a, so a caller that wants the members has to
    // copy them itself.
    EXPECT_EQ(b.GetNumData(), 0);
}

TEST(EfT2840DataSet, InitializeDeletesMembers) {
    CEfT2840DataSet set;
    set.AddData();
    set.Initialize();
    EXPECT_EQ(set.GetNumData(), 0);
}
