#pragma once

#include <memory>
#include <vector>

#include "platform/ui/view.h"

namespace platform {

// The device's one screen: 320 x 480 points with a 20-point status bar.
class Screen {
public:
    static Screen& Main();
    Rect Bounds() const { return {0, 0, 320, 480}; }
    // The bounds less the status bar.
    Rect ApplicationFrame() const { return {0, 20, 320, 460}; }
    double Scale() const { return scale_; }
    // Also the scale Image::Named prefers.
    void SetScale(double scale);

private:
    double scale_ = 1;
};

// A window: the root of a view tree shown on the screen. A controller's root view added to a
// visible window (or in a window when it becomes visible) appears with the appearance
// callbacks; taken out, it disappears. The application keeps visible
// windows alive; the topmost (highest level, then the latest shown) gets the touches.
class Window : public View {
public:
    enum Level : int { Normal = 0, Alert = 2000 };

    explicit Window(Rect frame = Screen::Main().Bounds());
    ~Window() override;

    void MakeKeyAndVisible();
    // On the screen without taking the key role (alert windows).
    void MakeVisible();
    // Takes the window off the screen (alert windows when their alert goes).
    void Close();
    bool IsVisible() const { return visible_; }
    bool IsKeyWindow() const;
    int WindowLevel() const { return level_; }
    void SetWindowLevel(int level) { level_ = level; }

    // Windows on the screen, bottom to top (by level, then the order they were shown).
    static std::vector<std::shared_ptr<Window>> VisibleWindows();
    static Window* KeyWindow();
    // Takes every window off the screen (application shutdown, tests).
    static void CloseAll();

private:
    bool visible_ = false;
    int level_ = Normal;
};

}  // namespace platform
