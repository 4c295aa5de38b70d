#include "framework/ui/EfWalkCopy.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A walk's copy lives in the owner's spare storage and gives it back, so the next walk reuses it;
// a walk inside the walk gets storage of its own and leaves the outer copy whole.
TEST(EfWalkCopy, ReusesTheSpareAndKeepsANestedWalkApart) {
    std::vector<int*> spare;
    int a = 1, b = 2, c = 3;
    const std::vector<int*> list{&a, &b, &c};
    int* const* storage = nullptr;
    {
        CEfWalkCopy<int*> outer(spare);
        outer.Items().assign(list.begin(), list.end());
        storage = outer.Items().data();
        {
            CEfWalkCopy<int*> inner(spare);
            EXPECT_TRUE(inner.Items().empty());
            inner.Items().assign({&c});
            EXPECT_NE(inner.Items().data(), storage);
        }
        EXPECT_EQ(outer.Items(), list);
    }
    ASSERT_GE(spare.capacity(), list.size());
    CEfWalkCopy<int*> again(spare);
    EXPECT_TRUE(again.Items().empty());
    again.Items().assign(list.begin(), list.end());
    EXPECT_EQ(again.Items().data(), storage);
}

}  // namespace
