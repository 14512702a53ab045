/*
 * Keeps the rules of the demo world: which businesses exist and what they cost, when halls are
 * open, how queues shrink, and what the subscribers hold at the start. Look-ups and prices are
 * computed from the constant text tables; what varies per world is the subscribers' state and the
 * ticket counters. Bookings and subscriptions rely on the same look-ups, so a code that is not in
 * the tables shows up as null or -1.
 */
#include "tools/demo-service/demo_world.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace halvex::demo {

namespace {

// The code must be in the business table, because the look-up's result is dereferenced unchecked.
Subscription Subscribed(std::string_view code, std::string_view orderDate, bool cancellable = true) {
    return Subscription::Of(*DemoWorld::FindBusiness(code), code, orderDate, cancellable);
}

}  // namespace

// Counts whole visits since the booking: with 7 ahead and 3 visits passed, 4 remain. The inner
// limit keeps a clock set before the booking from lengthening the queue.
int Booking::AheadAt(const kavrin::DateTime& now) const {
    const std::int64_t minutes = (now.Ticks() - bookedAt.Ticks()) / kavrin::DateTime::kTicksPerMinute;
    const std::int64_t served = minutes / kMinutesPerVisitor;
    return static_cast<int>(std::max<std::int64_t>(0, aheadAtBooking - std::max<std::int64_t>(0, served)));
}

// An unknown hall code gives index -1, which counts as not open, so such a booking is closed.
bool Booking::IsClosedAt(const kavrin::DateTime& now) const {
    return AheadAt(now) == 0 || now.Date() > bookedAt.Date() ||
           !DemoWorld::IsOpenAt(DemoWorld::HallIndex(hallCode), now);
}

// Keeps the code as given, including any variant part; the empty field is the cancel date, meaning
// still held.
Subscription Subscription::Of(const texts::Business& business, std::string_view code,
                              std::string_view orderDate, bool cancellable) {
    return {std::string(code),
            std::string(business.name),
            std::string(business.category),
            std::string(orderDate),
            {},
            cancellable};
}

// Dates are yyyymmdd text, so comparing strings compares days, and "31" serves as the end of
// shorter months too. For 201202, a cancellation on 20120201 still counts as held, one on 20120131
// does not.
bool Subscription::HeldIn(std::string_view period) const {
    const std::string monthStart = std::string(period) + "01";
    const std::string monthEnd = std::string(period) + "31";
    return orderDate <= monthEnd && (cancelDate.empty() || cancelDate >= monthStart);
}

DemoWorld::DemoWorld() : ticketCounters_(texts::kHalls.size() * texts::kBusinessTypes.size(), 0) {
    for (std::size_t i = 0; i < kDemoSubscribers.size(); ++i) {
        SubscriberState state;
        state.facts = &kDemoSubscribers[i];
        state.index = static_cast<int>(i);
        subscribers_.push_back(std::move(state));
    }
    // The first subscriber has a bit of everything, the second a little, the third nothing yet.
    subscribers_[0].businesses = {Subscribed("VA2001", "20111105"), Subscribed("DT3004", "20120110")};
    subscribers_[0].smsBusinesses = {Subscribed("NP5001", "20111201"), Subscribed("MU6001", "20120215"),
                                     Subscribed("QK7005", "20110920", false)};
    subscribers_[1].businesses = {Subscribed("VA2002", "20100612"), Subscribed("VA2003", "20110301")};
    subscribers_[1].smsBusinesses = {Subscribed("NP5002", "20120105")};
}

// The pointer leads into subscribers_ and holds as long as that vector is not resized.
SubscriberState* DemoWorld::Find(std::string_view number) {
    for (SubscriberState& state : subscribers_) {
        if (state.facts->number == number) return &state;
    }
    return nullptr;
}

const texts::Business* DemoWorld::FindBusiness(std::string_view code) {
    const std::size_t variant = code.find(texts::kVariantMark);
    if (variant != std::string_view::npos) code = code.substr(0, variant);
    for (const texts::Business& business : texts::kBusinesses) {
        if (business.code == code) return &business;
    }
    return nullptr;
}

