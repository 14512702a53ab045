/*
 * Builds the fixed table of subscription channels: section 0 is online, section 1 SMS. In each,
 * row 0 names the channel and carries its button, and row 1 explains it. The section number
 * travels as the button's tag to ChannelTapped on the screen, so the order of the sections and the
 * meaning of the tags must stay in step.
 */
#include "screens/business/business_select_accept_type_view_source.h"

#include <string>

#include "appdata/app_settings.h"
#include "appdata/session_hub.h"
#include "screens/business/business_accept_action.h"
#include "screens/business/business_navigation.h"
#include "screens/business/business_select_accept_type_view.h"
#include "screens/business/texts.h"
#include "uitoolkit/file_path_helper.h"

namespace application {

namespace orlen = kavrin::pova::orlen;
namespace texts = business_texts;

BusinessSelectAcceptTypeViewSource::BusinessSelectAcceptTypeViewSource(BusinessSelectAcceptTypeView& owner)
    : owner_(&owner) {}

int BusinessSelectAcceptTypeViewSource::NumberOfSectionsInTableView(platform::TableView&) {
    return 2;
}

int BusinessSelectAcceptTypeViewSource::NumberOfRowsInSection(platform::TableView&, int) {
    return 2;
}

double BusinessSelectAcceptTypeViewSource::HeightForRowAtIndexPath(platform::TableView&,
                                                                   const platform::IndexPath& path) {
    // The explaining label starts at y 5 and is 80 high, so it ends at 85 and leaves 5 points free
    // in a row of 90.
    return path.row == 0 ? orlen::AppSettings::Instance().RowHeight() : 90;
}

double BusinessSelectAcceptTypeViewSource::HeightForFooterInSection(platform::TableView&, int section) {
    // Just the last section gets space below it; as no footer view is supplied, the 40 points stay
    // blank.
    return section == 1 ? 40 : 0;
}

std::shared_ptr<platform::View> BusinessSelectAcceptTypeViewSource::ViewForFooterInSection(
    platform::TableView&, int) {
    return nullptr;
}

// Reads the action and the user number at the moment the cell is built, so a later change shows
// after a reload.
std::string BusinessSelectAcceptTypeViewSource::Explanation(int section) const {
    // The action or its business may be missing; the sentence is then built around an empty name.
    const std::string name =
        owner_->Action && owner_->Action->Business ? owner_->Action->Business->Name() : std::string();
    std::string text;
    if (section == 0) {
        const std::string number = orlen::SessionHub::Instance().UserNumber();
        text = std::string(texts::kGreeting);
        // A known number is followed by the separator, while the text for an unknown user follows
        // the greeting without one.
        text += number.empty() ? std::string(texts::kNobody) : number + std::string(texts::kNumberSeparator);
        text += std::string(texts::kLeadIn) + name + std::string(texts::kNumberSeparator);
        text += texts::kOnlineExplanation;
    } else {
        text = std::string(texts::kSmsOpening) + std::string(texts::kLeadIn) + name +
               std::string(texts::kNumberSeparator) + std::string(texts::kSmsExplanation);
    }
    return text;
}

// The two buttons carry their own titles (online, SMS), so that each can be named.
std::shared_ptr<platform::TableViewCell> BusinessSelectAcceptTypeViewSource::CellForRowAtIndexPath(
    platform::TableView& table, const platform::IndexPath& path) {
    (void)table.DequeueReusableCell(business_navigation::CellId());
    // A new cell is made for each request. The button or label is added below without looking for
    // an earlier one, so on a reused cell they would pile up.
    auto cell = std::make_shared<platform::TableViewCell>(platform::CellStyle::Default,
                                                          business_navigation::CellId());
    const auto& settings = orlen::AppSettings::Instance();
    if (path.row == 0) {
        auto button = std::make_shared<platform::Button>();
        button->SetKind(platform::ButtonKind::Custom);
        button->SetFrame({220, 10, 47, 23});
        button->SetBackgroundImage(
            kavrin::pova::common::FilePathHelper::LoadImage(texts::kChannelButtonPicture));
        button->SetTitle(std::string(path.section == 0 ? texts::kOnlineButton : texts::kSmsButton));
        button->SetTitleColor(platform::Color::White());
        button->SetFont(platform::Font::Named(settings.FontName(), 13));
        button->SetTag(path.section);
        // The handler captures the screen's plain pointer, not this source, and owns nothing. A
        // shared pointer would close a circle from screen to table, cell, button and back, and
        // none of them would be freed.
        auto* owner = owner_;
        // Copied by value, since path is gone by the time the button is tapped: 0 runs online, 1
        // SMS.
        const int tag = path.section;
        button->AddTarget(platform::ControlEvent::TouchUpInside,
                          [owner, tag](platform::Object*) { owner->ChannelTapped(tag); });
        cell->SetAccessoryView(button);
        cell->TextLabel()->SetText(
            std::string(path.section == 0 ? texts::kOnlineChannel : texts::kSmsChannel));
    } else {
        auto label = std::make_shared<platform::Label>(platform::Rect{5, 5, 290, 80});
        // Four lines at this font have to fit the label's 80 points; a longer explanation needs a
        // higher label and row.
        label->SetNumberOfLines(4);
        label->SetFont(platform::Font::Named(settings.FontName(), 13));
        label->SetText(Explanation(path.section));
        cell->ContentView()->AddSubview(label);
    }
    return cell;
}

}  // namespace application
