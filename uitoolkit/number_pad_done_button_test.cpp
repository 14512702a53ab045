/*
 * Exercises the shared Done button for number pads, and the message box whose input field it takes
 * over, against a small window. The fixture puts a form with one text field in the window, and
 * tests add keyboard views to that form with a chosen frame and subview count. Scheduled searches
 * run when a test advances the harness, so a test schedules, advances and then checks. The button
 * is one instance reached through Button(), so its state has to be dropped after each test.
 */
#include "uitoolkit/number_pad_done_button.h"

#include <gtest/gtest.h>

#include "platform/testing/harness.h"
#include "platform/testing/inspection.h"
#include "platform/ui/user_input.h"
#include "platform/ui/window.h"

namespace kavrin::pova::common {
namespace {

using platform::Rect;
using platform::View;

class NumberPadDoneButtonTest : public ::testing::Test {
protected:
    NumberPadDoneButtonTest() {
        window_->AddSubview(form_);
        form_->AddSubview(field_);
        window_->MakeKeyAndVisible();
    }
    // Resetting the button here keeps an enabled state, active field or found keyboard from
    // reaching the next test. The body runs before the members are destroyed, so the harness and
    // window still exist.
    ~NumberPadDoneButtonTest() override {
        NumberPadDoneButton::Reset();
        platform::Window::CloseAll();
    }
    NumberPadDoneButton& Button() { return NumberPadDoneButton::Instance(); }

    // A view standing for the keyboard inside the window's first subview.
    std::shared_ptr<View> Keyboard(Rect frame, int subviews) {
        auto keyboard = std::make_shared<View>(frame);
        for (int i = 0; i < subviews; ++i) keyboard->AddSubview(std::make_shared<View>());
        form_->AddSubview(keyboard);
        return keyboard;
    }

