// While an alert is up, the screen under it takes no input of a person: each kind of input is
// refused and changes nothing, and once the alert is answered the same input acts.
#include <gtest/gtest.h>

#include <functional>

#include "platform/sample/sample_app.h"
#include "platform/testing/harness.h"
#include "platform/testing/inspection.h"
#include "platform/ui/user_input.h"

namespace sample {
namespace {

// Names the screen a case has to be on before its input runs. Open turns each value into the taps
// that lead there.
enum class Where { List, Form, Detail, Settings, Map, Composer };

// The screens of the sample application an input may be aimed at.
struct Screens {
    // Open sets list for every case. The other pointers stay null unless the way to the chosen
    // screen passes them, so an input may use only those its Where fills in. None of them owns its
    // object.
    ListScreen* list = nullptr;
    FormScreen* form = nullptr;
    TextView* detailText = nullptr;
    SettingsScreen* settings = nullptr;
    SampleMapScreen* map = nullptr;
};

// One row of the table. The test calls input twice on the same screen, first under the alert and
// then without it, so it must be repeatable and must change something that Seen records.
struct Case {
    const char* name;
    Where where;
    std::function<void(Screens&)> input;
};

// GoogleTest finds this by argument-dependent lookup and prints a failing case by its name instead
// of as raw bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// Searches at the moment of the input, through the visible views of all windows; map serves only
// the error text. A missing pin throws std::runtime_error, which the test's EXPECT_THROW does not
// accept as a refusal.
AnnotationView& PinOf(SampleMapScreen& map, const std::string& title) {
    for (auto* pin : inspect::VisibleViewsOf<AnnotationView>()) {
        if (pin->GetAnnotation() && pin->GetAnnotation()->Title() == title) return *pin;
    }
    throw std::runtime_error("no pin " + title + " on " + map.Name());
}

const Case kCases[] = {
    {"TapAButton", Where::Form, [](Screens& s) { UserTap(*s.form->submitButton_); }},
    {"TapARow", Where::List,
     [](Screens& s) {
         // An IndexPath is section, then row, both from zero: this is the second row of the first
         // section.
         UserTapRow(*s.list->tableView_, {0, 1});
     }},
    {"SectionIndex", Where::List, [](Screens& s) { UserTapSectionIndex(*s.list->tableView_, "M"); }},
    {"SelectATab", Where::List, [](Screens&) { UserSelectTab(*App().tabs, 1); }},
    {"GoBack", Where::Form, [](Screens&) { UserGoBack(*App().listStack); }},
    {"BarButton", Where::Form, [](Screens& s) { UserTapBarButton(*s.form->save_); }},
    {"Type", Where::Form, [](Screens& s) { UserType(*s.form->numberField_, "139"); }},
    {"Switch", Where::Form, [](Screens& s) { UserToggleSwitch(*s.form->optionSwitch_); }},
    {"Segment", Where::Form, [](Screens& s) { UserChooseSegment(*s.form->modeSegments_, 1); }},
    {"HoldAFinger", Where::Form,
     [](Screens& s) {
         // The hold lasts a tenth of a second on the run loop. After the alert is answered even
         // this short press has to leave a visible change.
         UserLongPress(*s.form->optionSwitch_, {10, 10}, 0.1);
     }},
    {"SearchKey", Where::Settings, [](Screens& s) { UserSearch(*s.settings->search_); }},
    {"SearchCancel", Where::Settings, [](Screens& s) { UserCancelSearch(*s.settings->search_); }},
    {"Picker", Where::Settings, [](Screens& s) { UserPickRow(*s.settings->picker_, 0, 1); }},
    {"Scroll", Where::Settings, [](Screens& s) { UserScroll(*s.settings->scroll_, 100); }},
    {"Link", Where::Detail, [](Screens& s) { UserTapLink(*s.detailText, 0); }},
    {"Pin", Where::Map, [](Screens& s) { UserTapPin(PinOf(*s.map, "白鹭营业厅")); }},
    {"PanTheMap", Where::Map, [](Screens& s) { UserPanMap(*s.map->mapView_, 20, 30); }},
    {"TapTheMap", Where::Map, [](Screens& s) { UserTapMap(*s.map->mapView_); }},
    {"CalloutButton", Where::Map,
     [](Screens& s) {
         // The whole chain is evaluated before UserTapInCallout is entered, so the pending
         // annotation needs its view and callout even in the run that is to be refused.
         UserTapInCallout(
             *s.map->mapView_->ViewForAnnotation(s.map->pending_.get())->Callout()->RightAccessory());
     }},
    {"FinishTheComposer", Where::Composer,
     [](Screens&) { UserFinishMessageCompose(MessageComposeResult::Sent); }},
};

// What an input can change: what the person sees and what the program did.
struct Seen {
    // The rendered text includes any alert that is up, so two snapshots compare fairly only when
    // the alert is in the same state in both.
    std::string screen;
    std::size_t notes;
    std::size_t urls;
    // Holds -1 as long as no message has been composed.
    int lastSmsResult;
    friend bool operator==(const Seen&, const Seen&) = default;
};

class CoveredInputTest : public ::testing::TestWithParam<Case> {
protected:
    // Start gets only the class name, so the delegate must be registered before it. Navigation
    // comes last because it needs the running application.
    CoveredInputTest() : harness_(std::filesystem::path(HALVEX_SOURCE_DIR) / "platform/testing/testdata") {
        SampleAppDelegate::Register();
        harness_.Start("SampleAppDelegate");
        Open(GetParam().where);
    }

