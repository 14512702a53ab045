// What subscribers change in the demo world outlives a restart of the service, through its data
// folder; without the folder the world starts afresh.
#include "tools/demo-service/world_file.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>

#include "foundation/net/net_xml_message.h"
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
using testing::Subscriber;

// Drives the service through its requests, as a subscriber's client would, and looks at the file
// itself only where a test is about the file. Each helper sends one request for the subscriber
// with the given index and returns the reply or the values the tests compare. A test makes its
// changes, calls Restart, and asks again: what the new service answers can then only come from the
// data folder.
class WorldFileTest : public DemoServiceTest {
protected:
    // Codes are returned in reply order, so comparing them checks the order of the list as well as
    // its content.
    std::vector<std::string> Businesses(int subscriber) {
        pelcor::PelcorMyBusinessListRequest request;
        request.SetUserNumber(std::string(Subscriber(subscriber).number));
        auto reply = Ask<pelcor::PelcorMyBusinessListResponse>(request, Form::Text);
        std::vector<std::string> codes;
        for (int i = 0; i < reply->ItemCount(); ++i) codes.push_back(reply->GetItem(i)->BusinessCode());
        return codes;
    }
    std::vector<std::string> SmsBusinesses(int subscriber) {
        pelcor::PelcorMySmsBusinessListRequest request;
        request.SetUserNumber(std::string(Subscriber(subscriber).number));
        auto reply = Ask<pelcor::PelcorMySmsBusinessListResponse>(request, Form::Text);
        std::vector<std::string> codes;
        for (int i = 0; i < reply->ItemCount(); ++i) codes.push_back(reply->GetItem(i)->BusinessCode());
        return codes;
    }
    std::unique_ptr<pelcor::PelcorBusinessAcceptResponse> Order(int subscriber, const std::string& code) {
        pelcor::PelcorBusinessAcceptRequest request;
        request.SetUserNumber(std::string(Subscriber(subscriber).number));
        request.SetBusinessCode(code);
        return Ask<pelcor::PelcorBusinessAcceptResponse>(request, Form::Text);
    }
    // A news service, with the values the SMS list gives for it.
    std::unique_ptr<pelcor::PelcorSmsBusinessUnsubscribeResponse> CancelNews(int subscriber,
                                                                             const std::string& code) {
        pelcor::PelcorSmsBusinessUnsubscribeRequest request;
        request.SetUserNumber(std::string(Subscriber(subscriber).number));
        request.SetBusinessCode(code);
        request.SetSmsValueA("paper");
        request.SetSmsValueB(code);
        return Ask<pelcor::PelcorSmsBusinessUnsubscribeResponse>(request, Form::Text);
    }
    // The business type is fixed because tickets are counted per hall and type: two bookings in
    // the same hall then draw on the same counter.
    std::unique_ptr<pelcor::PelcorHallAppointmentResponse> Book(int subscriber, const std::string& hall) {
        pelcor::PelcorHallAppointmentRequest request;
        request.SetUserNumber(std::string(Subscriber(subscriber).number));
        request.SetHallId(hall);
        request.SetBusinessType("2");
        return Ask<pelcor::PelcorHallAppointmentResponse>(request, Form::Text);
    }
    std::unique_ptr<pelcor::PelcorHallQueueResponse> Queue(int subscriber, const std::string& hall) {
        pelcor::PelcorHallQueueRequest request;
        request.SetUserNumber(std::string(Subscriber(subscriber).number));
        request.SetHallId(hall);
        return Ask<pelcor::PelcorHallQueueResponse>(request, Form::Text);
    }
    std::vector<double> Chart(int subscriber) {
        pelcor::PelcorFeeUseListRequest request;
        request.SetUserNumber(std::string(Subscriber(subscriber).number));
        auto reply = Ask<pelcor::PelcorFeeUseListResponse>(request, Form::Text);
        std::vector<double> amounts;
        for (int i = 0; i < reply->ItemCount(); ++i) amounts.push_back(reply->GetItem(i)->Amount());
        return amounts;
    }
    // The iterator throws when the folder does not exist, so this is for use after a change has
    // been saved. The order of the names is unspecified, which does not matter while one file is
    // expected.
    std::vector<std::string> FilesInDataFolder() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(DataFolder()))
            names.push_back(entry.path().filename().string());
        return names;
    }

    // What the subscriber with index 0 holds in a fresh world, in list order. Tests compare
    // against these to show that nothing was changed or that everything was forgotten.
    const std::vector<std::string> kFirstsBusinesses = {"VA2001", "DT3004"};
    const std::vector<std::string> kFirstsSmsBusinesses = {"NP5001", "MU6001", "QK7005"};
};

