#pragma once

#include <memory>

#include "appdata/area_catalog.h"
#include "platform/ui/controls.h"
#include "platform/ui/view_controller.h"

namespace application {

// The home-area picker: areas in the first wheel, the chosen area's sub-areas in the second.
// Saving writes the choice into the session, saves the login information and rebuilds the tab
// shell for the area; closing leaves the session as it was.
class LoginUserAreaSelectView : public platform::ViewController {
public:
    LoginUserAreaSelectView();

    void ViewDidLoad() override;
    void ViewDidAppear(bool animated) override;

    void Save();
    // The delegate's selection.
    void RowChosen(int row, int component);

    const std::shared_ptr<kavrin::pova::orlen::SubAreaEntry>& ChosenEntry() const { return chosenEntry_; }
    const std::shared_ptr<kavrin::pova::orlen::SubAreaList>& SubAreas() const { return subAreas_; }
    int AreaRow() const { return areaRow_; }
    int SubAreaRow() const { return subAreaRow_; }

    // Outlets.
    std::shared_ptr<platform::PickerView> pickerView;

private:
    // The sub-areas of the area code; the first group for a code the catalogue does not know.
    std::shared_ptr<kavrin::pova::orlen::SubAreaList> SubAreasOf(const std::string& areaCode);

    std::shared_ptr<kavrin::pova::orlen::SubAreaEntry> chosenEntry_;
    std::shared_ptr<kavrin::pova::orlen::SubAreaList> subAreas_;
    int areaRow_ = 0;
    int subAreaRow_ = 0;
};

class AreaPickerDelegate : public platform::PickerViewDelegate {
public:
    explicit AreaPickerDelegate(LoginUserAreaSelectView& owner) : owner_(&owner) {}
    std::string TitleForRow(platform::PickerView& picker, int row, int component) override;
    void DidSelectRow(platform::PickerView& picker, int row, int component) override;

private:
    LoginUserAreaSelectView* owner_;
};

class AreaPickerDataSource : public platform::PickerViewDataSource {
public:
    explicit AreaPickerDataSource(LoginUserAreaSelectView& owner) : owner_(&owner) {}
    int NumberOfComponentsInPickerView(platform::PickerView& picker) override;
    int NumberOfRowsInComponent(platform::PickerView& picker, int component) override;

private:
    LoginUserAreaSelectView* owner_;
};

}  // namespace application
