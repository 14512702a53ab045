#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/common/date_time.h"
#include "tools/demo-service/demo_subscribers.h"
#include "tools/demo-service/texts.h"

// The demo world's state: each subscriber's subscriptions and hall booking. Not thread-safe:
// the service holds one lock while it answers from the world.
namespace halvex::demo {

// A subscribed business; the SMS businesses also carry the values that cancel them.
struct Subscription {
    std::string code;
    std::string name;
    std::string category;
    std::string orderDate;   // yyyyMMdd
    std::string cancelDate;  // yyyyMMdd; empty while subscribed
    bool cancellable = true;

    // A subscription to the catalogue's business under `code` (a sub-area's variant of it, say).
    static Subscription Of(const texts::Business& business, std::string_view code, std::string_view orderDate,
                           bool cancellable = true);
    // Held on some day of the month (yyyyMM): its bill charges it.
    bool HeldIn(std::string_view period) const;
};

// A hall visit: a place in the queue of one hall and business type, taken at `bookedAt`. The
// people ahead are served one every kMinutesPerVisitor, so the visit comes with the clock.
struct Booking {
    std::string hallCode;
    std::string typeCode;
    std::string ticket;
    kavrin::DateTime bookedAt;
    int aheadAtBooking = 0;

    static constexpr int kMinutesPerVisitor = 4;
    int AheadAt(const kavrin::DateTime& now) const;
    // The visit has come (nobody ahead), or the hall has closed since.
    bool IsClosedAt(const kavrin::DateTime& now) const;
};

struct SubscriberState {
    const DemoSubscriber* facts = nullptr;
    int index = 0;
    std::vector<Subscription> businesses;
    std::vector<Subscription> smsBusinesses;
    // Cancelled subscriptions: the bills of the months they were held still charge them.
    std::vector<Subscription> cancelled;
    std::optional<Booking> booking;
};

class DemoWorld {
public:
    DemoWorld();

    // The subscriber of a number, or nullptr.
    SubscriberState* Find(std::string_view number);
    std::vector<SubscriberState>& Subscribers() { return subscribers_; }
    const std::vector<SubscriberState>& Subscribers() const { return subscribers_; }

    // The catalogue's business of a code (a sub-area's variant gives its base business).
    static const texts::Business* FindBusiness(std::string_view code);
    static bool IsSmsCategory(std::string_view category);
    // The monthly fee of a subscription in cents (its business's own, else its category's), and
    // its text.
    static int MonthlyCents(const Subscription& subscription);
    static std::string FeeText(const Subscription& subscription);
    static std::string_view CategoryTitle(std::string_view category);
    // The position of a hall in kHalls, or -1.
    static int HallIndex(std::string_view code);
    // The position of a business type, or -1.
    static int BusinessTypeIndex(std::string_view code);
    // A hall takes bookings when its code is longer than four characters.
    static bool TakesBookings(std::string_view hallCode) { return hallCode.size() > 4; }
    // Within the hall's opening days and hours.
    static bool IsOpenAt(int hallIndex, const kavrin::DateTime& now);
    // The people ahead when somebody books a hall for a business type now.
    static int QueueLength(int hallIndex, int typeIndex);

    // A fresh ticket of a hall's queue for a business type.
    std::string NextTicket(int hallIndex, int typeIndex);
    // The tickets of that queue issued so far.
    int TicketsIssued(int hallIndex, int typeIndex) const;
    void SetTicketsIssued(int hallIndex, int typeIndex, int count);

private:
    static std::size_t CounterIndex(int hallIndex, int typeIndex);

    std::vector<SubscriberState> subscribers_;
    std::vector<int> ticketCounters_;
};

}  // namespace halvex::demo