// Makes one change of each kind before the restart: an order for each of the two lists, a
// cancellation and a booking. Each is then looked for in the answers of the restarted service.
TEST_F(WorldFileTest, OrdersCancellationsAndBookingsOutliveARestart) {
    // Taken before any change, to be compared with the chart after the cancellation and the
    // restart.
    const std::vector<double> chart = Chart(0);
    ASSERT_EQ(Order(0, "VA2005")->AcceptState(), pelcor::PelcorAcceptState::Granted);
    ASSERT_EQ(Order(0, "NP5003")->AcceptState(), pelcor::PelcorAcceptState::Granted);
    ASSERT_TRUE(CancelNews(0, "NP5001")->Succeeded());
    auto booked = Book(0, "H2001");
    ASSERT_EQ(booked->AppointmentCode(), pelcor::PelcorAppointmentCode::Success);
    // Three kinds of change have been saved several times by now, and still the world file must be
    // alone in the folder.
    EXPECT_EQ(FilesInDataFolder(),
              std::vector<std::string>{WorldFile::PathIn(DataFolder()).filename().string()})
        << "replaced in place, nothing left beside it";

    Restart();
    EXPECT_EQ(Businesses(0), (std::vector<std::string>{"VA2001", "DT3004", "VA2005"}));
    // The start is NP5001, MU6001, QK7005; cancelling takes out the first and the order adds
    // NP5003 at the end. The saved rows have to preserve that order.
    EXPECT_EQ(SmsBusinesses(0), (std::vector<std::string>{"MU6001", "QK7005", "NP5003"}));
    EXPECT_EQ(Chart(0), chart) << "the cancelled service stays in its months' bills";
    // The two SMS values sent here are not columns of the file, so this works only if loading
    // restores them from the catalogue by the code.
    EXPECT_TRUE(CancelNews(0, "NP5003")->Succeeded()) << "kept with the values that cancel it";
    auto queue = Queue(0, "H2001");
    ASSERT_EQ(queue->Result(), PelcorResultCode::Success);
    EXPECT_EQ(queue->QueueText3(), booked->QueueText3());
    EXPECT_EQ(queue->QueueText4(), booked->QueueText4());
    EXPECT_EQ(queue->QueueState(), pelcor::PelcorHallQueueState::Waiting);
    // The booking in H2001 still counts after the restart, so a second one is refused even though
    // it is for another hall.
    EXPECT_EQ(Book(0, "H2003")->AppointmentCode(), pelcor::PelcorAppointmentCode::AlreadyBooked);
    // Another subscriber books the same hall and type. If the ticket counter had started again
    // with the service, this booking would get the same text as the first.
    auto next = Book(1, "H2001");
    ASSERT_EQ(next->AppointmentCode(), pelcor::PelcorAppointmentCode::Success);
    EXPECT_NE(next->QueueText3(), booked->QueueText3()) << "the hall's tickets go on";

    EXPECT_EQ(Businesses(1), (std::vector<std::string>{"VA2002", "VA2003"})) << "the others keep theirs";
}

// Makes the same kinds of change, but deletes the folder between the two runs, so the second
// service has nothing to load.
TEST_F(WorldFileTest, RemovingTheDataFolderGivesAFreshWorld) {
    ASSERT_EQ(Order(0, "VA2005")->AcceptState(), pelcor::PelcorAcceptState::Granted);
    ASSERT_TRUE(CancelNews(0, "NP5001")->Succeeded());
    ASSERT_EQ(Book(0, "H2001")->AppointmentCode(), pelcor::PelcorAppointmentCode::Success);
    // The running service is ended before its folder is removed, so that the removal falls between
    // two runs.
    service_.reset();
    std::filesystem::remove_all(DataFolder());

    Restart();
    EXPECT_EQ(Businesses(0), kFirstsBusinesses);
    EXPECT_EQ(SmsBusinesses(0), kFirstsSmsBusinesses);
    EXPECT_EQ(Queue(0, "H2001")->Result(), failures::kNotFound);
    // Loading and answering questions must not create the folder; only saving a change does.
    EXPECT_FALSE(std::filesystem::exists(DataFolder())) << "nothing changed, nothing written";
}

