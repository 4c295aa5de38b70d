/*
 * Checks the id counter and the registry of a data manager, using a subclass whose registered
 * objects count their own destruction. Create starts the counter, and the manager owns what is
 * registered: DeleteData, Destroy or the destructor deletes it. Ids drawn with GetNextId and ids
 * passed to AddData are independent of each other.
 */
#include <gtest/gtest.h>

#include "framework/data/EfData.h"
#include "framework/data/EfT2840DataManager.h"

namespace {

int g_iDestroyed = 0;

struct Probe : CEfData {
    ~Probe() override { ++g_iDestroyed; }
};

// Registers probes, so the tests can count what the manager deletes.
class ProbeManager : public CEfT2840DataManager {
public:
    CEfData* AddData(uint32_t id) override {
        // Checked before allocating, so a refused id creates no object that would distort the
        // count.
        if (GetData(id)) return nullptr;
        CEfData* data = new Probe;
        return Register(id, data) ? data : nullptr;
    }
    // Lets a test reach the wrap without some four billion calls.
    void JumpTo(uint32_t id) { SetNextId(id); }
};

}  // namespace

TEST(EfT2840DataManager, IdsStartAtOneAndWrapBeforeTheReservedValues) {
    ProbeManager manager;
    EXPECT_EQ(manager.GetNextId(), 0u);  // never created
    manager.Create();
    EXPECT_EQ(manager.GetNextId(), 1u);
    EXPECT_EQ(manager.GetNextId(), 2u);
    manager.JumpTo(0xFFFFFFFCu);
    EXPECT_EQ(manager.GetNextId(), 0xFFFFFFFCu);
    EXPECT_EQ(manager.GetNextId(), 0xFFFFFFFDu);
    // 0xFFFFFFFE, 0xFFFFFFFF and 0 are skipped.
    EXPECT_EQ(manager.GetNextId(), 1u);
    EXPECT_EQ(manager.GetNextId(), 2u);
}

TEST(EfT2840DataManager, RegistryAddFindDelete) {
    g_iDestroyed = 0;
    {
        ProbeManager manager;
        manager.Create();
        CEfData* one = manager.AddData(1);
        ASSERT_NE(one, nullptr);
        EXPECT_EQ(manager.AddData(1), nullptr);  // an id is registered once
        EXPECT_EQ(manager.GetData(1), one);
        EXPECT_EQ(manager.GetData(2), nullptr);
        EXPECT_TRUE(manager.DeleteData(1u));
        EXPECT_FALSE(manager.DeleteData(1u));
        EXPECT_EQ(manager.GetData(1), nullptr);
        EXPECT_EQ(g_iDestroyed, 1);

        CEfData* two = manager.AddData(2);
        manager.AddData(3);
        // A plain CEfData, not a Probe, so its own destruction is not counted.
        CEfData stranger;
        EXPECT_FALSE(manager.DeleteData(&stranger));
        EXPECT_FALSE(manager.DeleteData(static_cast<CEfData*>(nullptr)));
        EXPECT_TRUE(manager.DeleteData(two));
        EXPECT_EQ(g_iDestroyed, 2);
        manager.AddData(4);
    }
    EXPECT_EQ(g_iDestroyed, 4);  // the destructor deletes what is left
}

TEST(EfT2840DataManager, CreateAndDestroyAreIdempotent) {
    g_iDestroyed = 0;
    ProbeManager manager;
    manager.Create();
    manager.GetNextId();
    manager.AddData(7);
    manager.Create();  // already created: nothing changes
    EXPECT_NE(manager.GetData(7), nullptr);
    // One id was drawn before, so a Create that started over would answer 1; the registered 7 has
    // no influence.
    EXPECT_EQ(manager.GetNextId(), 2u);
    manager.Destroy();
    EXPECT_EQ(g_iDestroyed, 1);
    EXPECT_EQ(manager.GetData(7), nullptr);
    EXPECT_FALSE(manager.IsCreated());
    manager.Destroy();
    manager.Create();
    EXPECT_EQ(manager.GetNextId(), 1u);
}
