/*
 * Lays out a scrolling list of sections and rows, keeping subviews only for what the visible
 * window touches. Reload asks the source for titles and heights and turns them into offsets
 * running from top to bottom; Tile compares those offsets with the window and adds or removes
 * cells, headers and footers. Scrolling and resizing need Tile alone, unless a load is pending.
 * Cells that leave wait in reuse_ under their identifier until the source dequeues them. A tap
 * travels back through the cell's table_ pointer to CellTapped, which selects the row and then
 * tells the source. The paths in visible_ index sections_ directly, so the two must change
 * together.
 */
#include "platform/ui/table_view.h"

#include <algorithm>
#include <stdexcept>

#include "platform/ui/cell_accessory_mark.h"

namespace platform {

namespace {

// The width the content view gives up for a standard mark. A view of the program's own takes its
// own width plus 10 instead.
constexpr double kAccessoryWidth = 20;
// Serves three places: the side inset of grouped rows, the default footer height of a grouped
// table, and the header height of a grouped section without a title or view.
constexpr double kGroupedInset = 10;
constexpr double kMargin = 10;

// As the phone's cell styles: the value style's caption is smaller, leaving its detail room.
double TextLabelFontSize(CellStyle style) {
    switch (style) {
        case CellStyle::Subtitle:
            return 18;
        case CellStyle::Value1:
            return 17;
        default:
            return 20;
    }
}

}  // namespace

TableViewCell::TableViewCell(CellStyle style, std::string reuseIdentifier)
    : style_(style), reuseIdentifier_(std::move(reuseIdentifier)), contentView_(std::make_shared<View>()) {
    // Added before any accessory, so that the accessory view and the mark come after it and lie
    // above the content.
    AddSubview(contentView_);
    SetFrame({0, 0, 320, 44});
}

// Counts the built-in views at the front of the content view and inserts after them. With [text
// label, badge] present, a new detail label gets index 1, giving [text label, detail label,
// badge]. The count relies on built-in views staying together at the front.
void TableViewCell::AddBuiltInView(const std::shared_ptr<View>& view) const {
    const auto subviews = contentView_->Subviews();
    std::size_t below = 0;
    while (below < subviews.size() && IsBuiltInView(subviews[below].get())) ++below;
    contentView_->InsertSubview(view, below);
}

const std::shared_ptr<Label>& TableViewCell::TextLabel() const {
    if (!textLabel_) {
        auto label = std::make_shared<Label>();
        label->SetBackgroundColor(Color::Clear());
        label->SetFont(Font::BoldSystem(TextLabelFontSize(style_)));
        AddBuiltInView(label);
        textLabel_ = std::move(label);
        // Must follow the assignment above, since the layout reaches the label through textLabel_.
        // The cast is needed because this getter is const while the layout is not.
        const_cast<TableViewCell*>(this)->LayoutSubviews();
    }
    return textLabel_;
}

const std::shared_ptr<Label>& TableViewCell::DetailTextLabel() const {
    // The default style has no detail label, so the result there is a null pointer that callers
    // must check for.
    if (!detailLabel_ && style_ != CellStyle::Default) {
        auto label = std::make_shared<Label>();
        label->SetBackgroundColor(Color::Clear());
        label->SetFont(Font::System(style_ == CellStyle::Subtitle ? 14 : 17));
        label->SetTextColor(style_ == CellStyle::Value1 ? Color::FromRgb(56, 84, 135) : Color::Gray());
        AddBuiltInView(label);
        detailLabel_ = std::move(label);
        const_cast<TableViewCell*>(this)->LayoutSubviews();
    }
    return detailLabel_;
}

// No layout is run here, unlike for the labels: LayoutSubviews passes over an image view until it
// has a picture.
const std::shared_ptr<platform::ImageView>& TableViewCell::GetImageView() const {
    if (!imageView_) {
        auto view = std::make_shared<platform::ImageView>();
        AddBuiltInView(view);
        imageView_ = std::move(view);
    }
    return imageView_;
}

bool TableViewCell::IsBuiltInView(const View* view) const {
    // Without the null test, a null view would equal the pointer of a label not yet made and count
    // as built in.
    return view && (view == textLabel_.get() || view == detailLabel_.get() || view == imageView_.get());
}

// Reads the fields, not the getters, so that asking for the text makes no labels. "Sound" with
// detail "On" gives "Sound | On"; an empty detail adds no separator.
std::string TableViewCell::RowText() const {
    std::string text = textLabel_ ? textLabel_->Text() : std::string();
    if (detailLabel_ && !detailLabel_->Text().empty()) text += " | " + detailLabel_->Text();
    return text;
}

void TableViewCell::SetAccessoryView(std::shared_ptr<View> view) {
    // The old view goes first, while the cell still holds it. Passing null ends here with no view,
    // and PlaceAccessoryMark then brings back the mark that accessory_ asks for.
    if (accessoryView_) accessoryView_->RemoveFromSuperview();
    accessoryView_ = std::move(view);
    if (accessoryView_) AddSubview(accessoryView_);
    PlaceAccessoryMark();
    LayoutSubviews();
}

void TableViewCell::SetAccessory(CellAccessory accessory) {
    accessory_ = accessory;
    PlaceAccessoryMark();
}

// A view of the program's own stands in the accessory's place instead of the mark.
void TableViewCell::PlaceAccessoryMark() {
    bool wanted = accessory_ != CellAccessory::None && !accessoryView_;
    // A mark is made for one kind, so a change of kind drops it and a new one is made below. With
    // the same kind the object stays and only its frame is renewed.
    if (accessoryMark_ && (!wanted || accessoryMark_->Kind() != accessory_)) {
        accessoryMark_->RemoveFromSuperview();
        accessoryMark_.reset();
    }
    if (!wanted) return;
    if (!accessoryMark_) {
        accessoryMark_ = std::make_shared<AccessoryMark>(accessory_);
        AddSubview(accessoryMark_);
    }
    Rect bounds = Bounds();
    accessoryMark_->SetFrame(
        {bounds.Width() - AccessoryMark::kWidth, 0, AccessoryMark::kWidth, bounds.Height()});
}

void TableViewCell::SetSelected(bool selected, bool) {
    selected_ = selected;
}

void TableViewCell::SetHighlighted(bool highlighted, bool) {
    highlighted_ = highlighted;
}

void TableViewCell::SetEditing(bool editing, bool) {
    editing_ = editing;
}

void TableViewCell::Unhighlight() {
    // The virtual setter runs only when there is something to undo, so an override is not called
    // for each touch or enqueue of a cell that was not highlighted.
    if (highlighted_) SetHighlighted(false, false);
}

void TableViewCell::LayoutSubviews() {
    Rect bounds = Bounds();
    // In a row 320 wide, a standard mark leaves the content 300; an accessory view 50 wide takes
    // 60, leaving 260, and itself starts at 260.
    double accessory = accessoryView_ ? accessoryView_->Frame().Width() + 10
                                      : (accessory_ == CellAccessory::None ? 0 : kAccessoryWidth);
    contentView_->SetFrame({0, 0, std::max(0.0, bounds.Width() - accessory), bounds.Height()});
    if (accessoryView_) {
        // The accessory view keeps its own size, so the program must size it beforehand. It is
        // centred in height: 30 high in a row of 44 starts at 7.
        Rect f = accessoryView_->Frame();
        accessoryView_->SetFrame(
            {bounds.Width() - f.Width() - 10, (bounds.Height() - f.Height()) / 2, f.Width(), f.Height()});
    }
    // Repeated at each layout so that the mark follows the right edge and the height of a row
    // whose size has changed.
    PlaceAccessoryMark();
    // The left edge of the text, moved right past the picture if there is one.
    double x = kMargin;
    if (imageView_ && imageView_->GetImage()) {
        // Within the row: a taller picture is scaled down, its aspect kept.
        Size image = imageView_->GetImage()->GetSize();
        // A picture of 80 by 88 in a row of 44 gets scale 0.5, becomes 40 by 44, and the text then
        // starts at 60. Smaller pictures are not enlarged. The test against 0 keeps the division
        // valid.
        if (image.height > bounds.Height() && image.height > 0) {
            double scale = bounds.Height() / image.height;
            image = {image.width * scale, bounds.Height()};
        }
        imageView_->SetFrame({x, (bounds.Height() - image.height) / 2, image.width, image.height});
        x += image.width + kMargin;
    }
    // Read from the content view, which was sized above, so the labels already leave room for the
    // accessory.
    double width = contentView_->Frame().Width();
    double line = bounds.Height();
    // Labels not made yet are null and are passed over, so each style can place both without
    // asking.
    auto place = [](const std::shared_ptr<Label>& label, Rect frame) {
        if (label) label->SetFrame(frame);
    };
    switch (style_) {
        case CellStyle::Default:
            place(textLabel_, {x, 0, std::max(0.0, width - x - kMargin), line});
            break;
        case CellStyle::Value1: {
            // With a content width of 300 and no picture, room is 280. Texts of 200 and 50 fit:
            // the text gets 200 and the detail 70 from 220. Texts of 250 and 200 do not: the text
            // gets 140 and the detail 130 from 160.
            double room = std::max(0.0, width - x - kMargin);
            auto natural = [](const std::shared_ptr<Label>& label) {
                return label ? TextMetrics::Width(label->Text(), label->GetFont()) : 0.0;
            };
            // The text label takes the width of its text where the detail leaves room for it;
            // where both are long, it takes at most half the room.
            double text =
                std::min(natural(textLabel_), std::max(room / 2, room - kMargin - natural(detailLabel_)));
            place(textLabel_, {x, 0, text, line});
            // Without text there is no gap to keep, so the detail starts at the left edge and has
            // the whole room.
            double detailX = text > 0 ? x + text + kMargin : x;
            place(detailLabel_, {detailX, 0, std::max(0.0, x + room - detailX), line});
            // Set at every layout, so another alignment given to this style's detail label does
            // not last.
            if (detailLabel_) detailLabel_->SetTextAlignment(Alignment::Right);
            break;
        }
        case CellStyle::Value2:
            // A fixed caption column of 70, a gap of 10, then the detail; the 90 taken from its
            // width is that 80 plus the right margin.
            place(textLabel_, {x, 0, 70, line});
            place(detailLabel_, {x + 80, 0, std::max(0.0, width - x - 90), line});
            break;
        case CellStyle::Subtitle:
            // Without a subtitle the text stands in the middle of the row, as in a plain cell.
            if (!detailLabel_ || detailLabel_->Text().empty()) {
                place(textLabel_, {x, 0, std::max(0.0, width - x - 10), line});
            } else {
                // In a row of 44 the text runs from 2 to 26.2 and the detail from 24.2 to 41.8, so
                // their frames overlap slightly.
                place(textLabel_, {x, 2, std::max(0.0, width - x - 10), line * 0.55});
            }
            place(detailLabel_, {x, line * 0.55, std::max(0.0, width - x - 10), line * 0.4});
            break;
    }
}

void TableViewCell::TouchesBegan(const TouchSet& touches, const TouchEvent& event) {
    touchDown_ = true;
    // A selection style of None suppresses only the highlight. touchDown_ is set regardless, and
    // the tap still reaches the table, which decides about selection itself.
    if (table_ && table_->SelectsRowsNow() && selectionStyle_ != CellSelectionStyle::None)
        SetHighlighted(true, false);
    View::TouchesBegan(touches, event);
}

void TableViewCell::TouchesMoved(const TouchSet& touches, const TouchEvent& event) {
    touchDown_ = false;  // a touch that moves is a scroll, not a tap
    Unhighlight();
    View::TouchesMoved(touches, event);
}

void TableViewCell::TouchesEnded(const TouchSet& touches, const TouchEvent& event) {
    // Remembered before the flag is cleared, since the tap is reported only at the end.
    bool tapped = touchDown_;
    touchDown_ = false;
    Unhighlight();
    View::TouchesEnded(touches, event);
    // Comes last because the source may reload the table from its callback, which puts this cell
    // into the reuse queue and clears table_.
    if (tapped && table_) table_->CellTapped(*this);
}

void TableViewCell::TouchesCancelled(const TouchSet& touches, const TouchEvent& event) {
    // A cancelled touch ends without a tap, so the table is not told.
    touchDown_ = false;
    Unhighlight();
    View::TouchesCancelled(touches, event);
}

int TableViewSource::NumberOfSectionsInTableView(TableView&) {
    return 1;
}
std::string TableViewSource::TitleForHeaderInSection(TableView&, int) {
    return {};
}
// Asked during Reload and stored there, so a later change of the table's row height shows only
// after the next load.
double TableViewSource::HeightForRowAtIndexPath(TableView& table, const IndexPath&) {
    return table.RowHeight();
}
// Reload treats any negative answer as automatic; zero is a real height and hides the header.
double TableViewSource::HeightForHeaderInSection(TableView&, int) {
    return kAutomaticHeight;
}
std::shared_ptr<View> TableViewSource::ViewForHeaderInSection(TableView&, int) {
    return nullptr;
}
double TableViewSource::HeightForFooterInSection(TableView& table, int) {
    return table.SectionFooterHeight();
}
std::shared_ptr<View> TableViewSource::ViewForFooterInSection(TableView&, int) {
    return nullptr;
}
void TableViewSource::DidSelectRowAtIndexPath(TableView&, const IndexPath&) {}
std::vector<std::string> TableViewSource::SectionIndexTitlesForTableView(TableView&) {
    return {};
}
// Fits an index with one entry for each section; a source whose index skips sections must map the
// entries itself.
int TableViewSource::SectionForSectionIndexTitle(TableView&, const std::string&, int index) {
    return index;
}

TableView::TableView(TableStyle style) : TableView(Rect{0, 0, 320, 416}, style) {}

TableView::TableView(Rect frame, TableStyle style) : ScrollView(frame), style_(style) {}

double TableView::SectionFooterHeight() const {
    // Worked out at each call, so a change of style still counts as long as no height has been
    // set.
    return footerHeight_.value_or(style_ == TableStyle::Grouped ? kGroupedInset : 0);
}

void TableView::SetSource(std::shared_ptr<TableViewSource> source) {
    source_ = std::move(source);
    // Only marks the load. The old cells stay in place until the next question, offset change or
    // ReloadData runs Reload.
    needsReload_ = true;
}

void TableView::LayoutIfNeeded() {
    if (needsReload_) Reload();
}

void TableView::ReloadData() {
    Reload();
}

// Makes a cell neutral before another row takes it. A cell without an identifier is not queued, so
// the table gives up its hold once the caller drops it from visible_.
void TableView::Enqueue(const std::shared_ptr<TableViewCell>& cell) {
    cell->RemoveFromSuperview();
    // The pointer is raw and counts only while the cell is shown; cleared, it keeps a touch that
    // ends later from being reported as a tap.
    cell->table_ = nullptr;
    cell->Unhighlight();
    cell->SetSelected(false);
    if (!cell->ReuseIdentifier().empty()) reuse_[cell->ReuseIdentifier()].push_back(cell);
}

void TableView::Reload() {
    // Cleared before the source is asked anything: its callbacks may question the table, and
    // LayoutIfNeeded would otherwise start Reload again from inside itself.
    needsReload_ = false;
    for (auto& [path, cell] : visible_) Enqueue(cell);
    // Emptied before sections_, because Tile looks up each visible path there without a range
    // check.
    visible_.clear();
    for (auto& [section, footer] : footers_) footer->RemoveFromSuperview();
    footers_.clear();
    for (auto& [section, header] : headers_) header->RemoveFromSuperview();
    headers_.clear();
    selected_.reset();
    sections_.clear();
    indexTitles_.clear();
    if (!source_) {
        // Without a source the content has no height, and the offset is brought back to match it.
        SetContentSize({Frame().Width(), 0});
        KeepOffsetInContent();
        return;
    }
    auto keep = source_;  // the source may replace itself from inside a callback
    // A negative count is taken as zero, as it is for rows below.
    int count = std::max(0, keep->NumberOfSectionsInTableView(*this));
    // The running bottom edge. In a plain table, a titled first section with three rows of 44 has
    // its header at 0 to 22, rows at 22, 66 and 110, and its footer at 154.
    double y = 0;
    for (int s = 0; s < count; ++s) {
        SectionLayout section;
        section.top = y;
        section.title = keep->TitleForHeaderInSection(*this, s);
        double asked = keep->HeightForHeaderInSection(*this, s);
        if (asked >= 0) {
            // A height given by the source leaves asksHeaderView at true, so Tile still asks for a
            // view if the height is above zero.
            section.headerHeight = asked;
        } else {
            // A section without a title shows its header only when the source has a view for it.
            bool shown = !section.title.empty() || keep->ViewForHeaderInSection(*this, s) != nullptr;
            // The view obtained by the test above is not kept; Tile asks for it again when the
            // header comes into the window.
            section.asksHeaderView = shown;
            if (style_ == TableStyle::Grouped) {
                // With the default header height of 22, a titled section gets 46 and an untitled
                // one 10.
                section.headerHeight = shown ? headerHeight_ + 24 : kGroupedInset;
            } else {
                section.headerHeight = shown ? headerHeight_ : 0;
            }
        }
        y += section.headerHeight;
        int rows = std::max(0, keep->NumberOfRowsInSection(*this, s));
        for (int r = 0; r < rows; ++r) {
            double height = keep->HeightForRowAtIndexPath(*this, {s, r});
            // Tops and heights grow in step, so an index valid in one is valid in the other;
            // ValidPath checks only the tops.
            section.rowTops.push_back(y);
            section.rowHeights.push_back(height);
            y += height;
        }
        section.footerTop = y;
        section.footerHeight = keep->HeightForFooterInSection(*this, s);
        y += section.footerHeight;
        // Stored only when complete: a source that asks about a section still being measured finds
        // it absent.
        sections_.push_back(std::move(section));
    }
    indexTitles_ = keep->SectionIndexTitlesForTableView(*this);
    // The size comes first because the offset's limit depends on it, and Tile comes last because
    // it reads the settled offset.
    SetContentSize({Frame().Width(), y});
    KeepOffsetInContent();
    Tile();
}

// A shorter content after a reload: the offset goes back as far as it must, so that the rows
// are seen (the program asked for nothing, so Scrolled is not raised).
void TableView::KeepOffsetInContent() {
    Point offset = ContentOffset();
    Point limit = MaximumContentOffset();
    // With a limit of 84, an offset of 300 becomes 84 and one of 50 stays. std::clamp requires the
    // limit to be no less than 0.
    Point kept{std::clamp(offset.x, 0.0, limit.x), std::clamp(offset.y, 0.0, limit.y)};
    if (kept != offset) SetBoundsOrigin(kept);
}

void TableView::Tile() {
    // Source callbacks made below may scroll or resize the table and so lead back here; the nested
    // call returns at once, leaving the maps being worked on alone.
    if (tiling_ || !source_) return;
    tiling_ = true;
    // Clears the flag on every way out, including the exception for a missing cell, which would
    // otherwise stop all later tiling.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{tiling_};
    auto keep = source_;
    double top = ContentOffset().y;
    double bottom = top + Frame().Height();
    // Touching an edge is not enough, and zero heights never count. With a window of 44 to 460, a
    // row at 0 to 44 is out, and one at 440 to 484 is in.
    auto inWindow = [&](double y, double height) { return height > 0 && y < bottom && y + height > top; };

    // Departing cells are queued before new rows are asked for, so the source can dequeue them in
    // the same pass.
    for (auto it = visible_.begin(); it != visible_.end();) {
        const auto& [path, cell] = *it;
        const auto& section = sections_[path.section];
        if (!inWindow(section.rowTops[path.row], section.rowHeights[path.row])) {
            // Must precede the erase: cell is a reference into the map entry that the erase
            // destroys.
            Enqueue(cell);
            it = visible_.erase(it);
        } else {
            ++it;
        }
    }
    double inset = style_ == TableStyle::Grouped ? kGroupedInset : 0;
    // A grouped table 320 wide gives rows of 300, starting at 10.
    double width = Frame().Width() - 2 * inset;
    for (int s = 0; s < static_cast<int>(sections_.size()); ++s) {
        const auto& section = sections_[s];
        for (int r = 0; r < static_cast<int>(section.rowTops.size()); ++r) {
            IndexPath path{s, r};
            // A row already shown keeps its cell; the source is asked again only after the row has
            // left the window or the table has reloaded.
            if (!inWindow(section.rowTops[r], section.rowHeights[r]) || visible_.count(path)) continue;
            auto cell = keep->CellForRowAtIndexPath(*this, path);
            if (!cell)
                throw std::logic_error("the table source gave no cell for row " + std::to_string(r) +
                                       " of section " + std::to_string(s));
            cell->table_ = this;
            cell->SetFrame({inset, section.rowTops[r], width, section.rowHeights[r]});
            // A reused cell may carry the mode of an earlier time. The setter runs only on a
            // difference, sparing overrides a needless call.
            if (cell->IsEditing() != editing_) cell->SetEditing(editing_, false);
            // Needed even if the frame is unchanged, because the source may have given the cell
            // new texts or a picture, and their places depend on these.
            cell->LayoutSubviews();
            // Enqueue cleared the selection, so a selected row gets it back here when it scrolls
            // into view. With nothing selected the comparison is false.
            cell->SetSelected(selected_ == path);
            AddSubview(cell);
            visible_[path] = cell;
        }
        bool headerVisible = section.asksHeaderView && inWindow(section.top, section.headerHeight);
        if (headerVisible && !headers_.count(s)) {
            if (auto header = keep->ViewForHeaderInSection(*this, s)) {
                Rect f = header->Frame();
                // The view's own y counts from the section's top: 4 in a section at 200 becomes
                // 204. Its size is left alone, whatever the header's height.
                header->SetFrame({f.X(), section.top + f.Y(), f.Width(), f.Height()});
                AddSubview(header);
                headers_[s] = header;
            }
        } else if (!headerVisible && headers_.count(s)) {
            // Header views have no reuse queue; the table lets go of the view and asks the source
            // again when the header returns. Footers below work the same way.
            headers_[s]->RemoveFromSuperview();
            headers_.erase(s);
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
    // The cell queued last is taken first. It leaves the queue here, so the table holds it again
    // only if the source returns it for a row.
    auto cell = it->second.back();
    it->second.pop_back();
    // Texts and pictures of the earlier row are still on the cell; the source or an override of
    // PrepareForReuse has to replace them.
    cell->PrepareForReuse();
    return cell;
}

std::size_t TableView::ReuseQueueSize(const std::string& identifier) const {
    // Uses find, since indexing the map would add an empty queue for an unknown identifier, which
    // a const method cannot do.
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

// Does not load by itself, so callers run LayoutIfNeeded first. The section is tested before it is
// used as an index.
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
    // The map is ordered by section and then row, so the cells come from top to bottom.
    for (const auto& [path, cell] : visible_) cells.push_back(cell);
    return cells;
}

std::vector<IndexPath> TableView::IndexPathsForVisibleRows() {
    LayoutIfNeeded();
    std::vector<IndexPath> paths;
    for (const auto& [path, cell] : visible_) paths.push_back(path);
    return paths;
}

// Searches only the visible rows, so a cell waiting in the reuse queue has no path.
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
    // Spans the table's full width, even in a grouped table whose cells are inset. An invalid path
    // gives an empty rectangle, which ScrollToRow relies on.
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

std::shared_ptr<View> TableView::HeaderView(int section) {
    LayoutIfNeeded();
    auto it = headers_.find(section);
    return it == headers_.end() ? nullptr : it->second;
}

const std::vector<std::string>& TableView::SectionIndexTitles() {
    LayoutIfNeeded();
    return indexTitles_;
}

bool TableView::SectionIndexTapped(int index) {
    LayoutIfNeeded();
    if (index < 0 || index >= static_cast<int>(indexTitles_.size()) || !source_) return false;
    auto keep = source_;
    int section = keep->SectionForSectionIndexTitle(*this, indexTitles_[index], index);
    // A section number out of range scrolls nothing, yet the result is still true, since the entry
    // itself exists.
    ScrollToSection(section);
    return true;
}

std::shared_ptr<View> TableView::FooterView(int section) {
    LayoutIfNeeded();
    auto it = footers_.find(section);
    return it == footers_.end() ? nullptr : it->second;
}

void TableView::SelectRow(const IndexPath& path, bool animated, TableViewScrollPosition position) {
    LayoutIfNeeded();
    if (!ValidPath(path)) return;
    // Scrolls before the selection changes, so that a row brought into view has its cell when it
    // is marked below.
    if (position != TableViewScrollPosition::None) ScrollToRow(path, position, animated);
    if (selected_) {
        // An old row out of view needs nothing, as its cell was cleared when queued.
        if (auto old = visible_.find(*selected_); old != visible_.end()) old->second->SetSelected(false);
    }
    // Kept even if the row has no cell now; Tile marks the cell when the row appears.
    selected_ = path;
    if (auto cell = visible_.find(path); cell != visible_.end()) cell->second->SetSelected(true);
}

void TableView::DeselectRow(const IndexPath& path, bool) {
    // A path other than the selected one leaves the selection alone.
    if (selected_ != path) return;
    selected_.reset();
    if (auto cell = visible_.find(path); cell != visible_.end()) cell->second->SetSelected(false);
}

void TableView::ScrollToRow(const IndexPath& path, bool animated) {
    ScrollToRow(path, TableViewScrollPosition::None, animated);
}

void TableView::ScrollToRow(const IndexPath& path, TableViewScrollPosition position, bool animated) {
    Rect row = RectForRowAtIndexPath(path);
    // Covers an invalid path as well as a row without height.
    if (row.IsEmpty()) return;
    double top = ContentOffset().y;
    double height = Frame().Height();
    double y = top;
    switch (position) {
        case TableViewScrollPosition::Top:
            y = row.Y();
            break;
        case TableViewScrollPosition::Middle:
            // A row at 440, 44 high, in a table 416 high gives 440 + 22 - 208 = 254; Bottom gives
            // 484 - 416 = 68.
            y = row.Y() + row.Height() / 2 - height / 2;
            break;
        case TableViewScrollPosition::Bottom:
            y = row.MaxY() - height;
            break;
        case TableViewScrollPosition::None:
            // A row already in full view moves nothing. One cut off above goes to the top edge,
            // one cut off below to the bottom edge.
            if (row.Y() < top) {
                y = row.Y();
            } else if (row.MaxY() > top + height) {
                y = row.MaxY() - height;
            }
            break;
    }
    y = std::clamp(y, 0.0, MaximumContentOffset().y);
    if (y != top) SetContentOffset({ContentOffset().x, y}, animated);
}

void TableView::ScrollToSection(int section, bool animated) {
    // Called before the range check because it performs a pending load, without which sections_
    // could be out of date.
    Rect header = RectForHeaderInSection(section);
    if (section < 0 || section >= static_cast<int>(sections_.size())) return;
    double y = std::clamp(header.Y(), 0.0, MaximumContentOffset().y);
    if (y != ContentOffset().y) SetContentOffset({ContentOffset().x, y}, animated);
}

void TableView::SetEditing(bool editing, bool animated) {
    // Stored as well as passed on, because Tile compares it with each cell that comes into view
    // later.
    editing_ = editing;
    for (auto& [path, cell] : visible_) cell->SetEditing(editing, animated);
}

void TableView::SetFrame(Rect frame) {
    ScrollView::SetFrame(frame);
    // A taller frame can uncover more rows. While a load is pending the stored offsets are out of
    // date, so tiling waits for that load.
    if (!needsReload_ && source_ && !sections_.empty()) Tile();
}

void TableView::OffsetChanged() {
    // A pending load replaces plain tiling, as the stored sections may belong to an earlier
    // source.
    if (needsReload_) {
        Reload();
    } else {
        Tile();
    }
}

void TableView::CellTapped(TableViewCell& cell) {
    auto path = IndexPathForCell(&cell);
    if (!path || !SelectsRowsNow() || !source_) return;
    // Done before the source is told, so its callback finds the new row selected and may deselect
    // it. The path is a copy and outlives a reload made there.
    SelectRow(*path);
    auto keep = source_;
    keep->DidSelectRowAtIndexPath(*this, *path);
}

}  // namespace platform