    // Walks to the screen with the same simulated inputs the cases use. Each step runs the loop
    // until idle, so that a pushed screen is in place before the next line reads it.
    void Open(Where where) {
        auto& app = App();
        screens_.list = app.list.get();
        auto tapRow = [&](const IndexPath& path) {
            UserTapRow(*app.list->tableView_, path);
            harness_.RunUntilIdle();
        };
        auto settings = [&] {
            UserSelectTab(*app.tabs, 1);
            harness_.RunUntilIdle();
            screens_.settings = app.settings.get();
        };
        auto tapButton = [&](const std::string& title) {
            UserTap(*inspect::FindButton(title));
            harness_.RunUntilIdle();
        };
        switch (where) {
            case Where::List:
                break;
            case Where::Form:
                tapRow({1, 0});
                // The cast gives null if some other screen ended up on top of the stack.
                screens_.form = dynamic_cast<FormScreen*>(app.listStack->TopViewController());
                break;
            case Where::Detail:
                tapRow({0, 0});
                screens_.detailText = inspect::VisibleViewsOf<TextView>().at(0);
                break;
            case Where::Settings:
                settings();
                break;
            case Where::Map:
                settings();
                tapButton("Map");
                screens_.map = dynamic_cast<SampleMapScreen*>(app.settingsStack->TopViewController());
                break;
            case Where::Composer:
                settings();
                tapButton("Message");
                // ASSERT_NE returns from the function it stands in and so needs a void one, which
                // a constructor is not. A fatal failure here during construction keeps GoogleTest
                // from running the test body.
                ASSERT_NE(inspect::VisibleComposer(), nullptr);
                break;
        }
    }

    static Seen Now() {
        const auto& texts = inspect::SmsComposed();
        return {inspect::RenderScreen().text, SampleLog().size(), inspect::UrlsOpened().size(),
                texts.empty() ? -1 : texts.back().result};
    }

    AppHarness harness_;
    Screens screens_;
};

TEST_P(CoveredInputTest, IsRefusedUnderAnAlertAndActsOnceItIsAnswered) {
    auto alert = std::make_shared<AlertView>("Busy", "Please wait", "OK");
    alert->Show();
    harness_.RunUntilIdle();
    ASSERT_EQ(inspect::VisibleAlert(), alert.get());

    // Taken with the alert already up; an earlier snapshot would differ by the alert's own text
    // and the comparison below would fail.
    const Seen before = Now();
    EXPECT_THROW(GetParam().input(screens_), AlertOpenError);
    harness_.RunUntilIdle();
    EXPECT_EQ(Now(), before) << "nothing changed";
    EXPECT_EQ(inspect::VisibleAlert(), alert.get());

    // This alert has only its cancel button, "OK", which has index 0.
    UserPressAlertButton(0);
    harness_.RunUntilIdle();
    // A second baseline is needed because closing the alert changes the screen text. Compared with
    // the first one, the last check would pass even if the input did nothing.
    const Seen answered = Now();
    GetParam().input(screens_);
    harness_.RunUntilIdle();
    EXPECT_NE(Now(), answered) << "the same input acts on the screen without the alert";
}

// The case name becomes the end of the test's name, so GoogleTest requires it to be unique in the
// table and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(EachInput, CoveredInputTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

// The alert's own buttons and views take the person's input, and a finger put down anywhere
// else lands on the alert's backdrop, as on the phone.
TEST(AlertInputTest, TheAlertItselfTakesTheInput) {
    AppHarness harness(std::filesystem::path(HALVEX_SOURCE_DIR) / "platform/testing/testdata");
    SampleAppDelegate::Register();
    harness.Start("SampleAppDelegate");
    auto alert =
        std::make_shared<AlertView>("Code", "Type the code", "Cancel", std::vector<std::string>{"OK"});
    auto field = std::make_shared<TextField>(Rect{12, 50, 260, 30});
    alert->AddSubview(field);
    int clicked = -1;
    alert->Clicked().Connect([&](int index) { clicked = index; });
    alert->Show();
    harness.RunUntilIdle();

    UserType(*field, "2468");
    EXPECT_EQ(field->Text(), "2468") << "a field of the alert takes typing";
    EXPECT_TRUE(UserEndEditing());
    // Emptied so that whatever is in the log afterwards comes from the tap on the covered list.
    SampleLog().clear();
    // Aims at the middle of the list in window coordinates and gets back the view that took the
    // touch, which shows where the finger really landed.
    auto under = UserTapAt(App().list->tableView_->FrameInWindow().Center());
    ASSERT_NE(under, nullptr);
    EXPECT_EQ(under->GetWindow(), alert->GetWindow()) << "the backdrop took it";
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty log.
    EXPECT_TRUE(SampleLog().empty()) << SampleLog().front();
    // Index 0 is the cancel button and the other titles follow it, so "OK" is 1 here. Clicked
    // reports the same index.
    UserTap(*alert->ButtonViews().at(1));
    EXPECT_EQ(clicked, 1);
}

}  // namespace
}  // namespace sample
