#pragma once

#include "platform/ui/table_view.h"

namespace platform {

// The mark of a cell's standard accessory (chevron, check mark, detail button): a view of its
// own above the content view, as on the phone, so that content reaching under it never hides
// it. It is only a picture: touches go on to the row, and the screen print shows the
// accessory in the row's line.
class TableViewCell::AccessoryMark : public View {
public:
    explicit AccessoryMark(CellAccessory kind) : kind_(kind) { SetUserInteractionEnabled(false); }

    CellAccessory Kind() const { return kind_; }
    void Draw(cairo_t* context, Rect rect) override;

    // The part of the row's right end it covers.
    static constexpr double kWidth = 40;

private:
    CellAccessory kind_;
};

}  // namespace platform
