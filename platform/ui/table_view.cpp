#include "platform/ui/table_view.h"

#include <algorithm>
#include <stdexcept>

namespace platform {

namespace {

constexpr double kAccessoryWidth = 20;
constexpr double kGroupedInset = 10;

}  // namespace

TableViewCell::TableViewCell(CellStyle style, std::string reuseIdentifier)
    : style_(style),
      reuseIdentifier_(std::move(reuseIdentifier)),
      contentView_(std::make_shared<View>()),
      textLabel_(std::make_shared<Label>()),
      imageView_(std::make_shared<platform::ImageView>()) {
    AddSubview(contentView_);
    contentView_->AddSubview(imageView_);
    contentView_->AddSubview(textLabel_);
    textLabel_->SetFont(Font::BoldSystem(style == CellStyle::Subtitle ? 18 : 20));
    if (style != CellStyle::Default) {
        detailLabel_ = std::make_shared<Label>();
        detailLabel_->SetFont(Font::System(style == CellStyle::Subtitle ? 14 : 17));
        detailLabel_->SetTextColor(style == CellStyle::Value1 ? Color::FromRgb(56, 84, 135) : Color::Gray());
        contentView_->AddSubview(detailLabel_);
    }
    SetFrame({0, 0, 320, 44});  // lays the labels out
}

void TableViewCell::SetAccessoryView(std::shared_ptr<View> view) {
    if (accessoryView_) accessoryView_->RemoveFromSuperview();
    accessoryView_ = std::move(view);
    if (accessoryView_) AddSubview(accessoryView_);
    LayoutSubviews();
}

void TableViewCell::SetSelected(bool selected, bool) {
    selected_ = selected;
}

void TableViewCell::LayoutSubviews() {
    Rect bounds = Bounds();
    double accessory = accessoryView_ ? accessoryView_->Frame().Width() + 10
                                      : (accessory_ == CellAccessory::None ? 0 : kAccessoryWidth);
    contentView_->SetFrame({0, 0, std::max(0.0, bounds.Width() - accessory), bounds.Height()});
    if (accessoryView_) {
        Rect f = accessoryView_->Frame();
        accessoryView_->SetFrame(
            {bounds.Width() - f.Width() - 10, (bounds.Height() - f.Height()) / 2, f.Width(), f.Height()});
    }
    double x = 10;
    if (imageView_->GetImage()) {
        Size image = imageView_->GetImage()->GetSize();
        imageView_->SetFrame({x, (bounds.Height() - image.height) / 2, image.width, image.height});
        x += image.width + 10;
    }
    double width = contentView_->Frame().Width();
    double line = bounds.Height();
    switch (style_) {
        case CellStyle::Default:
            textLabel_->SetFrame({x, 0, std::max(0.0, width - x - 10), line});
            break;
        case CellStyle::Value1:
            textLabel_->SetFrame({x, 0, std::max(0.0, (width - x) / 2), line});
            detailLabel_->SetFrame({x + (width - x) / 2, 0, std::max(0.0, (width - x) / 2 - 10), line});
            detailLabel_->SetTextAlignment(Alignment::Right);
            break;
        case CellStyle::Value2:
            textLabel_->SetFrame({x, 0, 70, line});
            detailLabel_->SetFrame({x + 80, 0, std::max(0.0, width - x - 90), line});
            break;
        case CellStyle::Subtitle:
            textLabel_->SetFrame({x, 2, std::max(0.0, width - x - 10), line * 0.55});
            detailLabel_->SetFrame({x, line * 0.55, std::max(0.0, width - x - 10), line * 0.4});
            break;
    }
}

void TableViewCell::TouchesBegan(const TouchSet& touches, const TouchEvent& event) {
    touchDown_ = true;
    View::TouchesBegan(touches, event);
}

void TableViewCell::TouchesMoved(const TouchSet& touches, const TouchEvent& event) {
    touchDown_ = false;  // a touch that moves is a scroll, not a tap
    View::TouchesMoved(touches, event);
}

void TableViewCell::TouchesEnded(const TouchSet& touches, const TouchEvent& event) {
    bool tapped = touchDown_;
    touchDown_ = false;
    View::TouchesEnded(touches, event);
    if (tapped && table_) table_->CellTapped(*this);
}

void TableViewCell::TouchesCancelled(const TouchSet& touches, const TouchEvent& event) {
    touchDown_ = false;
    View::TouchesCancelled(touches, event);
}

int TableViewSource::NumberOfSectionsInTableView(TableView&) {
    return 1;
}
std::string TableViewSource::TitleForHeaderInSection(TableView&, int) {
    return {};
}
double TableViewSource::HeightForRowAtIndexPath(TableView& table, const IndexPath&) {
    return table.RowHeight();
}
double TableViewSource::HeightForFooterInSection(TableView& table, int) {
    return table.SectionFooterHeight();
}
std::shared_ptr<View> TableViewSource::ViewForFooterInSection(TableView&, int) {
    return nullptr;
}
void TableViewSource::DidSelectRowAtIndexPath(TableView&, const IndexPath&) {}

TableView::TableView(TableStyle style) : TableView(Rect{0, 0, 320, 416}, style) {}

TableView::TableView(Rect frame, TableStyle style) : ScrollView(frame), style_(style) {
    if (style == TableStyle::Grouped) footerHeight_ = 10;
}

void TableView::SetSource(std::shared_ptr<TableViewSource> source) {
    source_ = std::move(source);
    needsReload_ = true;
}

void TableView::LayoutIfNeeded() {
    if (needsReload_) Reload();
}

void TableView::ReloadData() {
    Reload();
}

void TableView::Enqueue(const std::shared_ptr<TableViewCell>& cell) {
    cell->RemoveFromSuperview();
    cell->table_ = nullptr;
    cell->SetSelected(false);
    if (!cell->ReuseIdentifier().empty()) reuse_[cell->ReuseIdentifier()].push_back(cell);
}

void TableView::Reload() {
    needsReload_ = false;
    for (auto& [path, cell] : visible_) Enqueue(cell);
    visible_.clear();
    for (auto& [section, footer] : footers_) footer->RemoveFromSuperview();
    footers_.clear();
    selected_.reset();
    sections_.clear();
    if (!source_) {
        SetContentSize({Frame().Width(), 0});
        return;
    }
    auto keep = source_;  // the source may replace itself from inside a callback
    int count = std::max(0, keep->NumberOfSectionsInTableView(*this));
    double y = 0;
    for (int s = 0; s < count; ++s) {
        SectionLayout section;
        section.top = y;
        section.title = keep->TitleForHeaderInSection(*this, s);
        if (style_ == TableStyle::Grouped) {
            section.headerHeight = section.title.empty() ? kGroupedInset : headerHeight_ + 24;
        } else {
            section.headerHeight = section.title.empty() ? 0 : headerHeight_;
        }
        y += section.headerHeight;
        int rows = std::max(0, keep->NumberOfRowsInSection(*this, s));
        for (int r = 0; r < rows; ++r) {
            double height = keep->HeightForRowAtIndexPath(*this, {s, r});
            section.rowTops.push_back(y);
            section.rowHeights.push_back(height);
            y += height;
        }
        section.footerTop = y;
        section.footerHeight = keep->HeightForFooterInSection(*this, s);
        y += section.footerHeight;
        sections_.push_back(std::move(section));
    }
    SetContentSize({Frame().Width(), y});
    Tile();
}

void TableView::Tile() {
    if (tiling_ || !source_) return;
    tiling_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{tiling_};
    auto keep = source_;
    double top = ContentOffset().y;
    double bottom = top + Frame().Height();
    auto inWindow = [&](double y, double height) { return height > 0 && y < bottom && y + height > top; };

    for (auto it = visible_.begin(); it != visible_.end();) {
        const auto& [path, cell] = *it;
        const auto& section = sections_[path.section];
        if (!inWindow(section.rowTops[path.row], section.rowHeights[path.row])) {
            Enqueue(cell);
            it = visible_.erase(it);
        } else {
            ++it;
        }
    }
    double inset = style_ == TableStyle::Grouped ? kGroupedInset : 0;
    double width = Frame().Width() - 2 * inset;
    for (int s = 0; s < static_cast<int>(sections_.size()); ++s) {
        const auto& section = sections_[s];
        for (int r = 0; r < static_cast<int>(section.rowTops.size()); ++r) {
            IndexPath path{s, r};
            if (!inWindow(section.rowTops[r], section.rowHeights[r]) || visible_.count(path)) continue;
            auto cell = keep->CellForRowAtIndexPath(*this, path);
            if (!cell)
                throw std::logic_error("the table source gave no cell for row " + std::to_string(r) +
                                       " of section " + std::to_string(s));
            cell->table_ = this;
            cell->SetFrame({inset, section.rowTops[r], width, section.rowHeights[r]});
            cell->LayoutSubviews();
            cell->SetSelected(selected_ == path);
            AddSubview(cell);
            visible_[path] = cell;
        }
        bool footerVisible = inWindow(section.footerTop, section.footerHeight);
        if (footerVisible && !footers_.count(s)) {
            if (auto footer = keep->ViewForFooterInSection(*this, s)) {
                Rect f = footer->Frame();
                footer->SetFrame({f.X(), section.footerTop + f.Y(), f.Width(), f.Height()});
                AddSubview(footer);
                footers_[s] = footer;
            }
        } else if (!footerVisible && footers_.count(s)) {
            footers_[s]->RemoveFromSuperview();
            footers_.erase(s);
        }
    }
}

std::shared_ptr<TableViewCell> TableView::DequeueReusableCell(const std::string& identifier) {
    auto it = reuse_.find(identifier);
    if (it == reuse_.end() || it->second.empty()) return nullptr;
    auto cell = it->second.back();
    it->second.pop_back();
    cell->PrepareForReuse();
    return cell;
}

std::size_t TableView::ReuseQueueSize(const std::string& identifier) const {
    auto it = reuse_.find(identifier);
    return it == reuse_.end() ? 0 : it->second.size();
}

int TableView::NumberOfSections() {
    LayoutIfNeeded();
    return static_cast<int>(sections_.size());
}

int TableView::NumberOfRowsInSection(int section) {
    LayoutIfNeeded();
    if (section < 0 || section >= static_cast<int>(sections_.size())) return 0;
    return static_cast<int>(sections_[section].rowTops.size());
}

bool TableView::ValidPath(const IndexPath& path) const {
    return path.section >= 0 && path.section < static_cast<int>(sections_.size()) && path.row >= 0 &&
           path.row < static_cast<int>(sections_[path.section].rowTops.size());
}

std::shared_ptr<TableViewCell> TableView::CellForRowAtIndexPath(const IndexPath& path) {
    LayoutIfNeeded();
    auto it = visible_.find(path);
    return it == visible_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::VisibleCells() {
    LayoutIfNeeded();
    std::vector<std::shared_ptr<TableViewCell>> cells;
    for (const auto& [path, cell] : visible_) cells.push_back(cell);
    return cells;
}

std::vector<IndexPath> TableView::IndexPathsForVisibleRows() {
    LayoutIfNeeded();
    std::vector<IndexPath> paths;
    for (const auto& [path, cell] : visible_) paths.push_back(path);
    return paths;
}

std::optional<IndexPath> TableView::IndexPathForCell(const TableViewCell* cell) {
    for (const auto& [path, visible] : visible_) {
        if (visible.get() == cell) return path;
    }
    return std::nullopt;
}

Rect TableView::RectForRowAtIndexPath(const IndexPath& path) {
    LayoutIfNeeded();
    if (!ValidPath(path)) return {};
    const auto& section = sections_[path.section];
    return {0, section.rowTops[path.row], Frame().Width(), section.rowHeights[path.row]};
}

Rect TableView::RectForHeaderInSection(int section) {
    LayoutIfNeeded();
    if (section < 0 || section >= static_cast<int>(sections_.size())) return {};
    return {0, sections_[section].top, Frame().Width(), sections_[section].headerHeight};
}

Rect TableView::RectForFooterInSection(int section) {
    LayoutIfNeeded();
    if (section < 0 || section >= static_cast<int>(sections_.size())) return {};
    return {0, sections_[section].footerTop, Frame().Width(), sections_[section].footerHeight};
}

std::string TableView::HeaderTitle(int section) {
    LayoutIfNeeded();
    if (section < 0 || section >= static_cast<int>(sections_.size())) return {};
    return sections_[section].title;
}

std::shared_ptr<View> TableView::FooterView(int section) {
    LayoutIfNeeded();
    auto it = footers_.find(section);
    return it == footers_.end() ? nullptr : it->second;
}

void TableView::SelectRow(const IndexPath& path, bool) {
    LayoutIfNeeded();
    if (!ValidPath(path)) return;
    if (selected_) {
        if (auto old = visible_.find(*selected_); old != visible_.end()) old->second->SetSelected(false);
    }
    selected_ = path;
    if (auto cell = visible_.find(path); cell != visible_.end()) cell->second->SetSelected(true);
}

void TableView::DeselectRow(const IndexPath& path, bool) {
    if (selected_ != path) return;
    selected_.reset();
    if (auto cell = visible_.find(path); cell != visible_.end()) cell->second->SetSelected(false);
}

void TableView::ScrollToRow(const IndexPath& path, bool animated) {
    Rect row = RectForRowAtIndexPath(path);
    if (row.IsEmpty()) return;
    double top = ContentOffset().y;
    double height = Frame().Height();
    double y = top;
    if (row.Y() < top) {
        y = row.Y();
    } else if (row.MaxY() > top + height) {
        y = row.MaxY() - height;
    }
    if (y != top) SetContentOffset({ContentOffset().x, y}, animated);
}

void TableView::SetFrame(Rect frame) {
    ScrollView::SetFrame(frame);
    if (!needsReload_ && source_ && !sections_.empty()) Tile();
}

void TableView::OffsetChanged() {
    if (needsReload_) {
        Reload();
    } else {
        Tile();
    }
}

void TableView::CellTapped(TableViewCell& cell) {
    auto path = IndexPathForCell(&cell);
    if (!path || !allowsSelection_ || !source_) return;
    SelectRow(*path);
    auto keep = source_;
    keep->DidSelectRowAtIndexPath(*this, *path);
}

}  // namespace platform
