#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/controls.h"

namespace platform {

class TableView;

struct IndexPath {
    int section = 0;
    int row = 0;
    friend auto operator<=>(const IndexPath&, const IndexPath&) = default;
};

enum class CellStyle : int { Default = 0, Value1 = 1, Value2 = 2, Subtitle = 3 };
enum class CellAccessory : int {
    None = 0,
    DisclosureIndicator = 1,
    DetailDisclosureButton = 2,
    Checkmark = 3
};
enum class CellSelectionStyle : int { None = 0, Blue = 1, Gray = 2 };
enum class TableStyle : int { Plain = 0, Grouped = 1 };
enum class TableSeparatorStyle : int { None = 0, SingleLine = 1, SingleLineEtched = 2 };
// Where a row scrolled to lands in the table: values as the program sets them.
enum class TableViewScrollPosition : int { None = 0, Top = 1, Middle = 2, Bottom = 3 };

// A row of a table. Its text labels and image view are made, and put into the content view,
// the first time the program asks for them, as the phone does: a cell whose program adds its
// own views without using them has only those in its content view, in the order added. Made
// later, they go beneath the program's own views (a badge stays above the labels).
//
// Layout: the picture at the left, scaled down with its aspect kept where it is taller than the
// row; in the value style (Value1) the text label takes the width of its text (up to half the
// room when the detail needs the rest) and the detail the room left on the right, so that a
// detail of several lines wraps in the widest room there is.
class TableViewCell : public View {
public:
    explicit TableViewCell(CellStyle style = CellStyle::Default, std::string reuseIdentifier = {});

    CellStyle Style() const { return style_; }
    const std::string& ReuseIdentifier() const { return reuseIdentifier_; }
    const std::shared_ptr<Label>& TextLabel() const;
    // None for the default style.
    const std::shared_ptr<Label>& DetailTextLabel() const;
    const std::shared_ptr<platform::ImageView>& GetImageView() const;
    // The same without making them (nullptr while unused).
    const Label* UsedTextLabel() const { return textLabel_.get(); }
    const Label* UsedDetailTextLabel() const { return detailLabel_.get(); }
    const platform::ImageView* UsedImageView() const { return imageView_.get(); }
    // Whether the view is one of the cell's own labels or image view.
    bool IsBuiltInView(const View* view) const;
    const std::shared_ptr<View>& ContentView() const { return contentView_; }
    CellAccessory Accessory() const { return accessory_; }
    // Its mark is drawn above the content view, so that no content covers it.
    void SetAccessory(CellAccessory accessory);
    const std::shared_ptr<View>& AccessoryView() const { return accessoryView_; }
    void SetAccessoryView(std::shared_ptr<View> view);
    CellSelectionStyle SelectionStyle() const { return selectionStyle_; }
    void SetSelectionStyle(CellSelectionStyle style) { selectionStyle_ = style; }
    bool Selected() const { return selected_; }
    virtual void SetSelected(bool selected, bool animated = false);
    // While a finger is down on the row of a table that allows selection.
    bool Highlighted() const { return highlighted_; }
    virtual void SetHighlighted(bool highlighted, bool animated = false);
    // While its table is in editing mode.
    bool IsEditing() const { return editing_; }
    virtual void SetEditing(bool editing, bool animated = false);

    // Called when the cell leaves the reuse queue for a new row.
    virtual void PrepareForReuse() {}

    void LayoutSubviews() override;
    void TouchesBegan(const TouchSet& touches, const TouchEvent& event) override;
    void TouchesEnded(const TouchSet& touches, const TouchEvent& event) override;
    void TouchesMoved(const TouchSet& touches, const TouchEvent& event) override;
    void TouchesCancelled(const TouchSet& touches, const TouchEvent& event) override;

    // The selection band and the separator, on the cell's white.
    void Draw(cairo_t* context, Rect rect) override;
    // The row's own line is the table's; this describes what the program added to the cell
    // (its content view's other views and the accessory view).
    void Describe(ScreenDescription& out) override;
    // The row's texts: the main text and the detail text, " | " between them.
    std::string RowText() const;

private:
    friend class TableView;
    class AccessoryMark;
    void Unhighlight();
    // Puts a built-in view into the content view beneath the program's own views.
    void AddBuiltInView(const std::shared_ptr<View>& view) const;
    void PlaceAccessoryMark();

