/*
 * Paints a picture of a keyboard over the bottom of the screen while a text input that is visible
 * there is first responder. DrawKeyboardIfUp picks the layout from the responder's keyboard type,
 * fills the tray and hands the same area to DrawNumberPad or DrawLetters. Both cut that area into
 * four rows of equal height, inset each key within its cell and draw its face through DrawKey.
 * Nothing is kept between calls: the responder is looked up afresh for each picture.
 */
#include "platform/capture/keyboard_picture.h"

#include <cairo.h>

#include <string>
#include <vector>

#include "platform/capture/texts.h"
#include "platform/graphics/drawing.h"
#include "platform/graphics/text_drawing.h"
#include "platform/ui/controls.h"

namespace platform {

namespace {

using namespace drawing;

const Color kTray = Color::FromRgb(172, 179, 190);
const Color kKey = Color::White();
const Color kSpecialKey = Color::FromRgb(140, 148, 162);
const Color kLegend = Color::Black();

// A key's face with its legend (nothing for an empty legend).
void DrawKey(cairo_t* cr, const Rect& key, std::string_view legend, const Color& face, double size) {
    FillRounded(cr, key, 5, face);
    StrokeRounded(cr, key, 5, Color::FromRgb(110, 116, 128));
    if (!legend.empty())
        TextDrawing::DrawFitted(cr, legend, Font::System(size), kLegend, key, Alignment::Center);
}

// The shift arrow and the delete key are drawn, not typed: the font need not have them.
void DrawShift(cairo_t* cr, const Rect& key) {
    // The empty legend makes DrawKey skip its text, so the size of 0 is never used. The face goes
    // first, since it would cover the arrow.
    DrawKey(cr, key, {}, kSpecialKey, 0);
    Point c = key.Center();
    SetColor(cr, kLegend);
    cairo_move_to(cr, c.x, c.y - 9);
    cairo_line_to(cr, c.x + 8, c.y);
    cairo_line_to(cr, c.x + 4, c.y);
    cairo_line_to(cr, c.x + 4, c.y + 8);
    cairo_line_to(cr, c.x - 4, c.y + 8);
    cairo_line_to(cr, c.x - 4, c.y);
    cairo_line_to(cr, c.x - 8, c.y);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void DrawDelete(cairo_t* cr, const Rect& key, const Color& face) {
    DrawKey(cr, key, {}, face, 0);
    Point c = key.Center();
    SetColor(cr, kLegend);
    cairo_set_line_width(cr, 1.5);
    cairo_move_to(cr, c.x - 12, c.y);
    cairo_line_to(cr, c.x - 5, c.y - 7);
    cairo_line_to(cr, c.x + 11, c.y - 7);
    cairo_line_to(cr, c.x + 11, c.y + 7);
    cairo_line_to(cr, c.x - 5, c.y + 7);
    cairo_close_path(cr);
    // Moving without a line starts a new subpath, so the cross is not joined to the outline, and
    // the one stroke below draws both.
    cairo_move_to(cr, c.x - 1, c.y - 3);
    cairo_line_to(cr, c.x + 6, c.y + 3);
    cairo_move_to(cr, c.x + 6, c.y - 3);
    cairo_line_to(cr, c.x - 1, c.y + 3);
    cairo_stroke(cr);
}

void DrawNumberPad(cairo_t* cr, const Rect& area) {
    static const char* const kLegends[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "", "0", ""};
    double width = area.Width() / 3;
    double height = area.Height() / 4;
    for (int i = 0; i < 12; ++i) {
        // The index runs row by row: 7 gives column 1 and row 2, the key "8". Taking 1 off each
        // side of the cell leaves gaps of 2 between neighbours.
        Rect key{area.X() + (i % 3) * width + 1, area.Y() + (i / 3) * height + 1, width - 2, height - 2};
        if (i == 11) {
            DrawDelete(cr, key, kSpecialKey);
        } else {
            DrawKey(cr, key, kLegends[i], i == 9 ? kSpecialKey : kKey, 24);
        }
    }
}

void DrawLetters(cairo_t* cr, const Rect& area, bool search) {
    static const char* const kRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    const double pitch = area.Width() / 10;
    const double rowHeight = area.Height() / 4;
    const double keyHeight = rowHeight - 12;
    for (int row = 0; row < 3; ++row) {
        std::string letters = kRows[row];
        // Centres the row. In an area 320 wide the pitch is 32: nine letters take 288 and start 16
        // in, seven take 224 and start 48 in.
        double left = area.X() + (area.Width() - pitch * static_cast<double>(letters.size())) / 2;
        double top = area.Y() + row * rowHeight + 6;
        for (std::size_t i = 0; i < letters.size(); ++i) {
            Rect key{left + static_cast<double>(i) * pitch + 3, top, pitch - 6, keyHeight};
            DrawKey(cr, key, std::string(1, letters[i]), kKey, 20);
        }
        if (row == 2) {
            // Shift and delete fill the 1.5 pitches that seven letters leave at either side; a
            // longer last row would run into them.
            DrawShift(cr, {area.X() + 3, top, pitch * 1.5 - 6, keyHeight});
            DrawDelete(cr, {area.MaxX() - pitch * 1.5 + 3, top, pitch * 1.5 - 6, keyHeight}, kSpecialKey);
        }
    }
    double top = area.Y() + 3 * rowHeight + 6;
    // The widths of 2, 5.5 and 2.5 pitches add up to the ten of the full width, so changing one
    // means moving the keys after it.
    DrawKey(cr, {area.X() + 3, top, pitch * 2 - 6, keyHeight}, capture_texts::kNumbersKey, kSpecialKey, 15);
    DrawKey(cr, {area.X() + pitch * 2 + 3, top, pitch * 5.5 - 6, keyHeight}, capture_texts::kSpaceKey, kKey,
            15);
    DrawKey(cr, {area.X() + pitch * 7.5 + 3, top, pitch * 2.5 - 6, keyHeight},
            search ? capture_texts::kSearchKey : capture_texts::kReturnKey, kSpecialKey, 15);
}

bool IsNumberPad(Keyboard kind) {
    return kind == Keyboard::NumberPad || kind == Keyboard::PhonePad || kind == Keyboard::DecimalPad;
}

}  // namespace

void DrawKeyboardIfUp(cairo_t* cr, const Rect& screen) {
    auto* responder = View::CurrentFirstResponder();
    if (!responder || !dynamic_cast<TextInput*>(responder) || !responder->IsVisibleOnScreen()) return;
    // A text input that is neither a TextField nor a SearchBar keeps this default and so gets the
    // letters.
    Keyboard kind = Keyboard::Default;
    auto* searchBar = dynamic_cast<SearchBar*>(responder);
    if (auto* field = dynamic_cast<TextField*>(responder)) kind = field->KeyboardType();
    if (searchBar) kind = searchBar->KeyboardType();
    Rect area{screen.X(), screen.MaxY() - kKeyboardHeight, screen.Width(), kKeyboardHeight};
    // Keeps the colours and line width set for the keys from reaching what the caller draws next.
    cairo_save(cr);
    FillRect(cr, area, kTray);
    if (IsNumberPad(kind)) {
        DrawNumberPad(cr, area);
    } else {
        DrawLetters(cr, area, searchBar != nullptr);
    }
    cairo_restore(cr);
}

}  // namespace platform
