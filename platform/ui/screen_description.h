#pragma once

#include <string>

namespace platform {

class TableView;
class View;

// The screen as text, written by the views themselves (View::Describe): lines indented by
// their depth, and numbers on what a person can act on. The screen print of the terminal and
// of tests is one; a view that draws something of its own says what it shows here.
class ScreenDescription {
public:
    virtual ~ScreenDescription() = default;

    // One line at the current depth.
    virtual void Line(const std::string& text) = 0;
    // Gives the view the next number; `name` is the visible text a script may name it by.
    virtual int Number(View& view, const std::string& name) = 0;
    // The same for a row of a table (the row's cell is the view).
    virtual int NumberRow(TableView& table, int section, int row, View& cell, const std::string& name) = 0;
    // Describes a visible view (nothing for a hidden one) `indent` levels deeper.
    virtual void Describe(View& view, int indent = 0) = 0;

    static std::string Quote(const std::string& text) { return "\"" + text + "\""; }
};

}  // namespace platform
