#pragma once

#include <memory>

#include "screens/widgets/position_menu_view.h"

namespace application {

// The settings tab's root: the rows of the settings menu file. What a row opens depends on its
// position alone (area, client settings, suggestion, update files, about, debug log); the file
// gives the texts and pictures. The tab gives the title.
class SettingMenuView : public PositionMenuView {
public:
    SettingMenuView();
    void RowSelected(int row) override;

protected:
    std::shared_ptr<PositionMenuDataSource> MakeSource() override;
};

class SettingMenuViewDataSource : public PositionMenuDataSource {
public:
    using PositionMenuDataSource::PositionMenuDataSource;
};

}  // namespace application
