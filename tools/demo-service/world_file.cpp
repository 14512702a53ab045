/*
 * Keeps the changeable part of the demo world in one XML file with three tables: subscriptions,
 * bookings and ticket counters. Save writes the tables from a world; Load begins with a new world,
 * empties its subscriptions and bookings and fills them again from the rows. Rows hold codes, not
 * descriptions, so whatever else a subscription needs is looked up in the current catalogue while
 * loading. Both directions share the table, column and list names below, which therefore make up
 * the file format.
 */
#include "tools/demo-service/world_file.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

#include "foundation/net/net_xml_message.h"
#include "tools/demo-service/texts.h"

namespace halvex::demo {

namespace {

using kavrin::net::NetTable;
using kavrin::net::NetXmlMessage;

constexpr std::string_view kWorldFileName = "world.xml";

// Changing one of these names leaves worlds saved earlier under the old name, which Load then no
// longer looks for.
constexpr std::string_view kSubscriptions = "subscriptions";
constexpr std::string_view kBookings = "bookings";
constexpr std::string_view kTickets = "tickets";
constexpr std::string_view kNumber = "number";
constexpr std::string_view kList = "list";
constexpr std::string_view kCode = "code";
constexpr std::string_view kOrderDate = "orderDate";
constexpr std::string_view kCancelDate = "cancelDate";
constexpr std::string_view kCancellable = "cancellable";
constexpr std::string_view kHall = "hall";
constexpr std::string_view kType = "type";
constexpr std::string_view kTicket = "ticket";
constexpr std::string_view kBookedAt = "bookedAt";
constexpr std::string_view kAhead = "ahead";
constexpr std::string_view kIssued = "issued";

// A subscriber's lists of subscriptions, under the names the file gives them.
constexpr std::array<std::string_view, 3> kListNames = {"business", "sms", "cancelled"};
// The order here must match kListNames, since Save and ReadSubscriptions pair the two by index:
// "sms" is at index 1 and so stands for smsBusinesses. Being a template, it gives pointers to
// const lists for a const subscriber, as Save needs.
template <class State>
auto ListsOf(State& subscriber) {
    return std::array{&subscriber.businesses, &subscriber.smsBusinesses, &subscriber.cancelled};
}

// The order of the columns is also the order in which Save lays out the cells of each row.
template <std::size_t N>
NetTable& NewTable(NetXmlMessage& file, std::string_view name,
                   const std::array<std::string_view, N>& columns) {
    NetTable& table = file.AddTable(name);
    for (std::string_view column : columns) table.AddColumn(column);
    return table;
}

// Rows are numbered from 1. They are appended in file order, so each list comes back in the order
// in which Save wrote it.
void ReadSubscriptions(const NetTable& table, DemoWorld& world) {
    for (int row = 1; row <= table.RowCount(); ++row) {
        SubscriberState* subscriber = world.Find(table.GetValue(row, kNumber));
        const std::string_view code = table.GetValue(row, kCode);
        const texts::Business* business = DemoWorld::FindBusiness(code);
        const auto list = std::find(kListNames.begin(), kListNames.end(), table.GetValue(row, kList));
        if (subscriber == nullptr || business == nullptr || list == kListNames.end()) continue;
        // The world holds only what the service takes online, as it begins and as orders add to
        // it: anything else was ordered from another catalogue (a query, before queries were no
        // longer taken online) and is held no more.
        if (!business->online) continue;
        Subscription subscription = Subscription::Of(*business, code, table.GetValue(row, kOrderDate),
                                                     table.GetValue(row, kCancellable) == "1");
        subscription.cancelDate = table.GetValue(row, kCancelDate);
        // The position of the name picks the list: "cancelled" is at index 2 and goes to the third
        // one.
        ListsOf(*subscriber)[static_cast<std::size_t>(list - kListNames.begin())]->push_back(
            std::move(subscription));
    }
}

// A subscriber holds at most one booking, so a later row for the same number replaces an earlier
// one.
void ReadBookings(const NetTable& table, DemoWorld& world) {
    for (int row = 1; row <= table.RowCount(); ++row) {
        SubscriberState* subscriber = world.Find(table.GetValue(row, kNumber));
        const std::string hall(table.GetValue(row, kHall));
        if (subscriber == nullptr || DemoWorld::HallIndex(hall) < 0) continue;
        subscriber->booking =
            Booking{hall, std::string(table.GetValue(row, kType)), std::string(table.GetValue(row, kTicket)),
                    kavrin::DateTime::Parse(table.GetValue(row, kBookedAt)), table.GetIntValue(row, kAhead)};
    }
}

// A hall and type without a row keep the counter a new world starts with.
void ReadTickets(const NetTable& table, DemoWorld& world) {
    for (int row = 1; row <= table.RowCount(); ++row) {
        const int hall = DemoWorld::HallIndex(table.GetValue(row, kHall));
        const int type = DemoWorld::BusinessTypeIndex(table.GetValue(row, kType));
        if (hall >= 0 && type >= 0) world.SetTicketsIssued(hall, type, table.GetIntValue(row, kIssued));
    }
}

}  // namespace

std::filesystem::path WorldFile::PathIn(const std::filesystem::path& folder) {
    return folder / kWorldFileName;
}

DemoWorld WorldFile::Load() const {
    DemoWorld world;
    const std::filesystem::path path = PathIn(folder_);
    // No file is the normal first start, not an error; the folder is not created here either.
    if (!std::filesystem::exists(path)) return world;
    try {
        NetXmlMessage file;
        file.FromFile(path.string());
        // A new world comes with its starting subscriptions. They are cleared first because the
        // file holds the complete lists: otherwise kept subscriptions would appear twice and
        // cancelled ones would come back.
        for (SubscriberState& subscriber : world.Subscribers()) {
            for (auto* list : ListsOf(subscriber)) list->clear();
            subscriber.booking.reset();
        }
        ReadSubscriptions(file.GetTable(kSubscriptions), world);
        ReadBookings(file.GetTable(kBookings), world);
        ReadTickets(file.GetTable(kTickets), world);
    } catch (const std::exception& error) {
        // Whatever goes wrong in reading, be it the XML, a table or a value, ends up as one
        // exception type that names the file. The half-filled world is local and is dropped with
        // it.
        throw std::runtime_error(std::string(texts::kWorldFileUnreadable) + path.string() + ": " +
                                 error.what());
    }
    return world;
}

// Writes the whole world each time, not only what changed, so the new file needs nothing from the
// one before it.
void WorldFile::Save(const DemoWorld& world) const {
    NetXmlMessage file;
    NetTable& subscriptions = NewTable(
        file, kSubscriptions, std::array{kNumber, kList, kCode, kOrderDate, kCancelDate, kCancellable});
    NetTable& bookings =
        NewTable(file, kBookings, std::array{kNumber, kHall, kType, kTicket, kBookedAt, kAhead});
    NetTable& tickets = NewTable(file, kTickets, std::array{kHall, kType, kIssued});
    for (const SubscriberState& subscriber : world.Subscribers()) {
        const auto lists = ListsOf(subscriber);
        for (std::size_t l = 0; l < lists.size(); ++l) {
            for (const Subscription& subscription : *lists[l]) {
                // The cells follow the column order given to NewTable above. The list name is what
                // tells Load where the row belongs, as all three lists share this table.
                const std::array<std::string_view, 6> cells = {
                    subscriber.facts->number, kListNames[l],           subscription.code,
                    subscription.orderDate,   subscription.cancelDate, subscription.cancellable ? "1" : "0"};
                subscriptions.AppendRow(cells);
            }
        }
        if (const auto& booking = subscriber.booking) {
            // The cells are only views, so the converted texts need variables that live until
            // AppendRow has run.
            const std::string bookedAt = booking->bookedAt.ToString();
            const std::string ahead = std::to_string(booking->aheadAtBooking);
            const std::array<std::string_view, 6> cells = {
                subscriber.facts->number, booking->hallCode, booking->typeCode,
                booking->ticket,          bookedAt,          ahead};
            bookings.AppendRow(cells);
        }
    }
    for (std::size_t hall = 0; hall < texts::kHalls.size(); ++hall) {
        for (std::size_t type = 0; type < texts::kBusinessTypes.size(); ++type) {
            const int issued = world.TicketsIssued(static_cast<int>(hall), static_cast<int>(type));
            // Counters at zero get no row, which keeps the table to the halls and types that have
            // issued tickets.
            if (issued == 0) continue;
            const std::string count = std::to_string(issued);
            const std::array<std::string_view, 3> cells = {texts::kHalls[hall].code,
                                                           texts::kBusinessTypes[type].code, count};
            tickets.AppendRow(cells);
        }
    }
    // The folder first comes into being with the first change that is saved. When it cannot be
    // created this throws, and the caller learns that the change was not kept.
    std::filesystem::create_directories(folder_);
    file.SaveToFile(PathIn(folder_).string());
}

}  // namespace halvex::demo
