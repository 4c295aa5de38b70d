/*
 * Checks the semaphore, the owner-aware guard, the recursive critical section and the UI lock,
 * using a second thread wherever ownership or waking matters. The guard ignores a repeated lock by
 * its owner, while the critical section counts it and needs as many unlocks.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/core/HfcCriticalSection.h"
#include "platform/core/HfcGuard.h"
#include "platform/core/HfcSemaphore.h"

TEST(HfcSemaphore, TimedWaitTakesAvailableCountAndTimesOutOnZero) {
    CHfcSemaphore sema(0, 1);
    EXPECT_EQ(sema.Wait(0), 0);   // count 1 -> taken
    EXPECT_EQ(sema.Wait(0), -1);  // now 0 -> at once -1

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(sema.Wait(30), -1);
    // The limit is 5 ms under the requested 30, leaving room for timer rounding.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(25));
}

TEST(HfcSemaphore, SignalFromAnotherThreadWakesWaiter) {
    CHfcSemaphore sema(0, 0);
    std::thread t([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        sema.Signal();
    });
    EXPECT_EQ(sema.Wait(5000), 0);
    t.join();
    EXPECT_TRUE(sema.Signal());
    EXPECT_TRUE(sema.Wait());
}

TEST(HfcGuard, OwnerAwareLocking) {
    CHfcGuard guard;
    EXPECT_TRUE(guard.Lock());
    EXPECT_FALSE(guard.Lock());  // same thread: not counted

    std::atomic<bool> otherGot{false};
    std::thread other([&] {
        guard.Unlock();  // not the owner: nothing happens
        otherGot = guard.Lock();
        guard.Unlock();
    });
    // Gives the other thread time to try. If it starts late, the check below still passes and
    // merely proves less.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(otherGot.load());  // still held by this thread
    guard.Unlock();                 // one unlock frees it
    other.join();
    EXPECT_TRUE(otherGot.load());
}

TEST(HfcCriticalSection, RecursiveOnOneThreadExclusiveAcrossThreads) {
    CHfcCriticalSection cs;
    cs.Lock();
    EXPECT_TRUE(cs.TryLock());
    bool otherGot = true;
    // The attempt must come from another thread, since this one would simply nest.
    std::thread([&] { otherGot = cs.TryLock(); }).join();
    EXPECT_FALSE(otherGot);
    // One unlock for Lock and one for the successful TryLock.
    cs.Unlock();
    cs.Unlock();
    std::thread([&] {
        otherGot = cs.TryLock();
        if (otherGot) cs.Unlock();
    }).join();
    EXPECT_TRUE(otherGot);
}

TEST(HfcUiLock, NestsOnOneThread) {
    CHfcUiLock outer;
    CHfcUiLock inner;
    EXPECT_TRUE(CHfcUiLock::GetLock().TryLock());
    CHfcUiLock::GetLock().Unlock();
}