    // Declared first, so it is built before the window and views and destroyed after them.
    platform::AppHarness harness_{HALVEX_SOURCE_DIR "/resources"};
    std::shared_ptr<platform::Window> window_ = std::make_shared<platform::Window>();
    std::shared_ptr<View> form_ = std::make_shared<View>(Rect{0, 0, 320, 460});
    std::shared_ptr<platform::TextField> field_ =
        std::make_shared<platform::TextField>(Rect{10, 10, 200, 30});
};

TEST_F(NumberPadDoneButtonTest, ItIsMadeDisabledAndHiddenAndStaysHiddenForAField) {
    EXPECT_FALSE(Button().Enabled());
    EXPECT_TRUE(Button().Hidden());
    EXPECT_EQ(Button().Frame(), (Rect{0, 158, 105, 63}));
    EXPECT_NE(Button().ImageForState(platform::ControlState::Normal), nullptr)
        << "its pictures from the bundle";
    EXPECT_FALSE(Button().AdjustsImageWhenHighlighted());
    // The disabled button still records the field; only showing itself depends on being enabled.
    Button().SetActiveField(field_);
    EXPECT_EQ(Button().ActiveField(), field_);
    EXPECT_TRUE(Button().Hidden());
    Button().SetEnabled(true);
    // Sets the same field again, so that the visibility is decided with the button now enabled.
    Button().SetActiveField(field_);
    EXPECT_FALSE(Button().Hidden()) << "an enabled button shows for its field";
}

TEST_F(NumberPadDoneButtonTest, WhileDisabledItsSearchesFindNothing) {
    // This view has the size and single subview that the next test's search accepts, so the
    // disabled state alone explains finding nothing.
    Keyboard({0, 264, 320, 216}, 1);
    // Timers are compared with a count taken beforehand, so any that already exist do not matter.
    std::size_t timers = platform::inspect::TimersScheduled().size();
    Button().ScheduleOnMain();
    EXPECT_EQ(platform::inspect::TimersScheduled().size(), timers + 4);
    // Goes beyond the 0.1 seconds that are enough for the enabled search in the next test.
    harness_.Advance(0.2);
    EXPECT_EQ(Button().KeyboardView(), nullptr);
    EXPECT_TRUE(Button().Hidden());
}

TEST_F(NumberPadDoneButtonTest, AnEnabledSearchJoinsTheViewWithOneSubviewOfTheKeyboardsSize) {
    // Each of these two views misses by one property: a height of 215 instead of 216, or two
    // subviews instead of one. They stay in the form, so the later search also has to pass them
    // over.
    Keyboard({0, 264, 320, 215}, 1);
    Keyboard({0, 264, 320, 216}, 2);
    Button().SetEnabled(true);
    Button().SearchKeyboard();
    EXPECT_EQ(Button().KeyboardView(), nullptr) << "one point too low, or two subviews: not the keyboard";

    auto keyboard = Keyboard({0, 264, 320, 216}, 1);
    Button().ScheduleOnMain();
    harness_.Advance(0.1);
    EXPECT_EQ(Button().KeyboardView(), keyboard);
    EXPECT_EQ(Button().Superview(), keyboard.get());
    EXPECT_FALSE(Button().Hidden());

    // With no keyboard known, the same call adds four timers, as the test above shows.
    std::size_t timers = platform::inspect::TimersScheduled().size();
    Button().ScheduleOnMain();
    EXPECT_EQ(platform::inspect::TimersScheduled().size(), timers + 1)
        << "one timer while a keyboard is known";
}

TEST_F(NumberPadDoneButtonTest, DismissingEndsTheEditingOfTheFieldAndTheOtherResponder) {
    Button().DismissKeyboard();  // neither set: nothing happens
    auto notes = std::make_shared<platform::TextView>(Rect{10, 50, 200, 80});
    form_->AddSubview(notes);
    platform::UserType(*notes, "意见");
    ASSERT_TRUE(notes->IsFirstResponder());
    Button().SetResponder(notes);
    Button().SetEnabled(true);
    // Shown by hand, so that the hidden state checked below is the work of DismissKeyboard.
    Button().SetHidden(false);
    Button().DismissKeyboard();
    EXPECT_FALSE(notes->IsFirstResponder());
    EXPECT_EQ(Button().Responder(), nullptr);
    EXPECT_TRUE(Button().Hidden());

    platform::UserType(*field_, "138");
    Button().SetActiveField(field_);
    // The dismissal above cleared the responder, so it is set again to show that a tap, unlike
    // DismissKeyboard, does not clear it.
    Button().SetResponder(notes);
    Button().OnDoneTapped();
    EXPECT_FALSE(field_->IsEditing());
    EXPECT_EQ(Button().ActiveField(), nullptr);
    EXPECT_EQ(Button().Responder(), notes) << "a tap leaves the other responder alone";
}

TEST_F(NumberPadDoneButtonTest, TheMessageBoxsFieldTakesTheDoneButton) {
    auto plain = std::make_shared<MessageBoxEx>();
    plain->Show("提示", "内容");
    harness_.RunUntilIdle();
    // A box shown without an input field answers with empty text.
    EXPECT_EQ(plain->InputText(), "");
    plain->DismissWithClickedButtonIndex(0, false);

    auto input = std::make_shared<MessageBoxEx>();
    input->ShowInput("输入号码", "手机号码", "确定", "取消");
    harness_.RunUntilIdle();
    ASSERT_NE(input->InputField(), nullptr);
    EXPECT_EQ(input->InputField()->Frame(), (Rect{20, 50, 240, 25}));
    EXPECT_EQ(input->InputField()->KeyboardType(), platform::Keyboard::NumberPad);
    EXPECT_EQ(input->InputField()->TextAlignment(), platform::Alignment::Right);
    EXPECT_EQ(input->NumberOfButtons(), 2);
    // Typing starts the editing, and that alone gives the field to the button; the test does not
    // call SetActiveField.
    platform::UserType(*input->InputField(), "13800000000");
    EXPECT_EQ(Button().ActiveField(), input->InputField()) << "editing began: the Done button took the field";
    EXPECT_EQ(input->InputText(), "13800000000");
    EXPECT_EQ(input->InputAccessoryView(), nullptr);
    input->DismissWithClickedButtonIndex(0, false);
}

}  // namespace
}  // namespace kavrin::pova::common
