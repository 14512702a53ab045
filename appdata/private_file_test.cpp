#include "appdata/private_file.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <functional>

#include "appdata/account_test_support.h"
#include "appdata/bill_detail_cache.h"
#include "appdata/session_hub.h"
#include "testsupport/test_files.h"

namespace kavrin::pova::orlen {
namespace {

class PrivateFileTest : public testing::AccountDataTest {};

// The login names the subscriber, the caches hold their bills, the settings and the notice
// store what they chose and read: only the owner may read them, also where an earlier version
// was readable by everybody, whatever the umask.
TEST_F(PrivateFileTest, TheClientsFilesInDocumentsAreTheOwnersAlone) {
    LogIn(testing::kSubscriberA);
    auto& hub = SessionHub::Instance();
    hub.SetRememberLogin(true);
    BillDetailModule bill("202612");
    bill.Items()->AddItem("月基本费", "套餐", 58, "");
    bill.SetOwner(testing::kSubscriberA);
    struct Case {
        std::string name;
        std::filesystem::path path;
        std::function<void()> save;
    };
    const Case cases[] = {
        {"login", SessionHub::LoginInfoPath(), [&] { hub.SaveLoginInfo(); }},
        {"cache", bill.FilePath(), [&] { bill.Save(); }},
        {"settings", Documents() / "settings.xml", [] { AppSettings::Instance().Save(); }},
        {"notice store", Documents() / "notice_ids.xml", [&] { hub.NoticeStore().Save(); }},
    };

    const mode_t savedMask = ::umask(022);
    for (const char* round : {"new files", "earlier files readable by others"}) {
        SCOPED_TRACE(round);
        for (const Case& c : cases) {
            c.save();
            EXPECT_EQ(testsupport::FileMode(c.path), 0600u) << c.name;
            EXPECT_EQ(::chmod(c.path.c_str(), 0644), 0) << c.name;
        }
    }
    ::umask(savedMask);
    net::NetXmlMessage saved;
    saved.FromFile(SessionHub::LoginInfoPath());
    EXPECT_EQ(saved.TryGetField("number", ""), testing::kSubscriberA);
}

}  // namespace
}  // namespace kavrin::pova::orlen
