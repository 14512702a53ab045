/*
 * Shows the subscriber's queue booking as two sections of four rows with a note below them. The
 * booking lives in the session's HallQueueModule, shared by the controller and the table source:
 * ViewDidLoad loads it when memory holds none, Refresh asks the service and writes the reply into
 * it, and the source reads it whenever the table wants a cell or a footer. Since the source keeps
 * no copy, a changed booking appears only after the table is reloaded.
 */
#include "screens/halls/velmora_hall_queue_detail_view.h"

#include <algorithm>
#include <optional>

#include "appdata/account_record_modules.h"
#include "appdata/app_settings.h"
#include "appdata/hall_catalog.h"
#include "appdata/service_request_packet.h"
#include "appdata/session_hub.h"
#include "platform/graphics/font.h"
#include "protocol/pelcor_requests.h"
#include "protocol/pelcor_responses.h"
#include "screens/halls/texts.h"
#include "screens/widgets/texts.h"
#include "uitoolkit/message_helper.h"

namespace application {

namespace common = kavrin::pova::common;
namespace orlen = kavrin::pova::orlen;
namespace pelcor = kavrin::pova::pelcor;
using orlen::HallQueueValueKind;

VelmoraHallQueueDetailView::VelmoraHallQueueDetailView() : ViewController("VelmoraHallQueueDetailView") {}

// A new source is as good as the old one, as it reads the shared module and holds no booking data
// itself.
void VelmoraHallQueueDetailView::InstallSource() {
    tableView->SetSource(std::make_shared<VelmoraHallQueueDetailViewSource>());
}

void VelmoraHallQueueDetailView::ViewDidLoad() {
    ViewController::ViewDidLoad();
    SetTitle(std::string(halls_texts::kQueueTitle));
    busy_ = BusyView::Create(*this);
    InstallSource();
    tableView->SetAllowsSelection(false);
    tableView->SetAllowsSelectionDuringEditing(false);

    auto& queue = orlen::SessionHub::Instance().HallQueueModule();
    // An empty owner means that no booking is in memory. If it is still empty after the load, the
    // user is told so and the set-up ends before any refresh button is made.
    if (queue.Owner().empty()) queue.Load();
    if (queue.Owner().empty()) {
        common::MessageHelper::ShowWithTitle(halls_texts::kNothingBooked);
        return;
    }
    // In any other state there is no button, which is why the code below tests refreshButton_
    // before using it.
    if (queue.State() == HallQueueValueKind::Waiting) {
        refreshButton_ =
            std::make_shared<platform::BarButtonItem>(std::string(widgets_texts::kRefreshCaption));
        // The handler holds the view weakly. A strong pointer would close a cycle, view to button
        // to handler to view, and keep them all alive; with the weak one, a click after the view
        // is gone does nothing.
        std::weak_ptr<platform::Object> weak = weak_from_this();
        refreshButton_->Clicked().Connect([weak](platform::Object* sender) {
            if (auto self = weak.lock())
                static_cast<VelmoraHallQueueDetailView&>(*self).OnRefreshClicked(sender);
        });
        GetNavigationItem()->SetRightBarButtonItem(refreshButton_);
    }
}

void VelmoraHallQueueDetailView::OnRefreshClicked(platform::Object*) {
    if (refreshButton_) refreshButton_->SetEnabled(false);
    Refresh();
    // Read only after Refresh, because the reply may just have closed the booking. In that case
    // the button stays disabled.
    const bool closed = orlen::SessionHub::Instance().HallQueueModule().State() == HallQueueValueKind::Closed;
    if (refreshButton_ && !closed) refreshButton_->SetEnabled(true);
}

void VelmoraHallQueueDetailView::Refresh() {
    auto& session = orlen::SessionHub::Instance();
    auto& queue = session.HallQueueModule();
    // A memory warning empties the booking: it is read from its file again, and without a hall
    // there is nothing to ask the service.
    if (queue.Owner().empty()) queue.Load();
    // The hall id is needed for the request, so it decides here and not the owner. The table is
    // reloaded before leaving, or it would go on showing rows of a booking that is no longer
    // there.
    if (queue.QueueText1().empty()) {
        InstallSource();
        tableView->ReloadData();
        common::MessageHelper::ShowWithTitle(halls_texts::kNothingBooked);
        return;
    }
    // Made here only if ViewDidLoad has not done so, as Start() below needs it.
    if (!busy_) busy_ = BusyView::Create(*this);
    busy_->Start();
    // Success updates and saves the booking. Any other result code shows an alert and leaves the
    // booking as it was, and without a reply object neither happens. In each of these cases the
    // busy view is stopped and the table reloaded further down.
    try {
        pelcor::PelcorHallQueueRequest request;
        request.SetUserNumber(session.UserNumber());
        request.SetHallId(queue.QueueText1());
        const auto state = orlen::ServiceRequestPacket::SendTyped(request);
        if (state && state->Result() == pelcor::PelcorResultCode::Success) {
            queue.SetOwner(session.UserNumber());
            // This is the hall id that the next refresh will send, from now on as the service gave
            // it.
            queue.SetQueueText1(state->QueueText1());
            queue.SetQueueText2(state->QueueText2());
            queue.SetQueueText4(state->QueueText4());
            queue.SetQueueText3(state->QueueText3());
            queue.SetQueueCount(state->QueueCount());
            queue.SetQueueText6(state->QueueText6());
            queue.SetQueueText5(state->QueueText5());
            queue.SetReplyNote(state->ReplyNote());
            if (state->Closed()) {
                queue.SetState(HallQueueValueKind::Closed);
                if (refreshButton_) refreshButton_->SetEnabled(false);
            } else {
                queue.SetState(HallQueueValueKind::Waiting);
            }
            // Saved once, after the last field and the state are set, so the stored booking does
            // not mix old and new values.
            queue.Save();
        } else if (state) {
            common::MessageHelper::Show(widgets_texts::kAlertTitle, halls_texts::kQueryFailed,
                                        widgets_texts::kAlertButton);
        }
    } catch (...) {
        // The rethrow skips the lines after the handler, so the same clean-up is done here;
        // otherwise the busy view would go on running. The exception then reaches the caller
        // unchanged.
        busy_->Stop();
        InstallSource();
        tableView->ReloadData();
        throw;
    }
    busy_->Stop();
    InstallSource();
    tableView->ReloadData();
}

// Maps a business type code to its position in kBusinessTypes. The lambda runs once, on the first
// call, and later calls share the finished map. Should a code occur twice, emplace keeps the first
// position.
const std::map<std::string, int, std::less<>>& VelmoraHallQueueDetailViewSource::TypeIndex() {
    static const auto index = [] {
        std::map<std::string, int, std::less<>> codes;
        for (std::size_t k = 0; k < halls_texts::kBusinessTypes.size(); ++k)
            codes.emplace(std::string(halls_texts::kBusinessTypes[k].code), static_cast<int>(k));
        return codes;
    }();
    return index;
}

int VelmoraHallQueueDetailViewSource::NumberOfSectionsInTableView(platform::TableView&) {
    return 2;
}

int VelmoraHallQueueDetailViewSource::NumberOfRowsInSection(platform::TableView&, int) {
    return 4;
}

namespace {

// The value of a row; nullopt leaves the detail unset.
std::optional<std::string> RowValue(const platform::IndexPath& path) {
    const auto& queue = orlen::SessionHub::Instance().HallQueueModule();
    if (path.section == 0) {
        switch (path.row) {
            case 0: {
                auto hall = orlen::HallCatalog::Instance()->FindByKey(queue.QueueText1());
                if (!hall) return std::nullopt;
                return hall->Name();
            }
            case 1: {
                const auto& index = VelmoraHallQueueDetailViewSource::TypeIndex();
                auto found = index.find(queue.QueueText2());
                // A missing or unknown code leaves the row blank instead of showing the raw code.
                // The test also keeps the end iterator from being dereferenced below.
                if (queue.QueueText2().empty() || found == index.end()) return std::nullopt;
                return std::string(halls_texts::kBusinessTypes[static_cast<std::size_t>(found->second)].name);
            }
            case 2:
                return queue.QueueText3();
            default:
                return queue.QueueText4();
        }
    }
    switch (path.row) {
        case 0:
            // Nothing booked (no owner): no state at all.
            if (queue.Owner().empty()) return std::nullopt;
            if (queue.State() == HallQueueValueKind::Waiting) return std::string(halls_texts::kQueueOpen);
            if (queue.State() == HallQueueValueKind::Closed) return std::string(halls_texts::kQueueClosed);
            // A state that is neither waiting nor closed is left blank too.
            return std::nullopt;
        case 1:
            return queue.QueueCount();
        case 2:
            return queue.QueueText5();
        default:
            return queue.QueueText6();
    }
}

}  // namespace

std::shared_ptr<platform::TableViewCell> VelmoraHallQueueDetailViewSource::CellForRowAtIndexPath(
    platform::TableView& table, const platform::IndexPath& path) {
    const std::string id(halls_texts::kQueueCellId);
    auto cell = table.DequeueReusableCell(id);
    if (!cell) cell = std::make_shared<platform::TableViewCell>(platform::CellStyle::Value1, id);
    const auto section = static_cast<std::size_t>(path.section);
    const auto row = static_cast<std::size_t>(path.row);
    // Indexed without a range check, so the captions must cover the two sections of four rows
    // reported above.
    cell->TextLabel()->SetText(std::string(halls_texts::kQueueCaptions[section][row]));
    // A reused cell keeps nothing of the row it showed before.
    cell->DetailTextLabel()->SetText(RowValue(path).value_or(std::string()));
    cell->DetailTextLabel()->SetTextColor(orlen::AppSettings::Instance().DetailTextColor());
    return cell;
}

double VelmoraHallQueueDetailViewSource::HeightForRowAtIndexPath(platform::TableView&,
                                                                 const platform::IndexPath&) {
    return kRowHeight;
}

namespace {

constexpr double kNoteTop = 5;
constexpr double kNoteWidth = 200;
constexpr double kNoteHeight = 30;

// Measuring and drawing both take the text and the font from these helpers. If they differed, the
// measured height would no longer fit the note on screen.
std::string NoteText() {
    return std::string(halls_texts::kNotePrefix) +
           orlen::SessionHub::Instance().HallQueueModule().ReplyNote();
}

platform::Font NoteFont() {
    return platform::Font::Named(orlen::AppSettings::Instance().FontName(), 14);
}

// The note wraps: as high as its lines, and never lower than one line's frame.
double NoteHeight() {
    // A note measured at 18 gets the minimum of 30, one measured at 52 keeps its 52.
    return std::max(kNoteHeight, platform::TextMetrics::Measure(NoteText(), NoteFont(), kNoteWidth).height);
}

}  // namespace

std::shared_ptr<platform::View> VelmoraHallQueueDetailViewSource::ViewForFooterInSection(platform::TableView&,
                                                                                         int section) {
    // Only the second section has a footer; the height method below makes the same test and must
    // stay in step.
    if (section != 1) return nullptr;
    auto label = std::make_shared<platform::Label>(platform::Rect{0, kNoteTop, kNoteWidth, NoteHeight()});
    label->SetBackgroundColor(platform::Color::Clear());
    label->SetTextAlignment(platform::Alignment::Center);
    label->SetFont(NoteFont());
    label->SetNumberOfLines(0);
    label->SetLineBreakMode(platform::LineBreak::WordWrap);
    label->SetText(NoteText());
    return label;
}

double VelmoraHallQueueDetailViewSource::HeightForFooterInSection(platform::TableView&, int section) {
    if (section != 1) return 0;
    // The label starts 5 below the footer's top, so that gap is added: a note 52 high needs 57.
    // The footer takes this height unless kFooterHeight is larger.
    return std::max(kFooterHeight, kNoteTop + NoteHeight());
}

}  // namespace application
