/*
 * Checks a manager that exists once for the whole program and maps short names to the types the
 * clipboard registry assigns to flavors. CreateInstance and DestroyInstance count references in
 * state that outlives a single test, so each test has to release what it created.
 */
#include <gtest/gtest.h>

#include "framework/data/EfClipboardTypeManagerSingleton.h"
#include "platform/ui/HfcClipboardTypeRegistry.h"

namespace {

// A manager that registers nothing: the base answer.
class EmptyManager : public CEfClipboardTypeManagerSingleton<EmptyManager> {};

class TwoTypes : public CEfClipboardTypeManagerSingleton<TwoTypes> {
public:
    bool OnCreate() override {
        AddType("Test-A", "A");
        AddType("Test-B", "B");
        AddType("Test-C", "A");  // a name keeps its first type
        return true;
    }
};

}  // namespace

TEST(EfClipboardTypeManager, SingletonIsReferenceCounted) {
    // Without an OnCreate of its own the class fails to create, which leaves no manager for the
    // two calls below to ask.
    EXPECT_EQ(EmptyManager::CreateInstance(), nullptr);
    EXPECT_EQ(GetClipboardTypeManager(), nullptr);
    EXPECT_EQ(GetClipboardType("A"), -1);

    TwoTypes* first = TwoTypes::CreateInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(TwoTypes::CreateInstance(), first);
    EXPECT_EQ(GetClipboardTypeManager(), first);
    TwoTypes::DestroyInstance();
    EXPECT_EQ(GetClipboardTypeManager(), first);
    TwoTypes::DestroyInstance();
    EXPECT_EQ(GetClipboardTypeManager(), nullptr);
    TwoTypes::DestroyInstance();  // one more than created: nothing happens
    EXPECT_EQ(GetClipboardTypeManager(), nullptr);
}

TEST(EfClipboardTypeManager, NamesFindTheirFlavorsTypes) {
    TwoTypes* manager = TwoTypes::CreateInstance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetNumTypes(), 3);
    // Registering a flavor again returns the type it already has, which gives the test a value to
    // compare with.
    const uint32_t a = CHfcClipboardTypeRegistry::Register("Test-A");
    EXPECT_EQ(manager->GetType("A"), a);
    EXPECT_EQ(GetClipboardType("A"), static_cast<int32_t>(a));
    EXPECT_EQ(GetClipboardType("B"), static_cast<int32_t>(CHfcClipboardTypeRegistry::Register("Test-B")));
    EXPECT_NE(GetClipboardType("A"), GetClipboardType("B"));
    // An unknown name is 0 from the manager but -1 from the free function.
    EXPECT_EQ(manager->GetType("C"), 0u);
    EXPECT_EQ(GetClipboardType("C"), -1);
    EXPECT_EQ(GetClipboardType(nullptr), -1);
    EXPECT_FALSE(manager->AddType(nullptr, "D"));
    // Forgets the names while the instance lives on; DestroyInstance is still needed to give back
    // the reference.
    manager->OnDestroy();
    EXPECT_EQ(GetClipboardType("A"), -1);
    TwoTypes::DestroyInstance();
}
