/*
 * Checks the service's own operations by sending typed requests through the fixture's Ask and
 * comparing the decoded replies. The first test covers the start-up, connection, address and flag
 * answers in every form of kForms. The data update tests write files with chosen sizes and times
 * under the FTP root, then compare the offered groups for different data stamps. What counts as
 * new depends on those file times, so Put has to run before Check.
 */
#include <gtest/gtest.h>

#include "foundation/common/kavrin_format.h"
#include "protocol/pelcor_list_responses.h"
#include "protocol/pelcor_requests.h"
#include "protocol/pelcor_responses.h"
#include "testsupport/test_files.h"
#include "tools/demo-service/demo_service_test_support.h"

namespace halvex::demo {
namespace {

namespace pelcor = kavrin::pova::pelcor;
using pelcor::PelcorResultCode;
using testing::DemoServiceTest;
using testing::Form;
using testing::FormName;
using testing::kForms;

using SystemAnswersTest = DemoServiceTest;

TEST_F(SystemAnswersTest, StartupOffersANewerVersionAndAsksForTheDataUpdateCheck) {
    for (Form form : kForms) {
        SCOPED_TRACE(FormName(form));
        pelcor::PelcorStartupCheckRequest startup;
        startup.SetClientVersion("2.1.0");
        auto reply = Ask<pelcor::PelcorStartupCheckResponse>(startup, form);
        // A missing reply ends the test here, before the lines below dereference it.
        ASSERT_NE(reply, nullptr);
        EXPECT_EQ(reply->Result(), PelcorResultCode::Success);
        EXPECT_EQ(reply->LatestVersion(), kLatestVersion);
        EXPECT_TRUE(reply->CheckBusinessUpdate());

        pelcor::PelcorOperation01Request check;
        EXPECT_EQ(Ask<pelcor::PelcorOperation01Response>(check, form)->Result(), PelcorResultCode::Success);

        pelcor::PelcorOperation06Request address;
        auto addresses = Ask<pelcor::PelcorOperation06Response>(address, form);
        EXPECT_EQ(addresses->ServiceUrl(), service_->Url());
        // AnswerServiceAddress sets no fallback address, so the field has to arrive empty.
        EXPECT_EQ(addresses->FallbackServiceUrl(), "");
        // The answer passes on context.ftpServer unchanged, so this literal must match the setting
        // the service under test runs with.
        EXPECT_EQ(addresses->FtpServer(), "127.0.0.1:2121");

        pelcor::PelcorOperation08Request flags;
        auto flagReply = Ask<pelcor::PelcorOperation08Response>(flags, form);
        EXPECT_EQ(flagReply->GetFlag("h"), "1");
        EXPECT_EQ(flagReply->GetFlag("o"), "1");
    }
}

class DataUpdateTest : public DemoServiceTest {
protected:
    // A file of `bytes` bytes last changed at the local time `stamp`.
    void Put(const std::string& relative, std::size_t bytes, const kavrin::DateTime& stamp) {
        const auto path = FtpRoot() / relative;
        testsupport::WriteFile(path, std::string(bytes, 'x'));
        const auto system = stamp.ToTimePoint();
        // Set after the write, because writing would move the time to now. from_sys converts the
        // value, since file times use their own clock and not the system clock.
        std::filesystem::last_write_time(path, std::chrono::file_clock::from_sys(system));
    }

    // One group of the reply in comparable form. The defaulted equality compares vectors element
    // by element, so the order of groups and files is part of what the tests check.
    struct Listed {
        std::string group;
        std::vector<std::pair<std::string, std::int32_t>> files;
        std::int64_t total;
        bool operator==(const Listed&) const = default;
    };
    std::vector<Listed> Check(const std::string& stamp, Form form) {
        pelcor::PelcorUpdateCheckRequest request;
        request.SetDataStamp(stamp);
        auto reply = Ask<pelcor::PelcorUpdateCheckResponse>(request, form);
        EXPECT_EQ(reply->Result(), PelcorResultCode::Success);
        std::vector<Listed> listed;
        for (const auto& group : reply->Groups()) {
            // The total is the one the reply states, not a sum made here, so a wrong total from
            // the service shows up in the comparison.
            Listed entry{group.Name(), {}, group.TotalSize()};
            for (const auto& file : group.Items()) entry.files.emplace_back(file.Path(), file.Size());
            listed.push_back(entry);
        }
        return listed;
    }
};

TEST_F(DataUpdateTest, ListsTheGroupsOfTheFtpRootWithTrueSizesAndOnlyFilesNewerThanTheStamp) {
    const kavrin::DateTime march(2012, 3, 1, 12, 0, 0);
    const kavrin::DateTime april(2012, 4, 20, 9, 30, 0);
    // This group is written first but expected second below, so the listing must not depend on the
    // order of creation.
    Put("halls-2012/data/halls.xml", 1200, april);
    Put("catalogue-2012/data/business.xml", 5000, april);
    Put("catalogue-2012/data/detail/business_PL1007.xml", 300, april);
    Put("catalogue-2012/data/menu_home.xml", 700, march);
    Put("catalogue-2012/.partial", 10, april);  // a hidden file is not offered
    Put("loose.xml", 10, april);                // nor a file outside every group

    // The catalogue total is 5000 + 300 + 700 = 6000; the hidden and the loose file, 10 bytes
    // each, must not add to it.
    const std::vector<Listed> all = {
        {"catalogue-2012",
         {{"/catalogue-2012/data/business.xml", 5000},
          {"/catalogue-2012/data/detail/business_PL1007.xml", 300},
          {"/catalogue-2012/data/menu_home.xml", 700}},
         6000},
        {"halls-2012", {{"/halls-2012/data/halls.xml", 1200}}, 1200},
    };
    // A stamp of 15 March lies between the two file times, so the 700-byte menu file drops out and
    // the catalogue total falls from 6000 to 5300.
    const std::vector<Listed> sinceApril = {
        {"catalogue-2012",
         {{"/catalogue-2012/data/business.xml", 5000},
          {"/catalogue-2012/data/detail/business_PL1007.xml", 300}},
         5300},
        {"halls-2012", {{"/halls-2012/data/halls.xml", 1200}}, 1200},
    };
    for (Form form : kForms) {
        SCOPED_TRACE(FormName(form));
        EXPECT_EQ(Check("2012-01-01 00:00:00", form), all);
        EXPECT_EQ(Check("2012-03-15 00:00:00", form), sinceApril);
        // The stamp equals the newest file time, so no file is strictly newer. The groups must
        // then vanish altogether, not come back with empty file lists.
        EXPECT_EQ(Check(kavrin::KavrinFormat::TimeStampText(april), form), std::vector<Listed>{})
            << "a file as old as the stamp is installed already";
        EXPECT_EQ(Check("", form), all) << "no stamp: everything";
    }
}

// Having nothing to offer is still a success with a group count of zero, not a refusal. Put is not
// called, so this test adds no files of its own.
TEST_F(DataUpdateTest, WithoutAnFtpRootThereIsNothingNew) {
    pelcor::PelcorUpdateCheckRequest request;
    request.SetDataStamp("2012-01-01 00:00:00");
    auto reply = Ask<pelcor::PelcorUpdateCheckResponse>(request, Form::Text);
    EXPECT_EQ(reply->Result(), PelcorResultCode::Success);
    EXPECT_EQ(reply->GroupCount(), 0);
}

}  // namespace
}  // namespace halvex::demo
