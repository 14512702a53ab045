/*
 * Books a visit to the hall that the caller set. The picker's delegate turns the chosen row into a
 * business-type code, and Book sends it with the subscriber's number and the hall's code. An
 * accepted reply is written to the session's hall-queue cache before the detail screen is pushed,
 * because that screen takes the booking from the cache and not from this one. A refusal shows a
 * message and leaves the cache as it was.
 */
#include "screens/halls/velmora_select_date_business_type_view.h"

#include "appdata/account_record_modules.h"
#include "appdata/service_request_packet.h"
#include "appdata/session_hub.h"
#include "platform/base/console.h"
#include "protocol/pelcor_codec.h"
#include "protocol/pelcor_requests.h"
#include "protocol/pelcor_responses.h"
#include "screens/halls/texts.h"
#include "screens/halls/velmora_hall_queue_detail_view.h"
#include "screens/widgets/texts.h"
#include "uitoolkit/message_helper.h"

namespace application {

namespace orlen = kavrin::pova::orlen;
namespace pelcor = kavrin::pova::pelcor;

VelmoraSelectDateBusinessTypeView::VelmoraSelectDateBusinessTypeView()
    : ViewController("VelmoraSelectDateBusinessTypeView") {
    // Codes and names share one flat array: type i has its code at 2 * i and its name at 2 * i +
    // 1, so type 1 fills slots 2 and 3. The picker classes below rely on this layout.
    for (std::size_t i = 0; i < halls_texts::kBusinessTypes.size(); ++i) {
        businessTypes_[2 * i] = std::string(halls_texts::kBusinessTypes[i].code);
        businessTypes_[2 * i + 1] = std::string(halls_texts::kBusinessTypes[i].name);
    }
}

void VelmoraSelectDateBusinessTypeView::ViewDidLoad() {
    ViewController::ViewDidLoad();
    bookButton_ = std::make_shared<platform::BarButtonItem>(std::string(halls_texts::kBookingButton));
    GetNavigationItem()->SetRightBarButtonItem(bookButton_);
    std::weak_ptr<platform::Object> weak = weak_from_this();
    bookButton_->Clicked().Connect([weak](platform::Object* sender) {
        if (auto self = weak.lock()) static_cast<VelmoraSelectDateBusinessTypeView&>(*self).Book(sender);
    });
    SetTitle(std::string(halls_texts::kBookingTitle));
    busy_ = BusyView::Create(*this);
    pickerSelectBusinessType->SetDataSource(
        std::make_shared<VelmoraSelectDateBusinessTypeViewPickerDataSource>(*this));
    pickerSelectBusinessType->SetDelegate(
        std::make_shared<VelmoraSelectDateBusinessTypeViewPickerDelegate>(*this));
    // The first type counts as chosen from the start, so booking without touching the picker still
    // sends a code.
    selectedTypeCode_ = businessTypes_[0];
}

void VelmoraSelectDateBusinessTypeView::ViewWillAppear(bool animated) {
    ViewController::ViewWillAppear(animated);
    GetNavigationItem()->SetBackBarButtonItem(std::make_shared<platform::BarButtonItem>(
        std::string(widgets_texts::kBackText), platform::BarButtonStyle::Bordered));
}

void VelmoraSelectDateBusinessTypeView::Book(platform::Object*) {
    if (!busy_) busy_ = BusyView::Create(*this);
    // Every way out of this method must stop the busy view: the exception, the null reply, the
    // refusal and the success each do so.
    busy_->Start();
    auto& session = orlen::SessionHub::Instance();
    pelcor::PelcorHallAppointmentRequest request;
    request.SetUserNumber(session.UserNumber());
    request.SetHallId(hall_ ? hall_->Code() : std::string());
    request.SetBusinessType(selectedTypeCode_);
    std::unique_ptr<pelcor::PelcorHallAppointmentResponse> booked;
    try {
        booked = orlen::ServiceRequestPacket::SendTyped(request);
    } catch (...) {
        // Only the busy view is dealt with here; the exception goes on to the caller.
        busy_->Stop();
        throw;
    }
    // Without a reply there is nothing to store; the screen stays open and this method shows no
    // message.
    if (!booked) {
        busy_->Stop();
        return;
    }
    const bool resultOk = booked->Result() == pelcor::PelcorResultCode::Success;
    // Both codes must say Success. A failed result can still carry the appointment code 0, which
    // alone would read as an acceptance.
    const bool accepted = resultOk && booked->AppointmentCode() == pelcor::PelcorAppointmentCode::Success;
    if (!accepted) {
        busy_->Stop();
        // A failed exchange is never told as the acceptance text the code 0 stands for.
        std::string message = pelcor::PelcorCodec::AppointmentCodeText(booked->AppointmentCode());
        // Here the result failed although the appointment code says Success, so the service's own
        // message is shown, or the NotSet text when that is empty.
        if (booked->AppointmentCode() == pelcor::PelcorAppointmentCode::Success) {
            message = booked->MessageText().empty()
                          ? pelcor::PelcorCodec::AppointmentCodeText(pelcor::PelcorAppointmentCode::NotSet)
                          : booked->MessageText();
        }
        kavrin::pova::common::MessageHelper::ShowText("", message);
        return;
    }

    auto& queue = session.HallQueueModule();
    queue.SetOwner(session.UserNumber());
    queue.SetQueueText1(booked->QueueText1());
    queue.SetQueueText2(booked->QueueText2());
    queue.SetQueueText4(booked->QueueText4());
    queue.SetQueueText3(booked->QueueText3());
    queue.SetQueueCount(booked->QueueCount());
    queue.SetReplyNote(booked->ReplyNote());
    // The booking's state Complete: the booking is made, and open.
    if (booked->QueueState() == pelcor::PelcorHallQueueState::Complete) {
        // Complete in the reply means that the booking was made, while the cache records the visit
        // as still waited for.
        queue.SetState(orlen::HallQueueValueKind::Waiting);
        // Texts 5 and 6 are not taken from this reply; they are cleared so that an earlier
        // booking's values do not show up in the new one.
        queue.SetQueueText5({});
        queue.SetQueueText6({});
    } else {
        // Any other state is stored as Closed, and the detail screen opens all the same.
        queue.SetState(orlen::HallQueueValueKind::Closed);
    }
    // Saved after the last setter and before the push, so that the detail screen finds the whole
    // booking.
    queue.Save();
    auto detail = std::make_shared<VelmoraHallQueueDetailView>();
    busy_->Stop();
    if (auto* navigation = GetNavigationController()) navigation->PushViewController(detail, true);
}

std::string VelmoraSelectDateBusinessTypeViewPickerDelegate::TitleForRow(platform::PickerView&, int row,
                                                                         int) {
    const auto& types = owner_->BusinessTypes();
    // Traces the row and the array's size, which counts codes and names, so it is twice the number
    // of types. It runs before the guard and so records rows out of range too.
    platform::ConsoleWriteLine(std::to_string(row) + std::string(halls_texts::kPickerTraceSeparator) +
                               std::to_string(types.size()));
    // The guard is the row count: the code of a row beyond it is never shown as a name.
    if (row < 0 || row >= VelmoraSelectDateBusinessTypeView::kTypeCount) return {};
    return types[static_cast<std::size_t>(2 * row + 1)];
}

void VelmoraSelectDateBusinessTypeViewPickerDelegate::DidSelectRow(platform::PickerView&, int row, int) {
    if (row < 0 || row >= VelmoraSelectDateBusinessTypeView::kTypeCount) return;
    // Row 1 reads slot 2, the code beside the name in slot 3 that TitleForRow shows.
    selectedCode_ = owner_->BusinessTypes()[static_cast<std::size_t>(2 * row)];
    owner_->SetSelectedTypeCode(selectedCode_);
}

int VelmoraSelectDateBusinessTypeViewPickerDataSource::NumberOfComponentsInPickerView(platform::PickerView&) {
    return 1;
}

int VelmoraSelectDateBusinessTypeViewPickerDataSource::NumberOfRowsInComponent(platform::PickerView&, int) {
    // Two slots make one row: an array of 8 entries would give 4 rows.
    return static_cast<int>(owner_->BusinessTypes().size()) / 2;
}

}  // namespace application