bool DemoWorld::IsSmsCategory(std::string_view category) {
    return std::find(texts::kSmsCategories.begin(), texts::kSmsCategories.end(), category) !=
           texts::kSmsCategories.end();
}

int DemoWorld::MonthlyCents(const Subscription& subscription) {
    // A sub-area's variant costs what its business does.
    const texts::Business* business = FindBusiness(subscription.code);
    const std::string_view code = business != nullptr ? business->code : subscription.code;
    for (const texts::OwnFee& fee : texts::kOwnFees) {
        if (fee.code == code) return fee.yuanPerMonth * 100;
    }
    for (const texts::CategoryFee& fee : texts::kCategoryFees) {
        if (fee.category == subscription.category) return fee.yuanPerMonth * 100;
    }
    return 0;
}

// The pending category is checked first, as a fee of 0 would otherwise make it read as free.
std::string DemoWorld::FeeText(const Subscription& subscription) {
    if (subscription.category == texts::kPendingCategory) return std::string(texts::kByPlan);
    const int cents = MonthlyCents(subscription);
    if (cents == 0) return std::string(texts::kFree);
    return std::to_string(cents / 100) + std::string(texts::kPerMonth);
}

std::string_view DemoWorld::CategoryTitle(std::string_view category) {
    for (const texts::CategoryFee& fee : texts::kCategoryFees) {
        if (fee.category == category) return fee.title;
    }
    return {};
}

int DemoWorld::HallIndex(std::string_view code) {
    for (std::size_t i = 0; i < texts::kHalls.size(); ++i) {
        if (texts::kHalls[i].code == code) return static_cast<int>(i);
    }
    return -1;
}

bool DemoWorld::IsOpenAt(int hallIndex, const kavrin::DateTime& now) {
    if (hallIndex < 0) return false;
    const texts::OpeningHours& hours = texts::kHalls[static_cast<std::size_t>(hallIndex)].hours;
    // Sunday becomes 7, so that a range such as 1 to 7 runs from Monday to Sunday.
    const int day = now.DayOfWeek() == 0 ? 7 : now.DayOfWeek();
    // 9:05 becomes 905; the opening minute counts as open, the closing minute does not.
    const int time = now.Hour() * 100 + now.Minute();
    return day >= hours.firstDay && day <= hours.lastDay && time >= hours.opens && time < hours.closes;
}

int DemoWorld::BusinessTypeIndex(std::string_view code) {
    for (std::size_t i = 0; i < texts::kBusinessTypes.size(); ++i) {
        if (texts::kBusinessTypes[i].code == code) return static_cast<int>(i);
    }
    return -1;
}

// Fixed per hall and type, from 2 to 12: hall 2 with type 1 gives 2 + 13 % 11 = 4.
int DemoWorld::QueueLength(int hallIndex, int typeIndex) {
    return 2 + (hallIndex * 5 + typeIndex * 3) % 11;
}

// One row of types per hall. Both indices must be valid, so a -1 from the look-ups has to be
// turned away first.
std::size_t DemoWorld::CounterIndex(int hallIndex, int typeIndex) {
    return static_cast<std::size_t>(hallIndex) * texts::kBusinessTypes.size() +
           static_cast<std::size_t>(typeIndex);
}

int DemoWorld::TicketsIssued(int hallIndex, int typeIndex) const {
    return ticketCounters_[CounterIndex(hallIndex, typeIndex)];
}

void DemoWorld::SetTicketsIssued(int hallIndex, int typeIndex, int count) {
    ticketCounters_[CounterIndex(hallIndex, typeIndex)] = count;
}

// The first ticket for hall 0 and type 1 is B026: 20, plus a queue of 5, plus counter 1.
std::string DemoWorld::NextTicket(int hallIndex, int typeIndex) {
    const int counter = ++ticketCounters_[CounterIndex(hallIndex, typeIndex)];
    char ticket[16];
    std::snprintf(ticket, sizeof ticket, "%c%03d", 'A' + typeIndex,
                  20 + QueueLength(hallIndex, typeIndex) + counter);
    return ticket;
}

}  // namespace halvex::demo
