/*
 * Checks flag classification, object reuse and change delivery by setting flags on the platform's
 * reachability objects by target name. A test sets flags, calls a status method or runs the loop
 * until idle, and compares the result. Kept route objects, handlers and the platform's records are
 * shared by the process, so the fixture clears them before and after each test.
 */
#include "uitoolkit/reachability_helper.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/testing/harness.h"

namespace kavrin::pova::common {
namespace {

using platform::NetworkReachability;

class ReachabilityTest : public ::testing::Test {
protected:
    // The kept objects are dropped before the platform's records are cleared. CheckHost's test
    // relies on this to start from a creation count of 0.
    ReachabilityTest() {
        ReachabilityHelper::Reset();
        NetworkReachability::ResetAll();
    }
    ~ReachabilityTest() override {
        ReachabilityHelper::Reset();
        NetworkReachability::ResetAll();
    }
    platform::AppHarness harness_{HALVEX_SOURCE_DIR "/resources"};
};

TEST_F(ReachabilityTest, UsableMeansReachableWithoutAConnectionToSetUpSaveOverCarrierData) {
    // The bits are 0x2 for reachable, 0x4 for connection required and 0x40000 for carrier data. So
    // 0x6 fails because a connection is still needed, 0x40006 passes because the carrier bit
    // excuses that, and 0x40000 alone is not reachable.
    struct Case {
        std::uint32_t flags;
        bool usable;
    };
    for (Case c :
         {Case{0x2, true}, Case{0x6, false}, Case{0x40006, true}, Case{0x40000, false}, Case{0x0, false}})
        EXPECT_EQ(ReachabilityHelper::IsUsable(c.flags), c.usable) << std::hex << c.flags;
}

TEST_F(ReachabilityTest, StatusesClassifyTheRoutesFlags) {
    const std::string host(ReachabilityHelper::HostName());
    EXPECT_EQ(host.size(), 13u);
    struct Case {
        std::string target;
        // An empty optional stands for a target without flags, whose status must be 0.
        std::optional<std::uint32_t> flags;
        std::int32_t (*status)();
        std::int32_t expected;
    };
    const Case cases[] = {
        {host, 0x40002, &ReachabilityHelper::RemoteHostStatus, 1},
        {host, 0x2, &ReachabilityHelper::RemoteHostStatus, 2},
        {host, 0x6, &ReachabilityHelper::RemoteHostStatus, 0},
        {host, std::nullopt, &ReachabilityHelper::RemoteHostStatus, 0},
        {"169.254.0.0", 0x20002, &ReachabilityHelper::LocalWifiStatus, 2},
        {"169.254.0.0", 0x2, &ReachabilityHelper::LocalWifiStatus, 0},
        {"169.254.0.0", std::nullopt, &ReachabilityHelper::LocalWifiStatus, 0},
        {"0.0.0.0", 0x40002, &ReachabilityHelper::InternetStatus, 1},
        {"0.0.0.0", 0x2, &ReachabilityHelper::InternetStatus, 2},
        {"0.0.0.0", 0x20002, &ReachabilityHelper::InternetStatus, 2},
        {"0.0.0.0", 0x4, &ReachabilityHelper::InternetStatus, 0},
    };
    // Cases for one target share its kept object, so this also shows that flags are read again on
    // every status call.
    for (const Case& c : cases) {
        NetworkReachability::SetFlags(c.target, c.flags);
        // 0xdead is merely printed in the failure message when a case has no flags.
        EXPECT_EQ(c.status(), c.expected) << c.target << " " << std::hex << c.flags.value_or(0xdead);
    }
}

TEST_F(ReachabilityTest, CheckHostMakesATemporaryObjectOnlyForANamedHost) {
    EXPECT_FALSE(ReachabilityHelper::CheckHost(""));
    EXPECT_EQ(NetworkReachability::CreatedCount(), 0);
    NetworkReachability::SetFlags("service.pova.test", 0x6);
    EXPECT_FALSE(ReachabilityHelper::CheckHost("service.pova.test"));
    // No flags were set for this name, so the platform's default has to count as usable.
    EXPECT_TRUE(ReachabilityHelper::CheckHost("other.pova.test"));
    EXPECT_EQ(NetworkReachability::CreatedCount(), 2);
    ReachabilityHelper::RemoteHostStatus();
    ReachabilityHelper::RemoteHostStatus();
    EXPECT_EQ(NetworkReachability::CreatedCount(), 3) << "the kept object is made once";
}

TEST_F(ReachabilityTest, ChangesOfAKeptRouteRaiseChangedOnTheMainLoop) {
    int calls = 0;
    int token = ReachabilityHelper::AddChanged([&calls](void* sender, const void* args) {
        EXPECT_EQ(sender, nullptr);
        EXPECT_EQ(args, nullptr);
        ++calls;
    });
    // Called for its side effect: it creates and schedules the host's route object, without which
    // the change below would have no callback to reach.
    ReachabilityHelper::RemoteHostStatus();
    NetworkReachability::SetFlags(ReachabilityHelper::HostName(), 0x40002);
    EXPECT_EQ(calls, 0) << "delivered on the run loop";
    harness_.RunUntilIdle();
    EXPECT_EQ(calls, 1);
    // No kept object watches this name, so the count stays at 1.
    NetworkReachability::SetFlags("unrelated.test", 0x2);
    harness_.RunUntilIdle();
    EXPECT_EQ(calls, 1);

    ReachabilityHelper::RemoveChanged(token);
    // The flags really change here, from 0x40002 to 0x2, so the unchanged count is due to the
    // removal.
    NetworkReachability::SetFlags(ReachabilityHelper::HostName(), 0x2);
    harness_.RunUntilIdle();
    EXPECT_EQ(calls, 1);
}

TEST_F(ReachabilityTest, HandlersAddedAndRemovedFromManyThreadsAreAllAccountedFor) {
    constexpr int kThreads = 4;
    constexpr int kEach = 50;
    std::vector<std::thread> threads;
    std::atomic<int> calls{0};
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&calls] {
            for (int i = 0; i < kEach; ++i) {
                int token = ReachabilityHelper::AddChanged([&calls](void*, const void*) { ++calls; });
                // Odd rounds take their handler away again, leaving 25 of 50 for each thread and 4
                // * 25 = 100 in all.
                if (i % 2 == 1) ReachabilityHelper::RemoveChanged(token);
            }
        });
    }
    // Every addition and removal must be finished before the raise, as it calls only the list it
    // finds at its start.
    for (auto& thread : threads) thread.join();
    ReachabilityHelper::OnFlagsChanged(0);
    EXPECT_EQ(calls, kThreads * kEach / 2);
}

}  // namespace
}  // namespace kavrin::pova::common
