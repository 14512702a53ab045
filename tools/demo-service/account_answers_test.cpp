/*
 * Asks a demo service the account queries and checks the replies, mostly against each other rather
 * than against fixed figures. Each test fills a request, hands it to Ask with a message form and
 * reads the typed reply. The fee usage series and the bill details are compared month by month,
 * because both are made from the same bills. The clock starts at 2012-05-08 10:00, which fixes the
 * months that have bills. Orders, cancellations and clock advances change what later requests in
 * the same test see, so the order of those steps matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/common/ascii.h"
#include "protocol/pelcor_list_responses.h"
#include "protocol/pelcor_requests.h"
#include "protocol/pelcor_responses.h"
#include "tools/demo-service/answers.h"
#include "tools/demo-service/demo_service_test_support.h"

namespace halvex::demo {
namespace {

namespace pelcor = kavrin::pova::pelcor;
using pelcor::PelcorResultCode;
using testing::DemoServiceTest;
using testing::Form;
using testing::FormName;
using testing::kForms;
using testing::Subscriber;

// The helpers ask in the text form alone and check nothing themselves. A refused request therefore
// shows up as an empty series or a bill without items, not as a failed expectation.
class AccountAnswersTest : public DemoServiceTest {
protected:
    // The fee usage series: period and amount, oldest first.
    std::vector<std::pair<std::string, double>> Chart(int subscriber) {
        pelcor::PelcorFeeUseListRequest usage;
        usage.SetUserNumber(std::string(Subscriber(subscriber).number));
        auto series = Ask<pelcor::PelcorFeeUseListResponse>(usage, Form::Text);
        std::vector<std::pair<std::string, double>> points;
        for (int i = 0; i < series->ItemCount(); ++i)
            points.emplace_back(series->GetItem(i)->Period(), series->GetItem(i)->Amount());
        return points;
    }
    std::unique_ptr<pelcor::PelcorBillDetailResponse> Bill(int subscriber, const std::string& period) {
        pelcor::PelcorBillDetailRequest detail;
        detail.SetUserNumber(std::string(Subscriber(subscriber).number));
        detail.SetBillPeriod(period);
        return Ask<pelcor::PelcorBillDetailResponse>(detail, Form::Text);
    }
    // Copies the names in bill order, so the result outlives the reply, and two lists are equal
    // only when the same lines stand in the same order.
    static std::vector<std::string> LineNames(const pelcor::PelcorBillDetailResponse& bill) {
        std::vector<std::string> names;
        for (int k = 0; k < bill.ItemCount(); ++k) names.push_back(bill.GetItem(k)->ItemText3());
        return names;
    }
};

// The clock's month is 201205 and has no bill yet. Six months back is 201111 and one month back is
// 201204, so the window crosses a year's end.
const std::vector<std::string> kSixMonths = {"201111", "201112", "201201", "201202", "201203", "201204"};

TEST_F(AccountAnswersTest, SixMonthsOfBillsBeforeTheClocksMonthMakeTheFeeUsageSeries) {
    for (Form form : kForms) {
        SCOPED_TRACE(FormName(form));
        pelcor::PelcorFeeUseListRequest usage;
        usage.SetUserNumber(std::string(Subscriber(0).number));
        auto series = Ask<pelcor::PelcorFeeUseListResponse>(usage, form);
        ASSERT_NE(series, nullptr);
        EXPECT_EQ(series->Result(), PelcorResultCode::Success);
        ASSERT_EQ(series->ItemCount(), 6);
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(kSixMonths[static_cast<std::size_t>(i)]);
            EXPECT_EQ(series->GetItem(i)->Period(), kSixMonths[static_cast<std::size_t>(i)])
                << "oldest first";

            pelcor::PelcorBillDetailRequest detail;
            detail.SetUserNumber(std::string(Subscriber(0).number));
            detail.SetBillPeriod(kSixMonths[static_cast<std::size_t>(i)]);
            // The bill is asked for in the same form as the series, so each form has to carry both
            // replies with matching figures.
            auto bill = Ask<pelcor::PelcorBillDetailResponse>(detail, form);
            ASSERT_NE(bill, nullptr);
            EXPECT_EQ(bill->Result(), PelcorResultCode::Success);
            EXPECT_GT(bill->Total(), 0);
            // Only kind-1 lines are added, since a kind-2 line is a part of one and would count
            // twice. With subscriber index 0 and period 201204, the calls line is 34.60, made of
            // 30.00 local and 4.60 long distance.
            double lines = 0;
            bool partLines = false;
            for (int k = 0; k < bill->ItemCount(); ++k) {
                const auto* item = bill->GetItem(k);
                if (item->Kind() == 1) lines += item->Amount();
                partLines |= item->Kind() == 2;
                EXPECT_FALSE(item->ItemText3().empty());
            }
            // Holds even for a month without services, because the calls line is always split into
            // its two parts.
            EXPECT_TRUE(partLines);
            // The tolerance is a tenth of a cent: it absorbs rounding in the doubles, yet a
            // difference of one cent fails.
            EXPECT_NEAR(bill->Total(), lines, 0.001) << "the total is the sum of the bill's own lines";
            EXPECT_NEAR(series->GetItem(i)->Amount(), bill->Total(), 0.001) << "the series shows the bills";
        }
    }
}

// The first subscriber holds 珀瓦晨报 (3元/月) since 2011-12 and orders 呼叫转移助手 (5元/月) today.
TEST_F(AccountAnswersTest, PastBillsAndTheChartStayAsTheyWereWhateverIsOrderedOrCancelledToday) {
    // Taken before anything is ordered or cancelled, as the reference for the comparisons further
    // down.
    const auto chart = Chart(0);
    ASSERT_EQ(chart.size(), 6u);
    std::vector<std::vector<std::string>> lines;
    for (const auto& [period, amount] : chart) lines.push_back(LineNames(*Bill(0, period)));

    pelcor::PelcorBusinessAcceptRequest order;
    order.SetUserNumber(std::string(Subscriber(0).number));
    order.SetBusinessCode("VA2005");
    // Asserted, not just expected: if the order or the cancellation did not take effect, unchanged
    // past bills would prove nothing.
    ASSERT_EQ(Ask<pelcor::PelcorBusinessAcceptResponse>(order, Form::Text)->AcceptState(),
              pelcor::PelcorAcceptState::Granted);
    pelcor::PelcorSmsBusinessUnsubscribeRequest cancel;
    cancel.SetUserNumber(std::string(Subscriber(0).number));
    cancel.SetBusinessCode("NP5001");
    cancel.SetSmsValueA("paper");
    cancel.SetSmsValueB("NP5001");
    ASSERT_EQ(Ask<pelcor::PelcorSmsBusinessUnsubscribeResponse>(cancel, Form::Text)->Result(),
              PelcorResultCode::Success);

    // The doubles can be compared exactly, because unchanged bills give the same whole cents,
    // divided by 100 and sent in the same form both times.
    EXPECT_EQ(Chart(0), chart);
    for (std::size_t i = 0; i < chart.size(); ++i) {
        SCOPED_TRACE(chart[i].first);
        auto bill = Bill(0, chart[i].first);
        EXPECT_NEAR(bill->Total(), chart[i].second, 0.001) << "the bill shows the chart's total";
        // The names are compared besides the total, which alone would miss one service being
        // replaced by another at the same fee.
        EXPECT_EQ(LineNames(*bill), lines[i]);
    }

    // This month's bill charges both; the next one the new service only.
    const auto has = [](const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    // 62 days after 8 May is 9 July. One step thus brings both May and June into the window, which
    // now runs from 201201 to 201206.
    clock_->Advance(std::chrono::hours(24 * 62));
    const auto may = LineNames(*Bill(0, "201205"));
    EXPECT_TRUE(has(may, "珀瓦晨报"));
    EXPECT_TRUE(has(may, "呼叫转移助手"));
    const auto june = LineNames(*Bill(0, "201206"));
    EXPECT_FALSE(has(june, "珀瓦晨报"));
    // Also shows that the June bill exists. Without it, the expectation above would pass on an
    // empty list of names.
    EXPECT_TRUE(has(june, "呼叫转移助手"));
    const auto later = Chart(0);
    // The series is oldest first, so its last point is June, the month just before the clock's.
    EXPECT_NEAR(later.back().second, Bill(0, "201206")->Total(), 0.001);
}

// The monthly fee a service's name states ("手机上网月包30元"), or none.
std::optional<int> StatedYuan(std::string_view name) {
    constexpr std::string_view kYuan = "元";
    if (!name.ends_with(kYuan)) return std::nullopt;
    // Sizes here are in bytes, and 元 takes three of them in UTF-8, so the whole suffix is removed
    // by its size and not as one char.
    name.remove_suffix(kYuan.size());
    // Walks back over the digits that end the name. For "手机上网月包30元" it stops after 包, whose UTF-8
    // bytes are not ASCII digits, and leaves "30" to be read.
    std::size_t digits = name.size();
    while (digits > 0 && kavrin::ascii::IsDigit(name[digits - 1])) --digits;
    // A name that ends in 元 with no digit before it states no fee. Returning here also keeps
    // std::stoi from getting an empty string, on which it throws.
    if (digits == name.size()) return std::nullopt;
    return std::stoi(std::string(name.substr(digits)));
}

// The first subscriber holds 手机上网月包30元 since 2012-01: its bills and its list of businesses
// charge what the name says, not the 10元 of the other data packages.
TEST_F(AccountAnswersTest, AServiceWhoseNameStatesItsFeeIsBilledAndListedAtThatFee) {
    int billed = 0;
    for (const std::string& period : kSixMonths) {
        auto bill = Bill(0, period);
        for (int k = 0; k < bill->ItemCount(); ++k) {
            const auto* line = bill->GetItem(k);
            const std::optional<int> stated = StatedYuan(line->ItemText3());
            if (!stated) continue;
            ++billed;
            EXPECT_NEAR(line->Amount(), *stated, 0.001) << period << " " << line->ItemText3();
        }
    }
    // Lines that state no fee are skipped, so without this count the loop could pass having
    // compared nothing. The package starts in 2012-01, so 201111 and 201112 add none.
    EXPECT_EQ(billed, 4) << "201201 to 201204";

    pelcor::PelcorMyBusinessListRequest businesses;
    businesses.SetUserNumber(std::string(Subscriber(0).number));
    auto listed = Ask<pelcor::PelcorMyBusinessListResponse>(businesses, Form::Text);
    int shown = 0;
    for (int i = 0; i < listed->ItemCount(); ++i) {
        const auto* item = listed->GetItem(i);
        if (const std::optional<int> stated = StatedYuan(item->ItemText2())) {
            ++shown;
            EXPECT_EQ(item->FeeText(), std::to_string(*stated) + "元/月") << item->ItemText2();
        }
    }
    // Guards against an empty comparison as above: exactly one listed business has its fee in its
    // name, and its fee text must read "30元/月".
    EXPECT_EQ(shown, 1);
}

TEST_F(AccountAnswersTest, AMonthWithoutABillAndAStrangerAreRefused) {
    struct Case {
        std::string number;
        std::string period;
        PelcorResultCode result;
    };
    const std::string number(Subscriber(1).number);
    // 201205 is the clock's own month and 201110 is seven months back, one too far. "2012-4" and
    // the empty period are compared as text with the known periods and never parsed, so they just
    // match none. The stranger asks for a month that has bills, so that refusal can only come from
    // the number.
    for (const Case& c :
         {Case{number, "201205", failures::kNotFound}, Case{number, "201110", failures::kNotFound},
          Case{number, "2012-4", failures::kNotFound}, Case{number, "", failures::kNotFound},
          Case{"13900000000", "201204", failures::kUnknownSubscriber}}) {
        SCOPED_TRACE(c.number + " " + c.period);
        pelcor::PelcorBillDetailRequest detail;
        detail.SetUserNumber(c.number);
        detail.SetBillPeriod(c.period);
        auto bill = Ask<pelcor::PelcorBillDetailResponse>(detail, Form::Text);
        EXPECT_EQ(bill->Result(), c.result);
        EXPECT_FALSE(bill->MessageText().empty());
        // A refusal still arrives as the query's own response type, so its item count can be read,
        // and it must be zero.
        EXPECT_EQ(bill->ItemCount(), 0);
    }
    // A month later, May has its bill and November has gone.
    clock_->Advance(std::chrono::hours(24 * 31));
    // The clock now stands at 8 June, and the window has moved by one month to 201112 through
    // 201205.
    pelcor::PelcorBillDetailRequest may;
    may.SetUserNumber(number);
    may.SetBillPeriod("201205");
    EXPECT_EQ(Ask<pelcor::PelcorBillDetailResponse>(may, Form::Text)->Result(), PelcorResultCode::Success);
    pelcor::PelcorBillDetailRequest november;
    november.SetUserNumber(number);
    november.SetBillPeriod("201111");
    EXPECT_EQ(Ask<pelcor::PelcorBillDetailResponse>(november, Form::Text)->Result(), failures::kNotFound);
}

TEST_F(AccountAnswersTest, FeeSummaryPointsAndPackageOfEachSubscriber) {
    // Indexed by subscriber, in the same order as Subscriber(0) to Subscriber(2).
    const std::array<pelcor::PelcorFeeInfoKind, 3> kinds = {pelcor::PelcorFeeInfoKind::Prepaid,
                                                            pelcor::PelcorFeeInfoKind::Postpaid,
                                                            pelcor::PelcorFeeInfoKind::Combined};
    for (Form form : kForms) {
        for (int s = 0; s < 3; ++s) {
            SCOPED_TRACE(std::string(FormName(form)) + " " + std::string(Subscriber(s).number));
            pelcor::PelcorFeeInfoRequest fee;
            fee.SetUserNumber(std::string(Subscriber(s).number));
            auto summary = Ask<pelcor::PelcorFeeInfoResponse>(fee, form);
            ASSERT_NE(summary, nullptr);
            EXPECT_EQ(summary->Result(), PelcorResultCode::Success);
            EXPECT_EQ(summary->FeeKind(), kinds[static_cast<std::size_t>(s)]);
            for (const std::string& text : {summary->FeeText1(), summary->FeeText2(), summary->FeeText3()})
                EXPECT_TRUE(text.ends_with(texts::kYuan)) << text;
            // The time the figures stand at is the service clock's, cut to the minute, so it can
            // be compared exactly.
            EXPECT_EQ(summary->FeeText4(), "2012-05-08 10:00");

            pelcor::PelcorIntegralRequest points;
            points.SetUserNumber(std::string(Subscriber(s).number));
            auto integral = Ask<pelcor::PelcorIntegralResponse>(points, form);
            EXPECT_EQ(integral->Result(), PelcorResultCode::Success);
            // Compared as numbers because text order would mislead: 3260 points give 815 for the
            // year, yet "3260" sorts before "815".
            EXPECT_GT(std::stoi(integral->IntegralText1()), std::stoi(integral->IntegralText2()));

            pelcor::PelcorPackageInfoRequest package;
            package.SetUserNumber(std::string(Subscriber(s).number));
            auto info = Ask<pelcor::PelcorPackageInfoResponse>(package, form);
            EXPECT_EQ(info->Result(), PelcorResultCode::Success);
            EXPECT_EQ(info->PackageText1(), texts::kPackageCalls);
            EXPECT_EQ(info->PackageText2(), texts::kPackageMessages);
            EXPECT_EQ(info->PackageText3(), texts::kPackageData);
            // Equality has to pass, since the third subscriber has used 150 of 150 minutes.
            EXPECT_GE(info->PackageCount1(), info->PackageCount2()) << "total, then used";
            EXPECT_GE(info->PackageCount3(), info->PackageCount4());
            EXPECT_GE(info->PackageAmount1(), info->PackageAmount2());
        }
    }
    // The checks above hold for any plausible package, so fixed figures for one subscriber show
    // that each value lands in its own field.
    pelcor::PelcorPackageInfoRequest first;
    first.SetUserNumber(std::string(Subscriber(0).number));
    auto package = Ask<pelcor::PelcorPackageInfoResponse>(first, Form::Text);
    EXPECT_EQ(package->PackageCount1(), 300);
    EXPECT_EQ(package->PackageCount2(), 126);
    EXPECT_DOUBLE_EQ(package->PackageAmount2(), 213.45);

    // The number belongs to no subscriber, so the query is refused before any figure is worked
    // out.
    pelcor::PelcorFeeInfoRequest stranger;
    stranger.SetUserNumber("13900000000");
    EXPECT_EQ(Ask<pelcor::PelcorFeeInfoResponse>(stranger, Form::Text)->Result(),
              failures::kUnknownSubscriber);
}

}  // namespace
}  // namespace halvex::demo
