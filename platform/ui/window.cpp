/*
 * Keeps the program's list of visible windows and its key window, and tells the controllers of a
 * window's direct subviews when the window is shown or closed. The list holds shared_ptrs, so a
 * shown window stays alive until it is closed, while the key window is a raw pointer that the
 * destructor and Close keep from dangling.
 */
#include "platform/ui/window.h"

#include <algorithm>

#include "platform/graphics/image.h"
#include "platform/ui/view_controller.h"

namespace platform {

namespace {

struct WindowState {
    std::vector<std::shared_ptr<Window>> visible;  // in the order shown
    Window* key = nullptr;
};

WindowState& Windows() {
    static WindowState state;
    return state;
}

}  // namespace

Screen& Screen::Main() {
    static Screen screen;
    return screen;
}

void Screen::SetScale(double scale) {
    // Zero and negative scales fall back to 1.
    scale_ = scale > 0 ? scale : 1;
    Image::SetPreferredScale(scale_);
}

Window::Window(Rect frame) : View(frame) {}

Window::~Window() {
    if (Windows().key == this) Windows().key = nullptr;
}

void Window::MakeKeyAndVisible() {
    Windows().key = this;
    MakeVisible();
}

void Window::MakeVisible() {
    auto& state = Windows();
    // A visible window is not listed twice, but MakeKeyAndVisible has already given it the key
    // role.
    if (visible_) return;
    visible_ = true;
    state.visible.push_back(std::static_pointer_cast<Window>(shared_from_this()));
    for (const auto& subview : std::vector<std::shared_ptr<View>>(Subviews())) {
        if (auto* controller = subview->OwningController()) controller->AppearOnScreen();
    }
}

void Window::Close() {
    if (!visible_) return;
    // The list may hold the last other reference, so this one keeps the window alive past the
    // erase below.
    auto keep = std::static_pointer_cast<Window>(shared_from_this());
    EndEditing(true);
    visible_ = false;
    for (const auto& subview : std::vector<std::shared_ptr<View>>(Subviews())) {
        if (auto* controller = subview->OwningController()) controller->DisappearFromScreen();
    }
    auto& state = Windows();
    state.visible.erase(std::remove(state.visible.begin(), state.visible.end(), keep), state.visible.end());
    if (state.key == this) {
        state.key = nullptr;
        // The key role goes back to the topmost normal window.
        for (auto it = state.visible.rbegin(); it != state.visible.rend(); ++it) {
            // If normal windows A and B and then an alert-level C were shown, closing C while it
            // is key makes B key.
            if ((*it)->WindowLevel() == Normal) {
                state.key = it->get();
                break;
            }
        }
    }
}

bool Window::IsKeyWindow() const {
    return Windows().key == this;
}

std::vector<std::shared_ptr<Window>> Window::VisibleWindows() {
    auto windows = Windows().visible;
    // Stable, so windows of equal level stay in the order shown.
    std::stable_sort(windows.begin(), windows.end(),
                     [](const auto& a, const auto& b) { return a->WindowLevel() < b->WindowLevel(); });
    return windows;
}

Window* Window::KeyWindow() {
    return Windows().key;
}

void Window::CloseAll() {
    // Close erases from the shared list, so the loop walks a copy, newest first.
    auto windows = Windows().visible;
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) (*it)->Close();
    Windows().visible.clear();
    Windows().key = nullptr;
}

}  // namespace platform
