#pragma once

#include <memory>
#include <string>

#include "foundation/net/net_xml_message.h"
#include "platform/ui/controls.h"

namespace application {

// The picker of a parameter description's choices: one row per list row, showing its title; the
// chosen row's value is what goes into the command.
class BusinessSmsPropertyEditPickerDataSource : public platform::PickerViewDataSource {
public:
    explicit BusinessSmsPropertyEditPickerDataSource(std::shared_ptr<kavrin::net::NetXmlMessage> description);

    int NumberOfComponentsInPickerView(platform::PickerView& picker) override;
    int NumberOfRowsInComponent(platform::PickerView& picker, int component) override;

private:
    std::shared_ptr<kavrin::net::NetXmlMessage> description_;
};

class BusinessSmsPropertyEditPickerDelegate : public platform::PickerViewDelegate {
public:
    explicit BusinessSmsPropertyEditPickerDelegate(std::shared_ptr<kavrin::net::NetXmlMessage> description);

    // Selects the row marked as default (else row 0) and takes its value. Called once, when the
    // picker is first shown, so that asking for titles later never undoes what the user chose.
    void Preselect(platform::PickerView& picker);

    std::string TitleForRow(platform::PickerView& picker, int row, int component) override;
    void DidSelectRow(platform::PickerView& picker, int row, int component) override;

    const std::string& SelectedValue() const { return selectedValue_; }

private:
    std::shared_ptr<kavrin::net::NetXmlMessage> description_;
    std::string selectedValue_;
};

}  // namespace application
