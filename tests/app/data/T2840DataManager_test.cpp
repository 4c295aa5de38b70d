/*
 * Checks that the data manager creates a document under the id it hands out, and that clipboard
 * types are found by name after CreateInstance and no longer after DestroyInstance.
 */
#include "app/data/T2840DataManager.h"

#include <gtest/gtest.h>

#include "app/data/T2840AllData.h"
#include "app/data/T2840ClipboardTypeManager.h"
#include "platform/ui/HfcClipboardTypeRegistry.h"

TEST(T2840DataManager, HostsDocumentUnderTheFirstId) {
    CT2840DataManager manager;
    manager.Create();
    const uint32_t id = manager.GetNextId();
    EXPECT_EQ(id, 1u);
    // The pointer returned is the one GetData finds again, and a refused second call must not
    // replace it.
    CEfData* document = manager.AddData(id);
    ASSERT_NE(document, nullptr);
    EXPECT_NE(dynamic_cast<CT2840AllData*>(document), nullptr);
    EXPECT_EQ(manager.GetData(1), document);
    EXPECT_EQ(manager.AddData(id), nullptr);  // refused: the id is taken
    EXPECT_EQ(manager.GetData(1), document);
}

TEST(T2840ClipboardTypeManager, RegistersTheThreeTypes) {
    ASSERT_NE(CT2840ClipboardTypeManager::CreateInstance(), nullptr);
    const struct {
        const char* name;
        const char* flavor;
    } cases[] = {{"SampleData", "ZQ7-SampleData"},
                 {"ProgramMemory", "ZQ7-ProgramMemory"},
                 {"ExtCtrlData", "ZQ7-ExtCtrlData"}};
    for (const auto& c : cases) {
        // The lookup takes the short name, while the registry holds the prefixed flavor; an
        // unknown name gives -1.
        const int32_t type = GetClipboardType(c.name);
        EXPECT_GT(type, 0) << c.name;
        EXPECT_EQ(CHfcClipboardTypeRegistry::GetName(static_cast<uint32_t>(type)), c.flavor);
    }
    EXPECT_EQ(GetClipboardType("GlobalData"), -1);
    CT2840ClipboardTypeManager::DestroyInstance();
    EXPECT_EQ(GetClipboardType("ProgramMemory"), -1);
}
