#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/graphics/image.h"
#include "platform/ui/navigation.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"

namespace application {

class PlaceDetailDataSource;

// What tells the hall screen from the hotspot screen.
struct PlaceDetailLayout {
    std::string title;
    // The second row's label and how many lines its text may take.
    std::string secondLabel;
    int secondLines = 5;
    // Where the header's picture stands.
    double pictureX = 10;
    // Rows and sections beyond those the screen fills.
    double otherRowHeight = 28;
    // Whether the header is built once and kept, or anew at every request.
    bool keepsHeader = true;
    // The cell identifier; with the row number appended when each row has its own.
    std::string cellId;
    bool cellIdPerRow = true;
};

// One place (a hall, a hotspot): a header with its picture and name, its address and a second
// text, each row as high as its text needs, and a bar button that shows the place on the map.
// The opener sets the place (and, from the map, the picture) before pushing the screen.
class PlaceDetailView : public platform::ViewController {
public:
    static constexpr double kMeasureWidth = 200;
    static constexpr double kMeasureMaxHeight = 400;
    static constexpr double kDetailFontSize = 15;
    static constexpr double kHeaderHeight = 85;
    static constexpr double kRowPadding = 10;
    static constexpr int kAddressLines = 10;

    PlaceDetailView(std::string nibName, PlaceDetailLayout layout);

    void ViewDidLoad() override;

    const std::shared_ptr<platform::Image>& Picture() const { return picture_; }
    void SetPicture(std::shared_ptr<platform::Image> picture) { picture_ = std::move(picture); }
    platform::Size AddressSize() const { return addressSize_; }
    void SetAddressSize(platform::Size size) { addressSize_ = size; }
    platform::Size SecondTextSize() const { return secondTextSize_; }
    void SetSecondTextSize(platform::Size size) { secondTextSize_ = size; }
    const PlaceDetailLayout& Layout() const { return layout_; }
    const std::shared_ptr<platform::BarButtonItem>& MapButton() const { return mapButton_; }

    // The height the text needs wrapped by words in the detail font, within 200 x 400.
    static platform::Size MeasureText(const std::string& text);

    virtual std::string PlaceName() const = 0;
    virtual std::string PlaceAddress() const = 0;
    virtual std::string SecondText() const = 0;
    // Rows beyond the two the base fills, and their cells and heights.
    virtual int ExtraRowCount() const { return 0; }
    virtual std::shared_ptr<platform::TableViewCell> ExtraCell(platform::TableView& table, int row);
    virtual double ExtraRowHeight(int row) const;
    // The section's footer (none by default) and its height.
    virtual std::shared_ptr<platform::View> MakeFooter(platform::TableView& table);
    virtual double FooterHeight() const { return 0; }
    // The bar button: opens the place alone on its map.
    virtual void OnMapClicked(platform::Object* sender) = 0;

    // Outlets.
    std::shared_ptr<platform::TableView> tableView;

protected:
    virtual std::shared_ptr<PlaceDetailDataSource> MakeSource() = 0;

private:
    PlaceDetailLayout layout_;
    std::shared_ptr<platform::Image> picture_;
    platform::Size addressSize_;
    platform::Size secondTextSize_;
    std::shared_ptr<platform::BarButtonItem> mapButton_;
};

// The one section of the detail screen: the header, the address, the second text, the rows a
// subclass adds and its footer. Header and footer views kept are reused at every scroll-in.
class PlaceDetailDataSource : public platform::TableViewSource {
public:
    explicit PlaceDetailDataSource(PlaceDetailView& owner) : owner_(&owner) {}
    PlaceDetailView& Owner() const { return *owner_; }

    int NumberOfSectionsInTableView(platform::TableView& table) override;
    int NumberOfRowsInSection(platform::TableView& table, int section) override;
    std::shared_ptr<platform::TableViewCell> CellForRowAtIndexPath(platform::TableView& table,
                                                                   const platform::IndexPath& path) override;
    double HeightForRowAtIndexPath(platform::TableView& table, const platform::IndexPath& path) override;
    std::shared_ptr<platform::View> ViewForHeaderInSection(platform::TableView& table, int section) override;
    double HeightForHeaderInSection(platform::TableView& table, int section) override;
    std::shared_ptr<platform::View> ViewForFooterInSection(platform::TableView& table, int section) override;
    double HeightForFooterInSection(platform::TableView& table, int section) override;

    // A missing section reads as none.
    std::shared_ptr<platform::View> HeaderView(int section) const;
    std::shared_ptr<platform::View> FooterView(int section) const;

private:
    std::shared_ptr<platform::View> BuildHeader(platform::TableView& table);

    PlaceDetailView* owner_;
    std::map<int, std::shared_ptr<platform::View>> headerViews_;
    std::map<int, std::shared_ptr<platform::View>> footerViews_;
};

}  // namespace application
