/*
 * Fills a table screen about one place and leaves the details to subclasses, which supply the
 * texts, extra rows, footer and data source. ViewDidLoad asks the subclass for the source and
 * measures the two texts once. The data source then answers the table by calling back into its
 * owner: rows 0 and 1 are built here, and rows from 2 on go to the owner's virtual methods. Header
 * and footer views are kept by section, except that the layout may ask for a fresh header each
 * time.
 */
#include "screens/widgets/place_detail_view.h"

#include <algorithm>

#include "appdata/app_settings.h"
#include "platform/graphics/font.h"
#include "screens/widgets/place_texts.h"
#include "screens/widgets/texts.h"

namespace application {

using kavrin::pova::orlen::AppSettings;

PlaceDetailView::PlaceDetailView(std::string nibName, PlaceDetailLayout layout)
    : ViewController(std::move(nibName)), layout_(std::move(layout)) {}

platform::Size PlaceDetailView::MeasureText(const std::string& text) {
    const auto font = platform::Font::Named(AppSettings::Instance().BoldFontName(), kDetailFontSize);
    auto size = platform::TextMetrics::Measure(text, font, kMeasureWidth, 0, platform::LineBreak::WordWrap);
    // Cuts only the height: a text that measures 640 high reports 400, which makes its row 410
    // high with the padding.
    size.height = std::min(size.height, kMeasureMaxHeight);
    return size;
}

// The back button of the screens pushed from here shows the back text; the screen below keeps
// its own title.
void PlaceDetailView::ViewDidLoad() {
    ViewController::ViewDidLoad();
    GetNavigationItem()->SetBackBarButtonItem(std::make_shared<platform::BarButtonItem>(
        std::string(widgets_texts::kBackText), platform::BarButtonStyle::Bordered));
    SetTitle(layout_.title);
    tableView->SetSeparatorStyle(platform::TableSeparatorStyle::SingleLine);
    // MakeSource is a subclass's override, so it can be called here but not from the base
    // constructor, where the subclass part does not exist yet.
    tableView->SetSource(MakeSource());
    tableView->SetAllowsSelection(false);
    tableView->SetAllowsSelectionDuringEditing(false);
    mapButton_ = std::make_shared<platform::BarButtonItem>(std::string(place_texts::kShowOnMap));
    // The screen owns the button and the button owns its handler, so a strong pointer in the
    // handler would form a cycle and keep the screen alive for good.
    std::weak_ptr<platform::Object> weak = weak_from_this();
    mapButton_->Clicked().Connect([weak](platform::Object* sender) {
        if (auto self = weak.lock()) static_cast<PlaceDetailView&>(*self).OnMapClicked(sender);
    });
    GetNavigationItem()->SetRightBarButtonItem(mapButton_);
    // The heights of rows 0 and 1 come from these stored sizes. A text that changes later needs
    // its size set again, or its row keeps the old height.
    addressSize_ = MeasureText(PlaceAddress());
    secondTextSize_ = MeasureText(SecondText());
}

// Reached only when a subclass reports extra rows, since the base reports none. Such a subclass
// overrides this to show more than an empty cell.
std::shared_ptr<platform::TableViewCell> PlaceDetailView::ExtraCell(platform::TableView&, int) {
    return std::make_shared<platform::TableViewCell>();
}

double PlaceDetailView::ExtraRowHeight(int) const {
    return layout_.otherRowHeight;
}

std::shared_ptr<platform::View> PlaceDetailView::MakeFooter(platform::TableView&) {
    return nullptr;
}

int PlaceDetailDataSource::NumberOfSectionsInTableView(platform::TableView&) {
    return 1;
}

int PlaceDetailDataSource::NumberOfRowsInSection(platform::TableView&, int section) {
    // A subclass with three extra rows gets five in all, numbered 0 to 4.
    return section == 0 ? 2 + owner_->ExtraRowCount() : 0;
}

std::shared_ptr<platform::TableViewCell> PlaceDetailDataSource::CellForRowAtIndexPath(
    platform::TableView& table, const platform::IndexPath& path) {
    // The row is passed on as the table counts it, so the first extra row arrives as 2, not 0.
    if (path.row >= 2) return owner_->ExtraCell(table, path.row);
    const auto& layout = owner_->Layout();
    // With cellId "Place" and cellIdPerRow set, the rows use "Place0" and "Place1" and never take
    // each other's cells. With one shared identifier either row may get the other's cell, which is
    // why both labels and the line count are set on every call.
    const std::string id = layout.cellIdPerRow ? layout.cellId + std::to_string(path.row) : layout.cellId;
    auto cell = table.DequeueReusableCell(id);
    if (!cell) cell = std::make_shared<platform::TableViewCell>(platform::CellStyle::Value1, id);
    auto& detail = *cell->DetailTextLabel();
    detail.SetLineBreakMode(platform::LineBreak::WordWrap);
    if (path.row == 0) {
        cell->TextLabel()->SetText(std::string(place_texts::kAddressLabel));
        detail.SetText(owner_->PlaceAddress());
        detail.SetNumberOfLines(PlaceDetailView::kAddressLines);
    } else {
        cell->TextLabel()->SetText(layout.secondLabel);
        detail.SetText(owner_->SecondText());
        detail.SetNumberOfLines(layout.secondLines);
    }
    return cell;
}

double PlaceDetailDataSource::HeightForRowAtIndexPath(platform::TableView&, const platform::IndexPath& path) {
    if (path.section != 0) return owner_->Layout().otherRowHeight;
    // An address measured 38 high gives a row of 48.
    if (path.row == 0) return owner_->AddressSize().height + PlaceDetailView::kRowPadding;
    if (path.row == 1) return owner_->SecondTextSize().height + PlaceDetailView::kRowPadding;
    return owner_->ExtraRowHeight(path.row);
}

std::shared_ptr<platform::View> PlaceDetailDataSource::BuildHeader(platform::TableView& table) {
    auto header = std::make_shared<platform::View>(platform::Rect{0, 0, table.Frame().Width(), 100});
    auto picture = std::make_shared<platform::ImageView>(owner_->Picture());
    // With the default pictureX of 10 the picture ends at x = 75, which leaves 15 before the name
    // at x = 90.
    picture->SetFrame({owner_->Layout().pictureX, 10, 65, 65});
    picture->SetContentMode(platform::ViewContentMode::ScaleToFill);
    header->AddSubview(picture);
    auto name = std::make_shared<platform::Label>(platform::Rect{90, 10, 230, 60});
    name->SetText(owner_->PlaceName());
    // Keeps the label's own font family and changes only the size.
    name->SetFont(platform::Font::Named(name->GetFont().family, 17));
    name->SetLineBreakMode(platform::LineBreak::WordWrap);
    name->SetNumberOfLines(3);
    name->SetBackgroundColor(platform::Color::Clear());
    header->AddSubview(name);
    return header;
}

std::shared_ptr<platform::View> PlaceDetailDataSource::ViewForHeaderInSection(platform::TableView& table,
                                                                              int section) {
    if (section != 0) return nullptr;
    // A header that is not kept picks up the owner's current picture and name at each request and
    // is not recorded, so HeaderView finds nothing for it.
    if (!owner_->Layout().keepsHeader) return BuildHeader(table);
    // The lookup adds an empty entry on the first request and the next line fills it. Later
    // requests return the same view, with the picture and name it was built with.
    auto& kept = headerViews_[section];
    if (!kept) kept = BuildHeader(table);
    return kept;
}

double PlaceDetailDataSource::HeightForHeaderInSection(platform::TableView&, int section) {
    return section == 0 ? PlaceDetailView::kHeaderHeight : 0;
}

std::shared_ptr<platform::View> PlaceDetailDataSource::ViewForFooterInSection(platform::TableView& table,
                                                                              int section) {
    if (section != 0) return nullptr;
    auto& kept = footerViews_[section];
    // When MakeFooter returns null, as in the base, the entry stays empty and the owner is asked
    // again at the next request.
    if (!kept) kept = owner_->MakeFooter(table);
    return kept;
}

double PlaceDetailDataSource::HeightForFooterInSection(platform::TableView&, int section) {
    return section == 0 ? owner_->FooterHeight() : 0;
}

std::shared_ptr<platform::View> PlaceDetailDataSource::HeaderView(int section) const {
    // Uses find because the indexing operator would insert an entry and cannot be called in a
    // const method.
    auto found = headerViews_.find(section);
    return found == headerViews_.end() ? nullptr : found->second;
}

std::shared_ptr<platform::View> PlaceDetailDataSource::FooterView(int section) const {
    auto found = footerViews_.find(section);
    return found == footerViews_.end() ? nullptr : found->second;
}

}  // namespace application
