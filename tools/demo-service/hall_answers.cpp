// Service halls: booking a visit (11) and following its queue (10). Each hall has a queue per
// business type; a booking takes a ticket at its end, and the queue moves with the clock. In reply
// 11 the state Complete means the booking is done (accepted); in reply 10 it means the queue is
// done (closed), and Waiting means the visit is still ahead.
#include "protocol/pelcor_requests.h"
#include "protocol/pelcor_responses.h"
#include "tools/demo-service/answers.h"

namespace halvex::demo {

namespace pelcor = kavrin::pova::pelcor;
using pelcor::PelcorAppointmentCode;
using pelcor::PelcorHallQueueState;

namespace {

std::string WaitText(int ahead) {
    return std::string(texts::kQueueWaitLead) + std::to_string(ahead * Booking::kMinutesPerVisitor) +
           std::string(texts::kQueueWaitUnit);
}

std::string WindowText(const Booking& booking) {
    return std::to_string(DemoWorld::HallIndex(booking.hallCode) % 6 + 1) +
           std::string(texts::kQueueWindowUnit);
}

std::string VisitTime(const Booking& booking) {
    return booking.bookedAt.ToString("yyyy-MM-dd HH:mm");
}

Reply Refused(PelcorAppointmentCode code) {
    auto reply = std::make_unique<pelcor::PelcorHallAppointmentResponse>();
    reply->SetResult(pelcor::PelcorResultCode::Success);
    reply->SetAppointmentCode(code);
    return reply;
}

}  // namespace

// Refused when the hall is unknown, takes no bookings or is closed now, the business type is
// none of the eight, the hall is full today, or an open booking exists; a closed one is replaced.
Reply AnswerHallAppointment(const Request& request, AnswerContext& context) {
    const auto& booking = As<pelcor::PelcorHallAppointmentRequest>(request);
    SubscriberState* subscriber = context.world.Find(booking.UserNumber());
    if (subscriber == nullptr)
        return FailureReply(request.CommandName(), failures::kUnknownSubscriber, texts::kUnknownSubscriber);
    const int hall = DemoWorld::HallIndex(booking.HallId());
    if (hall < 0 || !DemoWorld::TakesBookings(booking.HallId()) || !DemoWorld::IsOpenAt(hall, context.now))
        return Refused(PelcorAppointmentCode::HallUnavailable);
    const int type = DemoWorld::BusinessTypeIndex(booking.BusinessType());
    if (type < 0) return Refused(PelcorAppointmentCode::BusinessUnavailable);
    if (booking.HallId() == texts::kFullHall) return Refused(PelcorAppointmentCode::HallFull);
    if (subscriber->booking && !subscriber->booking->IsClosedAt(context.now))
        return Refused(PelcorAppointmentCode::AlreadyBooked);

    Booking made{booking.HallId(), booking.BusinessType(), context.world.NextTicket(hall, type), context.now,
                 DemoWorld::QueueLength(hall, type)};
    auto reply = std::make_unique<pelcor::PelcorHallAppointmentResponse>();
    reply->SetResult(pelcor::PelcorResultCode::Success);
    reply->SetAppointmentCode(PelcorAppointmentCode::Success);
    reply->SetQueueState(PelcorHallQueueState::Complete);
    reply->SetQueueText1(made.hallCode);
    reply->SetQueueText2(made.typeCode);
    reply->SetQueueText3(made.ticket);
    reply->SetQueueText4(VisitTime(made));
    reply->SetQueueCount(std::to_string(made.aheadAtBooking));
    reply->SetReplyNote(std::string(texts::kBookedNote));
    context.note = std::string(texts::kHalls[static_cast<std::size_t>(hall)].name) + " " + made.ticket;
    subscriber->booking = std::move(made);
    context.worldChanged = true;
    return reply;
}

Reply AnswerHallQueue(const Request& request, AnswerContext& context) {
    const auto& query = As<pelcor::PelcorHallQueueRequest>(request);
    const SubscriberState* subscriber = context.world.Find(query.UserNumber());
    if (subscriber == nullptr)
        return FailureReply(request.CommandName(), failures::kUnknownSubscriber, texts::kUnknownSubscriber);
    if (!subscriber->booking || subscriber->booking->hallCode != query.HallId())
        return FailureReply(request.CommandName(), failures::kNotFound, texts::kNoBooking);

    const Booking& booking = *subscriber->booking;
    const bool closed = booking.IsClosedAt(context.now);
    auto reply = std::make_unique<pelcor::PelcorHallQueueResponse>();
    reply->SetResult(pelcor::PelcorResultCode::Success);
    reply->SetQueueState(closed ? PelcorHallQueueState::Complete : PelcorHallQueueState::Waiting);
    reply->SetQueueText1(booking.hallCode);
    reply->SetQueueText2(booking.typeCode);
    reply->SetQueueText3(booking.ticket);
    reply->SetQueueText4(VisitTime(booking));
    const int ahead = closed ? 0 : booking.AheadAt(context.now);
    reply->SetQueueCount(std::to_string(ahead));
    reply->SetQueueText5(WaitText(ahead));
    reply->SetQueueText6(WindowText(booking));
    reply->SetReplyNote(std::string(closed ? texts::kClosedNote : texts::kWaitingNote));
    return reply;
}

}  // namespace halvex::demo
