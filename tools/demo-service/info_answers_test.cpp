/*
 * Checks the customer-care answers in each message form. Suggestions are sent through the service
 * and then read back from its data folder, which shows what was really stored. The notice test
 * goes the way a client does: it fetches the list, then asks for the details by the ids the list
 * gave, and compares both with each other and with the texts.
 */
#include <gtest/gtest.h>

#include "protocol/pelcor_list_responses.h"
#include "protocol/pelcor_requests.h"
#include "protocol/pelcor_responses.h"
#include "tools/demo-service/answers.h"
#include "tools/demo-service/demo_service_test_support.h"
#include "tools/demo-service/suggestion_book.h"

namespace halvex::demo {
namespace {

namespace pelcor = kavrin::pova::pelcor;
using pelcor::PelcorResultCode;
using testing::DemoServiceTest;
using testing::Form;
using testing::FormName;
using testing::kForms;

using InfoAnswersTest = DemoServiceTest;

TEST_F(InfoAnswersTest, SuggestionsAreRecordedInTheDataFolderAndAnEmptyOneIsRefused) {
    struct Case {
        std::string text;
        std::string contact;
        PelcorResultCode result;
    };
    // The second text holds a line break, a bar and an equals sign, which must survive being
    // stored and read back. The third is only blanks and must be refused although its contact is
    // filled in.
    const std::vector<Case> cases = {
        {"希望增加夜间流量包的种类", "13812340001", PelcorResultCode::Success},
        {"第一行\n第二行 | a=b", "", PelcorResultCode::Success},  // no contact is checked
        {"  \n", "13812340001", failures::kMissingValue},
    };
    for (Form form : kForms) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(FormName(form)) + " " + c.text);
            pelcor::PelcorSuggestSubmitRequest request;
            request.SetSuggestionText(c.text);
            request.SetContactNumber(c.contact);
            auto reply = Ask<pelcor::PelcorSuggestSubmitResponse>(request, form);
            ASSERT_NE(reply, nullptr);
            EXPECT_EQ(reply->Result(), c.result);
        }
    }
    const std::vector<Suggestion> recorded = SuggestionBook::Read(DataFolder());
    // Two of the three cases are accepted in each of the two forms, which makes four. Entries 0
    // and 1 come from the first form, 2 and 3 from the second. Fatal, because the checks below
    // index up to 3.
    ASSERT_EQ(recorded.size(), 4u);
    EXPECT_EQ(recorded[0].text, "希望增加夜间流量包的种类");
    EXPECT_EQ(recorded[0].contact, "13812340001");
    // The time is the fixture's clock, which this test does not move, and not the time of the
    // machine.
    EXPECT_EQ(recorded[0].time, "2012-05-08 10:00:00");
    EXPECT_EQ(recorded[1].text, "第一行\n第二行 | a=b");
    EXPECT_EQ(recorded[1].contact, "");
    // The same suggestion sent in the other form must be stored as the same text.
    EXPECT_EQ(recorded[3].text, recorded[1].text);
}

TEST_F(InfoAnswersTest, TheNoticeListAndItsDetailsComeFromTheWorld) {
    for (Form form : kForms) {
        SCOPED_TRACE(FormName(form));
        pelcor::PelcorNoticeListRequest request;
        auto list = Ask<pelcor::PelcorNoticeListResponse>(request, form);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->Result(), PelcorResultCode::Success);
        ASSERT_EQ(list->NoticeCount(), static_cast<int>(texts::kNotices.size()));
        ASSERT_EQ(list->ZumoraCount(), static_cast<int>(texts::kZumoraItems.size()));
        // Positions count from 0, so this is the fourth notice.
        EXPECT_EQ(list->GetNotice(3).Id(), "N2012050104");
        EXPECT_EQ(list->GetNotice(3).ItemText1(), "营业厅预约服务上线");
        EXPECT_EQ(list->GetZumora(0).Id(), "R001");
        EXPECT_EQ(list->GetZumora(0).ItemText2(), "流量不够用时随时加油");

        // Every id in the list must lead to a detail whose title is the one the list showed.
        for (const auto& notice : list->Notices()) {
            pelcor::PelcorNoticeDetailRequest detail;
            detail.SetNoticeId(notice.Id());
            auto reply = Ask<pelcor::PelcorNoticeDetailResponse>(detail, form);
            EXPECT_EQ(reply->Result(), PelcorResultCode::Success);
            EXPECT_EQ(reply->Title(), notice.ItemText1());
            EXPECT_FALSE(reply->Body().empty());
        }
        pelcor::PelcorZumoraDetailRequest service;
        service.SetZumoraId("R005");
        auto detail = Ask<pelcor::PelcorZumoraDetailResponse>(service, form);
        EXPECT_EQ(detail->Title(), "假日流量包");
        // R005 is the fifth recommended service, index 4 of the array.
        EXPECT_EQ(detail->Body(), texts::kZumoraItems[4].text);

        pelcor::PelcorNoticeDetailRequest unknown;
        unknown.SetNoticeId("N0000000000");
        EXPECT_EQ(Ask<pelcor::PelcorNoticeDetailResponse>(unknown, form)->Result(), failures::kNotFound);
        // Sent without an id, which matches no service and is answered like an unknown one.
        pelcor::PelcorZumoraDetailRequest none;
        EXPECT_EQ(Ask<pelcor::PelcorZumoraDetailResponse>(none, form)->Result(), failures::kNotFound);

        pelcor::PelcorOperation24Request feedback;
        feedback.SetValueA("R001");
        feedback.SetValueB("好用");
        EXPECT_EQ(Ask<pelcor::PelcorOperation24Response>(feedback, form)->Result(),
                  PelcorResultCode::Success);
    }
}

}  // namespace
}  // namespace halvex::demo
