#pragma once

#include <string>

#include "screens/info/texts.h"
#include "screens/widgets/placeholder_screen.h"

namespace application {

// The questions and answers (still a placeholder).
class AskBarListView : public PlaceholderScreen {
public:
    AskBarListView() : PlaceholderScreen(std::string(info_texts::kAskBarListTitle)) {}
    // Whether the list offers the online question in its navigation bar.
    bool ShowOnlineButton() const { return showOnlineButton_; }
    void SetShowOnlineButton(bool shows) { showOnlineButton_ = shows; }

private:
    bool showOnlineButton_ = true;
};

}  // namespace application