// Starting with a new world instead would let the next change overwrite the damaged file, so a
// start on it must fail and leave the file as it was.
TEST_F(WorldFileTest, AWorldFileThatCannotBeReadStopsTheServiceFromStarting) {
    // The order is there to have a world file written that can then be damaged.
    ASSERT_EQ(Order(0, "VA2005")->AcceptState(), pelcor::PelcorAcceptState::Granted);
    service_.reset();
    const auto path = WorldFile::PathIn(DataFolder());
    // The beginning of a real world file, broken off before its closing tags.
    const std::string cutShort = testing::ReadFile(path).substr(0, 200);
    // A message without tables, saved and read back to get its text. It is well-formed XML, so
    // here the failure has to come from looking for the tables, not from parsing.
    kavrin::net::NetXmlMessage().SaveToFile(path.string());
    const std::string anotherFile = testing::ReadFile(path);
    for (const std::string& broken : {std::string("<message><tables"), cutShort, anotherFile}) {
        testing::WriteFile(path, broken);
        try {
            Restart();
            // Reached only when Restart did not throw. The failure is recorded without leaving the
            // loop, so the remaining texts are still tried.
            ADD_FAILURE() << "started on " << broken;
        } catch (const std::runtime_error& error) {
            // The message has to contain the full path, which Load puts in front of the underlying
            // error.
            EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos) << error.what();
        }
        EXPECT_EQ(testing::ReadFile(path), broken) << "left for the user to look at";
    }
}

// A world kept by an earlier service, which took the queries and the exchange of points online
// too: what it held of them is held no more, and the rest stays.
TEST_F(WorldFileTest, AQueryAnEarlierServiceTookIsHeldNoMore) {
    // This order creates the file and also gives it one row that must survive beside those added
    // below.
    ASSERT_EQ(Order(2, "VA2005")->AcceptState(), pelcor::PelcorAcceptState::Granted);
    service_.reset();
    const auto path = WorldFile::PathIn(DataFolder());
    kavrin::net::NetXmlMessage file;
    file.FromFile(path.string());
    const std::string number(Subscriber(2).number);
    for (const auto& [list, code] :
         {std::pair{"business", "QK7004"}, std::pair{"sms", "QK7001"}, std::pair{"business", "QK7002"}}) {
        // The cells stand in the column order Save uses: number, list, code, order date, cancel
        // date, cancellable. Codes and list names are valid, so only the check for online
        // businesses can drop these rows.
        const std::array<std::string_view, 6> cells = {number, list, code, "20120501", "", "1"};
        file.GetTable("subscriptions").AppendRow(cells);
    }
    file.SaveToFile(path.string());

    Restart();
    EXPECT_EQ(Businesses(2), std::vector<std::string>{"VA2005"});
    // The added sms row was this subscriber's only one, so the list ends up empty.
    EXPECT_EQ(SmsBusinesses(2), std::vector<std::string>{});
    EXPECT_EQ(Businesses(0), kFirstsBusinesses) << "the others keep theirs";
}

// A data folder that cannot be written (here a file stands in its place).
TEST_F(WorldFileTest, AChangeThatCannotBeKeptIsNotMade) {
    // With a plain file where the folder should be, loading finds no world file and starts afresh,
    // but saving cannot create the folder.
    testing::WriteFile(folder_.Path() / "blocked", "");
    DemoServiceOptions options = Options();
    options.dataFolder = folder_.Path() / "blocked";
    Restart(options);
    auto order = Order(0, "VA2005");
    EXPECT_EQ(order->Result(), failures::kNotKept);
    EXPECT_FALSE(order->MessageText().empty());
    EXPECT_EQ(CancelNews(0, "NP5001")->Result(), failures::kNotKept);
    EXPECT_EQ(Book(0, "H2001")->Result(), failures::kNotKept);
    // A refusal alone is not enough: the running world must also be as before, or the service
    // would show changes that a restart loses.
    EXPECT_EQ(Businesses(0), kFirstsBusinesses);
    EXPECT_EQ(SmsBusinesses(0), kFirstsSmsBusinesses);
    EXPECT_EQ(Queue(0, "H2001")->Result(), failures::kNotFound);
}

}  // namespace
}  // namespace halvex::demo