    CellStyle style_;
    std::string reuseIdentifier_;
    std::shared_ptr<View> contentView_;
    mutable std::shared_ptr<Label> textLabel_;
    mutable std::shared_ptr<Label> detailLabel_;
    mutable std::shared_ptr<platform::ImageView> imageView_;
    std::shared_ptr<View> accessoryView_;
    std::shared_ptr<AccessoryMark> accessoryMark_;
    CellAccessory accessory_ = CellAccessory::None;
    CellSelectionStyle selectionStyle_ = CellSelectionStyle::Blue;
    bool selected_ = false;
    bool highlighted_ = false;
    bool editing_ = false;
    bool touchDown_ = false;
    TableView* table_ = nullptr;
};

// The table's data source and delegate in one object, as the program's table sources are.
// The table keeps its source alive; a source holds its owner by a raw or weak pointer.
class TableViewSource : public Object {
public:
    virtual int NumberOfSectionsInTableView(TableView& table);
    virtual int NumberOfRowsInSection(TableView& table, int section) = 0;
    virtual std::shared_ptr<TableViewCell> CellForRowAtIndexPath(TableView& table, const IndexPath& path) = 0;
    virtual std::string TitleForHeaderInSection(TableView& table, int section);
    // Default: the table's RowHeight.
    virtual double HeightForRowAtIndexPath(TableView& table, const IndexPath& path);
    // Default (kAutomaticHeight): the table's SectionHeaderHeight for a section with a title or
    // a header view, none for another (a grouped table adds room around its titles).
    virtual double HeightForHeaderInSection(TableView& table, int section);
    // Asked each time the section's header scrolls into view; the table shows it in the header's
    // place at its own size, as it does footer views.
    virtual std::shared_ptr<View> ViewForHeaderInSection(TableView& table, int section);
    // Default: the table's SectionFooterHeight.
    virtual double HeightForFooterInSection(TableView& table, int section);
    virtual std::shared_ptr<View> ViewForFooterInSection(TableView& table, int section);
    virtual void DidSelectRowAtIndexPath(TableView& table, const IndexPath& path);
    // The section index down the table's right edge (none by default) and the section an entry
    // jumps to (by default the entry's position).
    virtual std::vector<std::string> SectionIndexTitlesForTableView(TableView& table);
    virtual int SectionForSectionIndexTitle(TableView& table, const std::string& title, int index);

    static constexpr double kAutomaticHeight = -1;
};

// A scrolling list of sections and rows. Only the cells of rows inside the visible window
// (the bounds) exist as subviews; a cell scrolled out goes to the reuse queue of its
// identifier, where CellForRowAtIndexPath of the source may take it back.
//
// The table (re)loads on ReloadData and, after SetSource, on the first question asked of it
// (a cell, the visible rows, a touch, layout).
class TableView : public ScrollView {
public:
    explicit TableView(TableStyle style = TableStyle::Plain);
    TableView(Rect frame, TableStyle style);

    TableStyle Style() const { return style_; }
    void SetStyle(TableStyle style) { style_ = style; }
    TableSeparatorStyle SeparatorStyle() const { return separatorStyle_; }
    void SetSeparatorStyle(TableSeparatorStyle style) { separatorStyle_ = style; }
    bool AllowsSelection() const { return allowsSelection_; }
    void SetAllowsSelection(bool allows) { allowsSelection_ = allows; }
    bool AllowsSelectionDuringEditing() const { return allowsSelectionDuringEditing_; }
    void SetAllowsSelectionDuringEditing(bool allows) { allowsSelectionDuringEditing_ = allows; }
    double RowHeight() const { return rowHeight_; }
    void SetRowHeight(double height) { rowHeight_ = height; }
    double SectionHeaderHeight() const { return headerHeight_; }
    void SetSectionHeaderHeight(double height) { headerHeight_ = height; }
    // Unless set, the style's: 10 below each section of a grouped table (however the style was
    // set, by the constructor or by a nib), none in a plain one.
    double SectionFooterHeight() const;
    void SetSectionFooterHeight(double height) { footerHeight_ = height; }

    void SetSource(std::shared_ptr<TableViewSource> source);
    TableViewSource* Source() const { return source_.get(); }

    // Asks the source again for everything; visible cells go to the reuse queue first and the
    // selection is cleared. The offset is kept as far as the new content reaches.
    void ReloadData();
    void LayoutIfNeeded();
    std::shared_ptr<TableViewCell> DequeueReusableCell(const std::string& identifier);

