/*
 * Checks how hall visits are booked, refused and followed until they close. Book and Queue each
 * send one request through the fixture's Ask, and the tests move the fixture's clock between the
 * calls, because a visit comes or closes with the time. Bookings last for the whole of a test,
 * loops over the forms included, so a test that expects a new booking must use a subscriber
 * without an open one.
 */
#include <gtest/gtest.h>

#include "foundation/common/kavrin_format.h"
#include "protocol/pelcor_requests.h"
#include "protocol/pelcor_responses.h"
#include "tools/demo-service/answers.h"
#include "tools/demo-service/demo_service_test_support.h"

namespace halvex::demo {
namespace {

namespace pelcor = kavrin::pova::pelcor;
using pelcor::PelcorAppointmentCode;
using pelcor::PelcorHallQueueState;
using pelcor::PelcorResultCode;
using testing::DemoServiceTest;
using testing::Form;
using testing::FormName;
using testing::kForms;
using testing::Subscriber;

class HallAnswersTest : public DemoServiceTest {
protected:
    // Books as the subscriber at this index. Hall and type are sent as given, so a test can also
    // pass codes that the service must refuse.
    std::unique_ptr<pelcor::PelcorHallAppointmentResponse> Book(int subscriber, const std::string& hall,
                                                                const std::string& type, Form form) {
        pelcor::PelcorHallAppointmentRequest request;
        request.SetUserNumber(std::string(Subscriber(subscriber).number));
        request.SetHallId(hall);
        request.SetBusinessType(type);
        return Ask<pelcor::PelcorHallAppointmentResponse>(request, form);
    }
    // Asks about one hall. The service compares it with the hall of the subscriber's booking, so
    // naming another hall gives kNotFound.
    std::unique_ptr<pelcor::PelcorHallQueueResponse> Queue(int subscriber, const std::string& hall,
                                                           Form form) {
        pelcor::PelcorHallQueueRequest request;
        request.SetUserNumber(std::string(Subscriber(subscriber).number));
        request.SetHallId(hall);
        return Ask<pelcor::PelcorHallQueueResponse>(request, form);
    }
};

TEST_F(HallAnswersTest, ABookingIsWhatTheQueueThenReportsUntilTheVisitHasCome) {
    for (Form form : kForms) {
        SCOPED_TRACE(FormName(form));
        // Each pass ends with an open booking at H2003, so the next form needs another subscriber.
        // The clock is not set back either: the second pass starts where the first left it.
        const int subscriber = form == Form::Text ? 0 : 1;
        auto booked = Book(subscriber, "H2001", "2", form);
        ASSERT_NE(booked, nullptr);
        EXPECT_EQ(booked->Result(), PelcorResultCode::Success);
        EXPECT_EQ(booked->AppointmentCode(), PelcorAppointmentCode::Success);
        EXPECT_EQ(booked->QueueState(), PelcorHallQueueState::Complete) << "the booking is done";
        EXPECT_EQ(booked->QueueText1(), "H2001");
        EXPECT_EQ(booked->QueueText2(), "2");
        EXPECT_FALSE(booked->QueueText3().empty()) << "the ticket";
        EXPECT_EQ(kavrin::KavrinFormat::DatePart(booked->QueueText4()), "2012-05-08") << "the visit's day";
        const int ahead = std::stoi(booked->QueueCount());
        // With nobody ahead the visit would count as come at once, and the AlreadyBooked and
        // Waiting checks below would fail.
        EXPECT_GT(ahead, 0);

        // A subscriber has one open booking at a time, whatever the hall. H2003 must be open now,
        // because the hall is checked before the existing booking.
        EXPECT_EQ(Book(subscriber, "H2003", "1", form)->AppointmentCode(),
                  PelcorAppointmentCode::AlreadyBooked);

        auto waiting = Queue(subscriber, "H2001", form);
        EXPECT_EQ(waiting->Result(), PelcorResultCode::Success);
        EXPECT_EQ(waiting->QueueState(), PelcorHallQueueState::Waiting) << "the visit is ahead";
        EXPECT_EQ(waiting->QueueText1(), "H2001");
        EXPECT_EQ(waiting->QueueText3(), booked->QueueText3());
        EXPECT_EQ(waiting->QueueText4(), booked->QueueText4());
        // The test has not moved the clock since the booking, so nobody has been served in
        // between.
        EXPECT_EQ(waiting->QueueCount(), booked->QueueCount());
        EXPECT_FALSE(waiting->QueueText5().empty());
        EXPECT_FALSE(waiting->QueueText6().empty());

        clock_->Advance(std::chrono::minutes(Booking::kMinutesPerVisitor));
        EXPECT_EQ(std::stoi(Queue(subscriber, "H2001", form)->QueueCount()), ahead - 1) << "the queue moves";

        // Together with the step above, (ahead + 1) visitors' time has passed. With 5 ahead that
        // is 4 + 20 = 24 minutes, where 20 are enough for the visit to come.
        clock_->Advance(std::chrono::minutes(Booking::kMinutesPerVisitor * ahead));
        auto closed = Queue(subscriber, "H2001", form);
        EXPECT_EQ(closed->QueueState(), PelcorHallQueueState::Complete) << "the queue is done";
        EXPECT_EQ(closed->QueueCount(), "0");

        auto next = Book(subscriber, "H2003", "1", form);
        EXPECT_EQ(next->AppointmentCode(), PelcorAppointmentCode::Success) << "a closed booking is replaced";
        // The new booking took the place of the old one, so the service no longer finds a visit at
        // H2001.
        EXPECT_EQ(Queue(subscriber, "H2001", form)->Result(), failures::kNotFound);
        EXPECT_EQ(Queue(subscriber, "H2003", form)->QueueState(), PelcorHallQueueState::Waiting);
    }
}

TEST_F(HallAnswersTest, AVisitNotReachedByClosingTimeIsClosed) {
    clock_->Set(kavrin::DateTime(2012, 5, 8, 21, 20, 0).ToTimePoint());  // the hall closes at 21:30
    auto booked = Book(2, "H2003", "8", Form::Text);
    ASSERT_EQ(booked->AppointmentCode(), PelcorAppointmentCode::Success);
    // The clock goes on 15 minutes in all. The wait must be longer, so that people are still ahead
    // at the end and only the hall's closing can end the visit.
    ASSERT_GT(std::stoi(booked->QueueCount()) * Booking::kMinutesPerVisitor, 15);
    clock_->Advance(std::chrono::minutes(5));
    // It is 21:25, five minutes before closing.
    EXPECT_EQ(Queue(2, "H2003", Form::Text)->QueueState(), PelcorHallQueueState::Waiting);
    clock_->Advance(std::chrono::minutes(10));
    // It is 21:35, five minutes after closing, with people still ahead.
    EXPECT_EQ(Queue(2, "H2003", Form::Text)->QueueState(), PelcorHallQueueState::Complete);
}

// 2012-05-08 is a Tuesday.
TEST_F(HallAnswersTest, AHallTakesBookingsOnlyWithinItsOpeningHours) {
    struct Case {
        kavrin::DateTime at;
        std::string hall;
        PelcorAppointmentCode code;
    };
    using kavrin::DateTime;
    // The opening minute counts as open and the closing minute as closed: H2001 takes a booking at
    // 9:00 but none at 21:00. HallFull for H2008 at 23:59 also shows that it is open, since the
    // full hall is looked for only after the hours.
    const Case cases[] = {
        {DateTime(2012, 5, 8, 8, 59, 0), "H2001", PelcorAppointmentCode::HallUnavailable},
        {DateTime(2012, 5, 8, 21, 0, 0), "H2001", PelcorAppointmentCode::HallUnavailable},
        {DateTime(2012, 5, 12, 10, 0, 0), "H2007", PelcorAppointmentCode::HallUnavailable},  // Mon-Fri
        {DateTime(2012, 5, 13, 10, 0, 0), "H2004", PelcorAppointmentCode::HallUnavailable},  // Mon-Sat
        {DateTime(2012, 5, 8, 5, 59, 0), "H2008", PelcorAppointmentCode::HallUnavailable},
        {DateTime(2012, 5, 8, 23, 59, 0), "H2008", PelcorAppointmentCode::HallFull},  // open till 24:00
        // Each taken by a subscriber of its own (one open booking each).
        {DateTime(2012, 5, 8, 9, 0, 0), "H2001", PelcorAppointmentCode::Success},
        {DateTime(2012, 5, 12, 17, 59, 0), "H2004", PelcorAppointmentCode::Success},
        {DateTime(2012, 5, 13, 21, 29, 0), "H2003", PelcorAppointmentCode::Success},
    };
    // Moves on only after a success, as a refusal stores no booking and leaves the subscriber
    // free. The three successes use subscribers 0, 1 and 2.
    int subscriber = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at.ToString() + " " + c.hall);
        clock_->Set(c.at.ToTimePoint());
        auto reply = Book(subscriber, c.hall, "1", Form::Text);
        ASSERT_NE(reply, nullptr);
        // A refusal is still an answered request: the result is Success and the appointment code
        // gives the reason.
        EXPECT_EQ(reply->Result(), PelcorResultCode::Success);
        EXPECT_EQ(reply->AppointmentCode(), c.code);
        if (c.code == PelcorAppointmentCode::Success) ++subscriber;
    }
}

