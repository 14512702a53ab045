/*
 * Checks the build-at-most-once guard through its observable effects: how often the builder ran,
 * which object or error came back, and what is nested in that error. Each test makes its own guard
 * and counts builder runs in a captured variable, or, in the last test, runs the real table
 * builder with a name that has no converter. Two tests overlap threads on one guard, while the
 * others call Get() repeatedly from one thread to show that a failure persists.
 */
#include "phonetic/build_once.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "foundation/common/errors.h"
#include "phonetic/phonetic_tables.h"

namespace kavrin::pova::common {
namespace {

// The cause nested in a type-initialisation error, rethrown.
void RethrowCause(const kavrin::TypeInitializationException& error) {
    // Does nothing when no cause is nested, so the EXPECT_THROW checks around this call also fail
    // if the nesting is lost.
    std::rethrow_if_nested(error);
}

TEST(BuildOnceTest, ThreadsArrivingTogetherShareOneBuild) {
    std::atomic<int> builds{0};
    BuildOnce<int> value("a number", [&] {
        ++builds;
        // Keeps the build running long enough for the other threads to reach Get() and wait.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return std::make_unique<const int>(42);
    });
    std::atomic<bool> go{false};
    std::vector<const int*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        threads.emplace_back([&, i] {
            while (!go) std::this_thread::yield();
            seen[i] = &value.Get();
        });
    }
    go = true;
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(builds, 1);
    for (const int* p : seen) {
        // One address for all eight threads proves a shared object; comparing only values would
        // let a second build of 42 pass.
        ASSERT_EQ(p, seen[0]);
        EXPECT_EQ(*p, 42);
    }
}

TEST(BuildOnceTest, AFailedBuildStaysFailedWithTheSameError) {
    int builds = 0;
    // The return type must be spelled out: a body that only throws deduces void, which does not
    // convert to the builder type.
    BuildOnce<int> value("a number", [&]() -> std::unique_ptr<const int> {
        ++builds;
        throw kavrin::ArgumentException("no such encoding");
    });
    const kavrin::TypeInitializationException* first = nullptr;
    for (int call = 0; call < 3; ++call) {
        try {
            value.Get();
            FAIL() << "no error on call " << call;
        } catch (const kavrin::TypeInitializationException& error) {
            // The pointer outlives this handler because the guard's stored exception_ptr keeps the
            // error object alive between calls.
            if (first == nullptr) first = &error;
            EXPECT_EQ(&error, first) << "another error object on call " << call;
            EXPECT_THROW(RethrowCause(error), kavrin::ArgumentException);
            try {
                RethrowCause(error);
            } catch (const kavrin::ArgumentException& cause) {
                EXPECT_STREQ(cause.what(), "no such encoding");
            }
        }
    }
    EXPECT_EQ(builds, 1);
}

TEST(BuildOnceTest, ThreadsWaitingOnAFailingBuildAllFail) {
    std::atomic<int> builds{0};
    BuildOnce<int> value("a number", [&]() -> std::unique_ptr<const int> {
        ++builds;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        throw std::bad_alloc();
    });
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&] {
            try {
                value.Get();
            } catch (const kavrin::TypeInitializationException&) {
                ++failures;
            }
        });
    }
    // No start flag is needed: a thread arriving after the build gets the stored error, so the
    // count is 4 either way.
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(failures, 4);
}

// The real builder when ICU has no converter of the code-page name: the failure comes out as
// the type-initialisation error with the lookup's argument error as its cause.
TEST(BuildOnceTest, TablesWithAnUnsupportedCodePageFailToInitialise) {
    BuildOnce<PhoneticTables> tables("the phonetic tables",
                                     [] { return PhoneticTables::BuildTables("NO-SUCH-CP"); });
    for (int call = 0; call < 2; ++call) {
        try {
            tables.Get();
            FAIL() << "built without a code page";
        } catch (const kavrin::TypeInitializationException& error) {
            EXPECT_THROW(RethrowCause(error), kavrin::ArgumentException);
        }
    }
}

}  // namespace
}  // namespace kavrin::pova::common
