#include "appdata/waiting_view.h"

#include "platform/runtime/class_registry.h"

namespace kavrin::pova::orlen {

WaitingView::WaitingView() : platform::ViewController(kClassName) {}

void WaitingView::ViewDidLoad() {
    platform::ViewController::ViewDidLoad();
}

void WaitingView::Register() {
    // The outlet "view" is the base screen's; the registration names it again for this class.
    platform::ClassRegistry::Shared()
        .Register<WaitingView>(kClassName, "ViewController")
        .Outlet("view",
                [](WaitingView& screen, const std::shared_ptr<platform::Object>& value) {
                    auto view = std::dynamic_pointer_cast<platform::View>(value);
                    if (value && !view) throw platform::RegistryError("outlet 'view' needs a view");
                    screen.SetView(std::move(view));
                })
        .Selectors({"initWithCoder:", "init", "viewDidLoad"});
}

}  // namespace kavrin::pova::orlen