    int NumberOfSections();
    int NumberOfRowsInSection(int section);
    // The visible cell of the row, or nullptr when the row is not visible.
    std::shared_ptr<TableViewCell> CellForRowAtIndexPath(const IndexPath& path);
    std::vector<std::shared_ptr<TableViewCell>> VisibleCells();
    std::vector<IndexPath> IndexPathsForVisibleRows();
    std::optional<IndexPath> IndexPathForCell(const TableViewCell* cell);
    Rect RectForRowAtIndexPath(const IndexPath& path);
    Rect RectForHeaderInSection(int section);
    Rect RectForFooterInSection(int section);
    std::string HeaderTitle(int section);
    // The header and footer views the source gave for the visible sections.
    std::shared_ptr<View> HeaderView(int section);
    std::shared_ptr<View> FooterView(int section);
    // The section index the source gave at the last load.
    const std::vector<std::string>& SectionIndexTitles();
    // A person touched entry `index` of the section index: the section it stands for scrolls to
    // the top (as far as the content allows). False when there is no such entry.
    bool SectionIndexTapped(int index);
    std::size_t ReuseQueueSize(const std::string& identifier) const;

    // Programmatic selection raises nothing; the row scrolls to the position asked for.
    void SelectRow(const IndexPath& path, bool animated = false,
                   TableViewScrollPosition position = TableViewScrollPosition::None);
    void DeselectRow(const IndexPath& path, bool animated = false);
    std::optional<IndexPath> IndexPathForSelectedRow() const { return selected_; }
    // Scrolls the least needed so that the row is fully visible.
    void ScrollToRow(const IndexPath& path, bool animated = false);
    // Scrolls so that the row stands at the top, middle or bottom (as far as the content
    // allows); None scrolls the least needed.
    void ScrollToRow(const IndexPath& path, TableViewScrollPosition position, bool animated = false);
    // Scrolls so that the section's header stands at the top (as far as the content allows).
    void ScrollToSection(int section, bool animated = false);

    bool IsEditing() const { return editing_; }
    // Tells the visible cells, and every cell that comes on the screen later.
    void SetEditing(bool editing, bool animated = false);
    // Whether a person's tap selects rows now (AllowsSelection, or during editing
    // AllowsSelectionDuringEditing).
    bool SelectsRowsNow() const { return editing_ ? allowsSelectionDuringEditing_ : allowsSelection_; }

    void SetFrame(Rect frame) override;

    // A person tapped the cell: selects the row and tells the source.
    void CellTapped(TableViewCell& cell);

    // A white background (grey when grouped) unless it has its own, and the section titles.
    void Draw(cairo_t* context, Rect rect) override;
    // "N: table", the section index, then per section its header and its visible rows
    // (numbered when a tap selects them, "-" otherwise), with "more rows" markers for the rows
    // scrolled out of view.
    void Describe(ScreenDescription& out) override;

protected:
    void OffsetChanged() override;

private:
    struct SectionLayout {
        double top = 0;
        double headerHeight = 0;
        bool asksHeaderView = true;
        std::vector<double> rowTops;
        std::vector<double> rowHeights;
        double footerTop = 0;
        double footerHeight = 0;
        std::string title;
    };

    void Reload();
    void KeepOffsetInContent();
    void Tile();
    void Enqueue(const std::shared_ptr<TableViewCell>& cell);
    bool ValidPath(const IndexPath& path) const;

    TableStyle style_;
    TableSeparatorStyle separatorStyle_ = TableSeparatorStyle::SingleLine;
    bool allowsSelection_ = true;
    bool allowsSelectionDuringEditing_ = false;
    double rowHeight_ = 44;
    double headerHeight_ = 22;
    std::optional<double> footerHeight_;
    std::shared_ptr<TableViewSource> source_;
    bool needsReload_ = false;
    bool tiling_ = false;
    bool editing_ = false;
    std::vector<SectionLayout> sections_;
    std::vector<std::string> indexTitles_;
    std::map<IndexPath, std::shared_ptr<TableViewCell>> visible_;
    std::map<int, std::shared_ptr<View>> headers_;
    std::map<int, std::shared_ptr<View>> footers_;
    std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>> reuse_;
    std::optional<IndexPath> selected_;
};

}  // namespace platform
