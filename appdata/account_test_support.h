#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "appdata/account_list_modules.h"
#include "appdata/account_record_modules.h"
#include "appdata/appdata_test_support.h"
#include "appdata/bill_detail_cache.h"
#include "appdata/notice_store.h"
#include "appdata/session_hub.h"

namespace kavrin::pova::orlen::testing {

// The golden cache files, written by hand in the XML form.
inline std::filesystem::path AccountGolden(const std::string& name) {
    return std::filesystem::path(HALVEX_SOURCE_DIR) / "appdata/testdata/accounts" / name;
}

inline constexpr const char* kSubscriberA = "13900000001";
inline constexpr const char* kSubscriberB = "13900000002";

// A fresh session hub with its caches, in a temporary home.
class AccountDataTest : public AppDataTest {
protected:
    AccountDataTest() { SessionHub::Reset(); }
    ~AccountDataTest() override { SessionHub::Reset(); }

    static void LogIn(const std::string& number) { SessionHub::Instance().SetUserNumber(number); }
    std::filesystem::path CacheFile(const std::string& name) const { return Documents() / name; }
    // Puts a golden file into Documents under the cache's file name.
    void Install(const std::string& golden, const std::string& fileName) const {
        WriteFile(CacheFile(fileName), ReadFile(AccountGolden(golden)));
    }
    std::string Console() const { return harness_.Console(); }

    // Loads the golden file as subscriber A, lets `check` look at the module, then saves it
    // into an empty Documents: the file must come out as the golden one, field order included.
    template <class Module, class Check>
    void ExpectRoundTrip(const std::string& golden, Check check) {
        LogIn(kSubscriberA);
        Module module;
        Install(golden, module.FileName());
        module.Load();
        EXPECT_EQ(module.Owner(), kSubscriberA);
        check(module);
        std::filesystem::remove(CacheFile(module.FileName()));
        module.Save();
        EXPECT_EQ(ReadFile(CacheFile(module.FileName())), ReadFile(AccountGolden(golden)));
    }
};

}  // namespace kavrin::pova::orlen::testing
