#pragma once

#include "foundation/common/date_time.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view.h"

namespace application {

// A plain view that closes the keyboard when touched: forms use it as their background, so a
// tap beside the fields ends the editing.
class KVNView : public platform::View {
public:
    void TouchesBegan(const platform::TouchSet& touches, const platform::TouchEvent& event) override;
};

// A table that closes the keyboard when touched, and first slides its container back down when
// a form had moved it up for the keyboard (the login form then ignores a row tap that follows
// within half a second).
class KVNTableView : public platform::TableView {
public:
    kavrin::DateTime LastSlideDownTime() const { return lastSlideDownTime_; }
    void SetLastSlideDownTime(kavrin::DateTime time) { lastSlideDownTime_ = time; }

    void TouchesBegan(const platform::TouchSet& touches, const platform::TouchEvent& event) override;

private:
    kavrin::DateTime lastSlideDownTime_ = kavrin::DateTime::MinValue();
};

// Ends the editing of the keypad's active field and text view (the Done button hides).
void EndAllEditing();

}  // namespace application
