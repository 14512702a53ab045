#include "appdata/private_file.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "appdata/account_test_support.h"
#include "appdata/bill_detail_cache.h"
#include "appdata/session_hub.h"
#include "testsupport/test_files.h"

namespace kavrin::pova::orlen {
namespace {

class PrivateFileTest : public testing::AccountDataTest {};

// The login names the subscriber and the caches hold their bills: only the owner may read
// them, also where an earlier version was readable by everybody.
TEST_F(PrivateFileTest, TheLoginAndTheCachesAreTheOwnersAlone) {
    LogIn(testing::kSubscriberA);
    auto& hub = SessionHub::Instance();
    hub.SetRememberLogin(true);
    BillDetailModule bill("202612");
    bill.Items()->AddItem("月基本费", "套餐", 58, "");
    bill.SetOwner(testing::kSubscriberA);
    const auto login = std::filesystem::path(SessionHub::LoginInfoPath());
    const auto cache = bill.FilePath();

    for (const char* round : {"new files", "earlier files readable by others"}) {
        SCOPED_TRACE(round);
        hub.SaveLoginInfo();
        bill.Save();
        EXPECT_EQ(testsupport::FileMode(login), 0600u);
        EXPECT_EQ(testsupport::FileMode(cache), 0600u);
        ASSERT_EQ(::chmod(login.c_str(), 0644), 0);
        ASSERT_EQ(::chmod(cache.c_str(), 0644), 0);
    }
    net::NetXmlMessage saved;
    saved.FromFile(login.string());
    EXPECT_EQ(saved.TryGetField("number", ""), testing::kSubscriberA);
}

}  // namespace
}  // namespace kavrin::pova::orlen
