#pragma once

#include <string>

#include "screens/shell/texts.h"
#include "screens/widgets/placeholder_screen.h"

namespace application {

// The login screen (still a placeholder).
class ClientLoginView : public PlaceholderScreen {
public:
    ClientLoginView() : PlaceholderScreen(std::string(shell_texts::kClientLoginTitle)) {}
    // Called when the application becomes active while this screen is on top: the form's
    // editing ends.
    void RefreshFields() {}
};

}  // namespace application
