#pragma once

#include <array>
#include <memory>
#include <string>

#include "appdata/hall_catalog.h"
#include "platform/ui/controls.h"
#include "platform/ui/navigation.h"
#include "platform/ui/view_controller.h"
#include "screens/widgets/busy_view.h"

namespace application {

// Booking a visit to a hall: the subscriber picks the business to be handled there and presses
// the bar button; an accepted booking goes into the session's hall-queue cache and opens the
// queue detail. The opener has checked the login and sets the hall before pushing the screen.
class VelmoraSelectDateBusinessTypeView : public platform::ViewController {
public:
    static constexpr int kTypeCount = 8;

    VelmoraSelectDateBusinessTypeView();

    void ViewDidLoad() override;
    void ViewWillAppear(bool animated) override;

    // The eight business types, code and name in turn.
    const std::array<std::string, 2 * kTypeCount>& BusinessTypes() const { return businessTypes_; }
    const std::shared_ptr<kavrin::pova::orlen::HallRecord>& Hall() const { return hall_; }
    void SetHall(std::shared_ptr<kavrin::pova::orlen::HallRecord> hall) { hall_ = std::move(hall); }
    const std::string& SelectedTypeCode() const { return selectedTypeCode_; }
    void SetSelectedTypeCode(std::string code) { selectedTypeCode_ = std::move(code); }
    const std::shared_ptr<BusyView>& Busy() const { return busy_; }
    const std::shared_ptr<platform::BarButtonItem>& BookButton() const { return bookButton_; }

    // The bar button: sends the booking (operation 11).
    void Book(platform::Object* sender);

    // Outlets.
    std::shared_ptr<platform::PickerView> pickerSelectBusinessType;

private:
    std::array<std::string, 2 * kTypeCount> businessTypes_;
    std::shared_ptr<kavrin::pova::orlen::HallRecord> hall_;
    std::shared_ptr<BusyView> busy_;
    std::string selectedTypeCode_;
    std::shared_ptr<platform::BarButtonItem> bookButton_;
};

class VelmoraSelectDateBusinessTypeViewPickerDelegate : public platform::PickerViewDelegate {
public:
    explicit VelmoraSelectDateBusinessTypeViewPickerDelegate(VelmoraSelectDateBusinessTypeView& owner)
        : owner_(&owner) {}
    const std::string& SelectedCode() const { return selectedCode_; }
    VelmoraSelectDateBusinessTypeView& Owner() const { return *owner_; }

    // The name of the type; the empty text for a row beyond the table.
    std::string TitleForRow(platform::PickerView& picker, int row, int component) override;
    void DidSelectRow(platform::PickerView& picker, int row, int component) override;

private:
    std::string selectedCode_;
    VelmoraSelectDateBusinessTypeView* owner_;
};

class VelmoraSelectDateBusinessTypeViewPickerDataSource : public platform::PickerViewDataSource {
public:
    explicit VelmoraSelectDateBusinessTypeViewPickerDataSource(VelmoraSelectDateBusinessTypeView& owner)
        : owner_(&owner) {}
    VelmoraSelectDateBusinessTypeView& Owner() const { return *owner_; }

    int NumberOfComponentsInPickerView(platform::PickerView& picker) override;
    int NumberOfRowsInComponent(platform::PickerView& picker, int component) override;

private:
    VelmoraSelectDateBusinessTypeView* owner_;
};

}  // namespace application
