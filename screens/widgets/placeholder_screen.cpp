/*
 * Titles the screen when it is made and paints it white once its view has loaded.
 */
#include "screens/widgets/placeholder_screen.h"

#include "platform/ui/view.h"

namespace application {

PlaceholderScreen::PlaceholderScreen(std::string title) {
    SetTitle(std::move(title));
}

void PlaceholderScreen::ViewDidLoad() {
    ViewController::ViewDidLoad();
    GetView()->SetBackgroundColor(platform::Color::White());
}

}  // namespace application