TEST_F(HallAnswersTest, BookingsTheHallsCannotTakeAreRefusedWithTheirCode) {
    struct Case {
        std::string hall;
        std::string type;
        PelcorAppointmentCode code;
    };
    for (Form form : kForms) {
        // "H201" has four characters and a hall needs more than four to take bookings; "H9999" is
        // long enough but unknown. H2002 passes the hall checks, so there the business type
        // decides. H2008 is given a valid type, because the type is checked before the full hall.
        for (const Case& c : {Case{"H201", "1", PelcorAppointmentCode::HallUnavailable},
                              Case{"H9999", "1", PelcorAppointmentCode::HallUnavailable},
                              Case{"", "1", PelcorAppointmentCode::HallUnavailable},
                              Case{"H2002", "9", PelcorAppointmentCode::BusinessUnavailable},
                              Case{"H2002", "", PelcorAppointmentCode::BusinessUnavailable},
                              Case{"H2008", "1", PelcorAppointmentCode::HallFull}}) {
            SCOPED_TRACE(std::string(FormName(form)) + " " + c.hall + " " + c.type);
            // One subscriber serves for every case, since none of them leaves an open booking
            // behind.
            auto reply = Book(0, c.hall, c.type, form);
            ASSERT_NE(reply, nullptr);
            EXPECT_EQ(reply->Result(), PelcorResultCode::Success);
            EXPECT_EQ(reply->AppointmentCode(), c.code);
        }
        EXPECT_EQ(Queue(0, "H2001", form)->Result(), failures::kNotFound) << "nothing was booked";
    }
}

}  // namespace
}  // namespace halvex::demo
