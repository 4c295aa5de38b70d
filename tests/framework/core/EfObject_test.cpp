/*
 * Checks the base objects: names are cut to length and kept literally, the last release deletes,
 * and a scoped lock ends with its block.
 */
#include "framework/core/EfObject.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

TEST(EfObject, NamesAreTruncatedAndTakenAsPlainText) {
    const std::string forty(40, 'x');
    CEfCriticalSection longName(forty.c_str());
    EXPECT_EQ(std::string(longName.GetMyName()), forty.substr(0, 31));

    CEfSemaphore unnamed(0, 1, nullptr);
    EXPECT_STREQ(unnamed.GetMyName(), "Untitled");

    CEfCriticalSection percent("%s%n%x");  // never read as a format
    EXPECT_STREQ(percent.GetMyName(), "%s%n%x");
}

TEST(EfObject, ReleaseDeletesAtZero) {
    static int destroyed = 0;
    struct Probe : CEfObject {
        ~Probe() override { ++destroyed; }
    };
    auto* probe = new Probe;
    // The creator holds the first reference: AddRef makes 2, Release leaves 1, EfRelease reaches 0
    // and deletes.
    EXPECT_EQ(probe->GetRefCount(), 1);
    probe->AddRef();
    EXPECT_EQ(probe->Release(), 1);
    EXPECT_EQ(destroyed, 0);
    // EfRelease nulls the pointer it is given, here the copy; probe dangles afterwards.
    CEfObject* p = probe;
    EfRelease(p);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(p, nullptr);
}

TEST(EfAutoLock, HoldsForItsScope) {
    CEfCriticalSection cs("HostFileLock");
    {
        CEfAutoLock lock(&cs);
        bool other = true;
        // Tried from a second thread, since a recursive lock would admit its owner again; join
        // orders the write before the read.
        std::thread([&] { other = cs.TryLock(); }).join();
        EXPECT_FALSE(other);
    }
    bool other = false;
    std::thread([&] {
        other = cs.TryLock();
        // The thread that took the lock must give it back before it ends.
        if (other) cs.Unlock();
    }).join();
    EXPECT_TRUE(other);
}
