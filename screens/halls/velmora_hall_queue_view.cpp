/*
 * Shows one hall on the shared place-detail screen and handles its booking, telephone and map
 * buttons. The base class runs the table; this class adds the opening-hours row and the booking
 * footer, and fills the picture once the view has appeared. Everything reads the one record in
 * hall_, so SetHall belongs before the push; with no hall the texts are empty and booking and
 * calling do nothing.
 */
#include "screens/halls/velmora_hall_queue_view.h"

#include "appdata/session_hub.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation.h"
#include "screens/halls/hall_hours_cell.h"
#include "screens/halls/phone_link.h"
#include "screens/halls/texts.h"
#include "screens/halls/velmora_hall_map_view.h"
#include "screens/halls/velmora_select_date_business_type_view.h"
#include "screens/shell/client_login_view.h"
#include "uitoolkit/file_path_helper.h"
#include "uitoolkit/message_helper.h"

namespace application {

namespace common = kavrin::pova::common;
namespace orlen = kavrin::pova::orlen;

// The services label shows at most 5 lines and the address label 10, but the rows keep the height
// of the whole text: services of 8 lines at 18 points give a row of 8 * 18 + 10 = 154.
VelmoraHallQueueView::VelmoraHallQueueView()
    : PlaceDetailView("VelmoraHallQueueView",
                      {std::string(halls_texts::kHallTitle), std::string(halls_texts::kServicesLabel), 5, 10,
                       28, true, std::string(halls_texts::kHallCellId), true}) {}

std::shared_ptr<PlaceDetailDataSource> VelmoraHallQueueView::MakeSource() {
    return std::make_shared<VelmoraHallQueueViewDataSource>(*this);
}

void VelmoraHallQueueView::ViewDidAppear(bool animated) {
    PlaceDetailView::ViewDidAppear(animated);
    // A hall opened from the search has no picture; Picture() is then null and the image view
    // stays empty.
    imageHall->SetImage(Picture());
}

std::shared_ptr<platform::TableViewCell> VelmoraHallQueueView::ExtraCell(platform::TableView& table,
                                                                         int row) {
    const std::string id = std::string(halls_texts::kHallCellId) + std::to_string(row);
    // A new cell each time: the telephone button belongs to this hall only.
    (void)table.DequeueReusableCell(id);
    auto cell = std::make_shared<HallHoursCell>(id, hall_ ? hall_->Info5() : std::string(), kAddressLines);
    // ExtraRowHeight makes the same HasPhone() test; the two must agree, or the row's height would
    // not fit the cell's layout.
    if (!HasPhone()) return cell;
    auto call = platform::Button::Create(platform::ButtonKind::Custom, HallHoursCell::kCallButtonFrame);
    call->SetImage(common::FilePathHelper::LoadImage(halls_texts::kPhonePicture));
    // The button hangs in this screen's own table, so a strong pointer in its handler could keep
    // the screen alive for good.
    std::weak_ptr<platform::Object> weak = weak_from_this();
    call->AddTarget(platform::ControlEvent::TouchUpInside, [weak](platform::Object* sender) {
        if (auto self = weak.lock()) static_cast<VelmoraHallQueueView&>(*self).OnCallClicked(sender);
    });
    cell->SetCallButton(call);
    return cell;
}

// Uses the same hours and line limit as ExtraCell, so that the height matches the cell built
// there.
double VelmoraHallQueueView::ExtraRowHeight(int) const {
    const std::string hours = hall_ ? hall_->Info5() : std::string();
    if (HasPhone()) return HallHoursCell::HeightWithButton(hours, kAddressLines, tableView->Frame().Width());
    return MeasureText(hours).height + kRowPadding;
}

std::shared_ptr<platform::View> VelmoraHallQueueView::MakeFooter(platform::TableView& table) {
    auto footer = std::make_shared<platform::View>(platform::Rect{0, 0, table.Frame().Width(), 120});
    // Spans x from 90 to 230, which is the middle of a table 320 wide.
    auto book = platform::Button::Create(platform::ButtonKind::RoundedRect, {90, 10, 140, 40});
    book->SetTitle(std::string(halls_texts::kBookButton));
    std::weak_ptr<platform::Object> weak = weak_from_this();
    book->AddTarget(platform::ControlEvent::TouchUpInside, [weak](platform::Object* sender) {
        if (auto self = weak.lock()) static_cast<VelmoraHallQueueView&>(*self).OnBookClicked(sender);
    });
    footer->AddSubview(book);
    footer->BringSubviewToFront(book.get());
    return footer;
}

void VelmoraHallQueueView::OnBookClicked(platform::Object*) {
    auto* navigation = GetNavigationController();
    if (!navigation || !hall_) return;
    // The tap is not remembered: after the login the subscriber presses the button again.
    if (!orlen::SessionHub::Instance().IsLoggedIn()) {
        navigation->PushViewController(std::make_shared<ClientLoginView>(), true);
        return;
    }
    // Decided by the hall's code: H2001 can be booked, the four-character H201 gets the alert.
    if (!hall_->HasLongCode()) {
        common::MessageHelper::Show(halls_texts::kNotBookableTitle, halls_texts::kNotBookable,
                                    halls_texts::kNotBookableButton);
        return;
    }
    auto booking = std::make_shared<VelmoraSelectDateBusinessTypeView>();
    booking->SetHall(hall_);
    navigation->PushViewController(booking, true);
}

bool VelmoraHallQueueView::HasPhone() const {
    return hall_ && !hall_->Info7().empty();
}

void VelmoraHallQueueView::OnCallClicked(platform::Object*) {
    if (!HasPhone()) return;
    const std::string link = PhoneLink(halls_texts::kTelPrefix, hall_->Info7());
    callAlert_ = std::make_shared<platform::AlertView>(
        std::string(halls_texts::kCallTitle), std::string(halls_texts::kCallMessage),
        std::string(halls_texts::kCallButton),
        std::vector<std::string>{std::string(halls_texts::kCallCancel)});
    // Index 0 is the call button; cancel is 1 and opens nothing. The link is captured by value, so
    // the handler needs nothing from the screen.
    callAlert_->Clicked().Connect([link](int index) {
        if (index == 0) platform::Application::Shared().OpenUrl(link);
    });
    callAlert_->Show();
}

void VelmoraHallQueueView::OnMapClicked(platform::Object*) {
    // Disabled until the map is pushed, so that a second tap cannot push another one; enabled
    // again for the return to this screen.
    MapButton()->SetEnabled(false);
    auto map = std::make_shared<VelmoraHallMapView>();
    map->SetShowCalloutButton(false);
    map->SetSelectedHall(hall_);
    if (auto* navigation = GetNavigationController()) navigation->PushViewController(map, true);
    MapButton()->SetEnabled(true);
}

}  // namespace application
