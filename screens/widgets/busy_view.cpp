/*
 * Loads the busy overlay from its nib, centres it over the parent screen and switches it on and
 * off around a blocking wait. Create leaves it hidden among the parent's subviews, Start reveals
 * it and flushes the display, and Stop hides it again. A caller whose Start returned must call
 * Stop itself, on its error path too.
 */
#include "screens/widgets/busy_view.h"

#include "platform/runtime/class_registry.h"
#include "platform/ui/display.h"
#include "platform/ui/navigation.h"
#include "platform/ui/nib_loader.h"
#include "platform/ui/tab_bar.h"
#include "platform/ui/window.h"

namespace application {

std::shared_ptr<BusyView> BusyView::Create(platform::ViewController& parent) {
    std::shared_ptr<BusyView> busy;
    // Other top-level views in the nib are skipped; the first BusyView found is taken.
    for (const auto& view : platform::NibLoader::Load("BusyView", parent)) {
        busy = std::dynamic_pointer_cast<BusyView>(view);
        if (busy) break;
    }
    if (!busy) throw platform::NibError("nib BusyView holds no BusyView");

    // A missing bar counts as 0. With a 480-point screen and bars of 44 and 49 points, the top
    // edge lands at (480 - 49 - 44 - 80) / 2 = 153.5.
    const double navigationBar = parent.GetNavigationController()
                                     ? parent.GetNavigationController()->GetNavigationBar()->Frame().Height()
                                     : 0;
    const double tabBar =
        parent.GetTabBarController() ? parent.GetTabBarController()->GetTabBar()->Frame().Height() : 0;
    busy->GetLayer().SetCornerRadius(8);
    busy->GetLayer().SetMasksToBounds(true);
    const platform::Rect screen = platform::Screen::Main().Bounds();
    busy->SetFrame({(screen.Width() - kWidth) / 2, (screen.Height() - tabBar - navigationBar - kHeight) / 2,
                    kWidth, kHeight});
    if (busy->lblMsg) busy->lblMsg->SetFrame({0, 10, kWidth, 20});
    // The spinner keeps its nib size and sits 10 points below the centre, clear of the message: 20
    // points high, it starts at y = 40, while the label ends at 30.
    if (busy->activityIndicator) {
        const platform::Size size = busy->activityIndicator->Frame().size;
        busy->activityIndicator->SetFrame(
            {(kWidth - size.width) / 2, (kHeight - size.height) / 2 + 10, size.width, size.height});
    }
    busy->SetHidden(true);
    parent.GetView()->AddSubview(busy);
    return busy;
}

void BusyView::Start() {
    SetHidden(false);
    // Views added to the parent after Create would otherwise cover the overlay.
    if (Superview()) Superview()->BringSubviewToFront(this);
    if (activityIndicator) activityIndicator->StartAnimating();
    // The caller blocks the main thread next: what is on the screen now is what the user sees
    // until the answer came.
    try {
        platform::Display::Flush();
    } catch (...) {
        // The caller's wait never begins, so nothing would take the overlay down again.
        Stop();
        throw;
    }
}

void BusyView::Stop() {
    if (activityIndicator) activityIndicator->StopAnimating();
    SetHidden(true);
}

}  // namespace application
