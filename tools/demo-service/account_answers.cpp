// The account queries: bill detail (13), fee summary (16), points (17), package (19) and fee
// usage (20). Bills exist for the six months before the clock's month; their amounts are fixed
// per subscriber and month, and the fee usage series is made of the same bills. A month's bill
// charges the services held in that month, cancelled ones too, so what is ordered or cancelled
// today leaves the past bills as they were.
#include <algorithm>
#include <array>
#include <cstdio>
#include <tuple>

#include "protocol/pelcor_list_responses.h"
#include "protocol/pelcor_requests.h"
#include "protocol/pelcor_responses.h"
#include "tools/demo-service/answers.h"

namespace halvex::demo {

namespace pelcor = kavrin::pova::pelcor;

namespace {

constexpr int kBillMonths = 6;

struct Line {
    int kind;  // 1 a bill's line, 2 a part of the line above
    std::string code;
    std::string_view group;
    std::string name;
    std::int64_t cents;
};

struct Bill {
    std::string period;  // yyyyMM
    std::vector<Line> lines;
    std::int64_t total = 0;
};

// Month `back` months before the clock's month, as yyyyMM.
std::string PeriodBefore(const kavrin::DateTime& now, int back) {
    const kavrin::DateTime month = now.AddMonths(-back);
    char period[8];
    std::snprintf(period, sizeof period, "%04d%02d", month.Year(), month.Month());
    return period;
}

Bill MakeBill(const SubscriberState& subscriber, const std::string& period) {
    constexpr std::array<std::int64_t, 3> kBaseCents = {5800, 8800, 3800};
    const int s = subscriber.index;
    const int n = std::stoi(period.substr(0, 4)) * 12 + std::stoi(period.substr(4, 2));
    const std::int64_t local = 1200 + (n * 37 + s * 11) % 40 * 50;
    const std::int64_t distance = 300 + (n * 23 + s * 7) % 20 * 40;
    const std::int64_t messages = 500 + (n * 13 + s * 5) % 15 * 30;
    const std::int64_t data = (n * 17 + s * 3) % 12 * 100;

    Bill bill{period, {}, 0};
    bill.lines.push_back({1, "01", texts::kBillGroupFixed, std::string(texts::kBillBase), kBaseCents[s % 3]});
    bill.lines.push_back({1, "02", texts::kBillGroupUsage, std::string(texts::kBillCalls), local + distance});
    bill.lines.push_back({2, "0201", texts::kBillGroupUsage, std::string(texts::kBillLocalCalls), local});
    bill.lines.push_back(
        {2, "0202", texts::kBillGroupUsage, std::string(texts::kBillLongDistance), distance});
    bill.lines.push_back({1, "03", texts::kBillGroupUsage, std::string(texts::kBillMessages), messages});
    bill.lines.push_back({1, "04", texts::kBillGroupUsage, std::string(texts::kBillData), data});

    // The services held in the month, each with its monthly fee, in the order they were ordered.
    std::vector<const Subscription*> held;
    for (const auto* list : {&subscriber.businesses, &subscriber.smsBusinesses, &subscriber.cancelled}) {
        for (const Subscription& subscription : *list) {
            if (subscription.HeldIn(period) && DemoWorld::MonthlyCents(subscription) > 0)
                held.push_back(&subscription);
        }
    }
    std::sort(held.begin(), held.end(), [](const Subscription* a, const Subscription* b) {
        return std::tie(a->orderDate, a->code) < std::tie(b->orderDate, b->code);
    });
    std::vector<Line> services;
    std::int64_t servicesTotal = 0;
    for (const Subscription* subscription : held) {
        const int cents = DemoWorld::MonthlyCents(*subscription);
        char code[8];
        std::snprintf(code, sizeof code, "05%02d", static_cast<int>(services.size() + 1));
        services.push_back({2, code, texts::kBillGroupServices, subscription->name, cents});
        servicesTotal += cents;
    }
    if (servicesTotal > 0) {
        bill.lines.push_back(
            {1, "05", texts::kBillGroupServices, std::string(texts::kBillServices), servicesTotal});
        bill.lines.insert(bill.lines.end(), services.begin(), services.end());
    }
    for (const Line& line : bill.lines) {
        if (line.kind == 1) bill.total += line.cents;
    }
    return bill;
}

// Bills of the six months before the clock's month, oldest first.
std::vector<Bill> RecentBills(const SubscriberState& subscriber, const kavrin::DateTime& now) {
    std::vector<Bill> bills;
    for (int back = kBillMonths; back >= 1; --back)
        bills.push_back(MakeBill(subscriber, PeriodBefore(now, back)));
    return bills;
}

double Amount(std::int64_t cents) {
    return static_cast<double>(cents) / 100.0;
}

}  // namespace

Reply AnswerBillDetail(const Request& request, AnswerContext& context) {
    const auto& query = As<pelcor::PelcorBillDetailRequest>(request);
    const SubscriberState* subscriber = context.world.Find(query.UserNumber());
    if (subscriber == nullptr) return UnknownSubscriber(request.CommandName());
    for (const Bill& bill : RecentBills(*subscriber, context.now)) {
        if (bill.period != query.BillPeriod()) continue;
        auto reply = std::make_unique<pelcor::PelcorBillDetailResponse>();
        reply->SetResult(pelcor::PelcorResultCode::Success);
        for (const Line& line : bill.lines) {
            pelcor::PelcorBillDetailItem item;
            item.SetKind(line.kind);
            item.SetItemText1(line.code);
            item.SetItemText2(std::string(line.group));
            item.SetItemText3(line.name);
            item.SetAmount(Amount(line.cents));
            reply->AddItem(std::move(item));  // the total follows the kind-1 lines
        }
        return reply;
    }
    return FailureReply(request.CommandName(), failures::kNotFound, texts::kBillNotFound);
}

Reply AnswerFeeUsage(const Request& request, AnswerContext& context) {
    const auto& query = As<pelcor::PelcorFeeUseListRequest>(request);
    const SubscriberState* subscriber = context.world.Find(query.UserNumber());
    if (subscriber == nullptr) return UnknownSubscriber(request.CommandName());
    auto reply = std::make_unique<pelcor::PelcorFeeUseListResponse>();
    reply->SetResult(pelcor::PelcorResultCode::Success);
    reply->SetReplyNote(std::string(texts::kFeeUseNote));
    for (const Bill& bill : RecentBills(*subscriber, context.now)) {
        pelcor::PelcorFeeUseItem item;
        item.SetPeriod(bill.period);
        item.SetAmount(Amount(bill.total));
        reply->AddItem(std::move(item));
    }
    return reply;
}

// Balance, this month's use so far (the month's bill pro rata to the day), credit, and the time
// the figures stand at.
Reply AnswerFeeInfo(const Request& request, AnswerContext& context) {
    const auto& query = As<pelcor::PelcorFeeInfoRequest>(request);
    const SubscriberState* subscriber = context.world.Find(query.UserNumber());
    if (subscriber == nullptr) return UnknownSubscriber(request.CommandName());
    const Bill month = MakeBill(*subscriber, PeriodBefore(context.now, 0));
    const int days = kavrin::DateTime::DaysInMonth(context.now.Year(), context.now.Month());
    auto reply = std::make_unique<pelcor::PelcorFeeInfoResponse>();
    reply->SetResult(pelcor::PelcorResultCode::Success);
    reply->SetFeeKind(subscriber->facts->feeKind);
    reply->SetFeeText1(MoneyText(8650 - subscriber->index * 3120));
    reply->SetFeeText2(MoneyText(month.total * context.now.Day() / days));
    reply->SetFeeText3(
        MoneyText(subscriber->facts->feeKind == pelcor::PelcorFeeInfoKind::Prepaid ? 0 : 20000));
    reply->SetFeeText4(context.now.ToString("yyyy-MM-dd HH:mm"));
    return reply;
}

// Points in all, earned this year, and to expire at the year's end.
Reply AnswerPoints(const Request& request, AnswerContext& context) {
    const auto& query = As<pelcor::PelcorIntegralRequest>(request);
    const SubscriberState* subscriber = context.world.Find(query.UserNumber());
    if (subscriber == nullptr) return UnknownSubscriber(request.CommandName());
    constexpr std::array<int, 3> kPoints = {3260, 12880, 150};
    const int points = kPoints[static_cast<std::size_t>(subscriber->index) % kPoints.size()];
    auto reply = std::make_unique<pelcor::PelcorIntegralResponse>();
    reply->SetResult(pelcor::PelcorResultCode::Success);
    reply->SetIntegralText1(std::to_string(points));
    reply->SetIntegralText2(std::to_string(points / 4));
    reply->SetIntegralText3(std::to_string(points / 10));
    return reply;
}

// Call minutes and messages (total, used) and data in MB (total, used). The third subscriber
// has used up the minutes and not touched the data.
Reply AnswerPackageInfo(const Request& request, AnswerContext& context) {
    struct Package {
        int minutes, minutesUsed, messages, messagesUsed;
        double megabytes, megabytesUsed;
    };
    constexpr std::array<Package, 3> kPackages = {{
        {300, 126, 100, 37, 500.0, 213.45},
        {600, 412, 200, 88, 1024.0, 860.5},
        {150, 150, 50, 12, 100.0, 0.0},
    }};
    const auto& query = As<pelcor::PelcorPackageInfoRequest>(request);
    const SubscriberState* subscriber = context.world.Find(query.UserNumber());
    if (subscriber == nullptr) return UnknownSubscriber(request.CommandName());
    const Package& package = kPackages[static_cast<std::size_t>(subscriber->index) % kPackages.size()];
    auto reply = std::make_unique<pelcor::PelcorPackageInfoResponse>();
    reply->SetResult(pelcor::PelcorResultCode::Success);
    reply->SetPackageText1(std::string(texts::kPackageCalls));
    reply->SetPackageCount1(package.minutes);
    reply->SetPackageCount2(package.minutesUsed);
    reply->SetPackageText2(std::string(texts::kPackageMessages));
    reply->SetPackageCount3(package.messages);
    reply->SetPackageCount4(package.messagesUsed);
    reply->SetPackageText3(std::string(texts::kPackageData));
    reply->SetPackageAmount1(package.megabytes);
    reply->SetPackageAmount2(package.megabytesUsed);
    return reply;
}

}  // namespace halvex::demo
