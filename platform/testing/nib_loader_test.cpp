/*
 * Loads nibs through NibLoader, some by name from the test data folder and some from XML written
 * in the test, and checks what they produce. Each load takes an owner object, whose registered
 * class decides which outlets and actions the nib may bind. Good nibs are checked by the views,
 * outlets and settings that come back, and bad ones by the NibError they raise. The fixture
 * registers the sample's classes before a test body runs, because nibs refer to classes by name.
 * The last tests go on to table layout and bar buttons that show a picture.
 */
#include <gtest/gtest.h>

#include "platform/sample/sample_app.h"
#include "platform/testing/harness.h"
#include "platform/testing/inspection.h"
#include "platform/ui/nib_loader.h"
#include "platform/ui/user_input.h"

namespace sample {
namespace {

// Built on a source path fixed at compile time, so the nibs are found whatever directory the tests
// are run from.
std::filesystem::path Bundle() {
    return std::filesystem::path(HALVEX_SOURCE_DIR) / "platform/testing/testdata";
}

class NibLoaderTest : public ::testing::Test {
protected:
    // Members are built before the constructor body, so the harness already exists when the
    // classes are registered.
    NibLoaderTest() { SampleAppDelegate::Register(); }
    AppHarness harness_{Bundle()};
};

TEST_F(NibLoaderTest, OutletsOfObjectsInTheNibBindToThoseObjects) {
    auto owner = std::make_shared<ListScreen>();
    auto views = NibLoader::Load("SampleBusyView", *owner);
    // A fatal check, because views[0] is read next.
    ASSERT_EQ(views.size(), 1u);
    // The cast gives null if the loader made a plain view instead of the class the nib names.
    auto overlay = std::dynamic_pointer_cast<SampleOverlay>(views[0]);
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(overlay->Hidden());
    EXPECT_DOUBLE_EQ(overlay->GetLayer().CornerRadius(), 8);
    EXPECT_TRUE(overlay->GetLayer().MasksToBounds());
    ASSERT_TRUE(overlay->lblMsg);
    EXPECT_EQ(overlay->lblMsg->Text(), "Loading");
    // The label must be the one inside the overlay's own tree, not a second copy bound to the
    // outlet.
    EXPECT_EQ(overlay->lblMsg->Superview(), overlay.get());
    ASSERT_TRUE(overlay->activityIndicator);
    EXPECT_EQ(overlay->activityIndicator->Frame().size, (Size{37, 37}))
        << "the large style keeps its own size";
    EXPECT_FALSE(owner->tableView_) << "the owner's outlets are left alone";
}

TEST_F(NibLoaderTest, ActionsReachTheOwnerAndDoNotKeepItAlive) {
    auto form = std::make_shared<FormScreen>();
    // GetView loads the nib and so fills submitButton_. Holding the view here also keeps the view
    // tree alive after the form is gone.
    auto view = form->GetView();
    // Drops whatever loading logged, so that front() is the line written by the action.
    SampleLog().clear();
    form->submitButton_->SendActions(ControlEvent::TouchUpInside);
    EXPECT_EQ(SampleLog().front(), "Form submit");
    std::weak_ptr<FormScreen> weak = form;
    auto button = form->submitButton_;
    // This was the test's one strong reference. If the button's action held another, the weak
    // pointer would not expire.
    form.reset();
    EXPECT_TRUE(weak.expired());
    SampleLog().clear();
    button->SendActions(ControlEvent::TouchUpInside);  // its owner is gone: nothing happens
    EXPECT_TRUE(SampleLog().empty());
}

TEST_F(NibLoaderTest, FaultsNameWhatIsWrong) {
    // A nib with one fault in it, and a part of the message that must name that fault.
    struct Case {
        const char* xml;
        const char* message;
    };
    // The faults cover classes, outlets, actions, events, properties, ids and the XML itself. Some
    // differ by one step: "nothing" is an outlet the form lacks, while "numberField" exists but
    // does not accept a Label.
    const Case cases[] = {
        {"<nib><view class=\"NoSuchView\"/></nib>", "unknown class 'NoSuchView'"},
        {"<nib><view class=\"SampleFormScreen\"/></nib>", "class 'SampleFormScreen' is not a view"},
        {"<nib><view class=\"View\" outlet=\"nothing\"/></nib>", "has no outlet 'nothing'"},
        {"<nib><view class=\"Label\" outlet=\"numberField\"/></nib>", "cannot hold a Label"},
        {"<nib><view class=\"Button\"><action event=\"touchUpInside\" selector=\"Missing:\"/></view></nib>",
         "has no action 'Missing:'"},
        {"<nib><view class=\"Label\"><action event=\"touchUpInside\" selector=\"OnSubmit:\"/></view></nib>",
         "class Label has no event 'touchUpInside'"},
        {"<nib><view class=\"Label\" colour=\"red\"/></nib>", "has no property 'colour'"},
        {"<nib><view class=\"Label\" numberOfLines=\"many\"/></nib>", "property 'numberOfLines'"},
        {"<nib><view class=\"View\" frame=\"1 2 3\"/></nib>", "property 'frame'"},
        {"<nib><view class=\"View\" id=\"a\"/><view class=\"View\" id=\"a\"/></nib>",
         "the id 'a' is used twice"},
        {"<nib><outlet object=\"x\" name=\"lblMsg\" destination=\"y\"/></nib>", "no object with id 'x'"},
        {"<nib><view class=\"View\"></nib>", "not well-formed XML"},
        {"<layout/>", "the root element must be <nib>"},
    };
    for (const auto& c : cases) {
        // A new owner for each case, so an outlet bound before one fault cannot affect the next
        // case.
        auto form = std::make_shared<FormScreen>();
        try {
            NibLoader::LoadText(c.xml, *form, "Broken");
            // Reached only when LoadText returns without throwing.
            ADD_FAILURE() << "no fault for " << c.xml;
        } catch (const NibError& error) {
            std::string message = error.what();
            // The name passed to LoadText comes first in the message, so a fault can be traced to
            // its nib even when the XML came from a string.
            EXPECT_NE(message.find("nib Broken: "), std::string::npos) << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << c.xml << " gave " << message;
        }
    }
}

TEST_F(NibLoaderTest, AScreenWhoseNibIsMissingOrHasNoViewFailsToLoad) {
    // Constructing the controller with an unknown nib name does not throw. The nib is looked for
    // when the view is first asked for.
    ViewController missing("NoSuchNib");
    EXPECT_THROW(missing.GetView(), NibError);
    // The nib binds fine, but a screen's nib must connect its view.
    struct NoViewScreen : ViewController {
        void LoadView() override { NibLoader::LoadText("<nib><view class=\"View\"/></nib>", *this); }
    };
    // Registered with its parent class so that the loader accepts it as an owner. Otherwise the
    // error could come from the unknown class, as with the stranger below, and not from the
    // unconnected view.
    ClassRegistry::Shared().Register<NoViewScreen>("SampleNoViewScreen", "ViewController");
    auto screen = std::make_shared<NoViewScreen>();
    EXPECT_THROW(screen->GetView(), NibError);
    struct Unregistered : Object {};
    Unregistered stranger;
    // The nib is empty, so nothing in it can fail to bind. The error is about the owner's class,
    // which was not registered.
    EXPECT_THROW(NibLoader::LoadText("<nib/>", stranger), NibError);
}

TEST_F(NibLoaderTest, ValidationChecksEveryNibOfTheSampleAgainstItsOwner) {
    struct Case {
        const char* nib;
        const char* owner;
    };
    for (const auto& c :
         {Case{"SampleListView", "SampleListScreen"}, Case{"SampleFormView", "SampleFormScreen"}}) {
        // Validation needs the registry's entry for the owner's class, not an instance, so no
        // screen is built here.
        const auto* owner = ClassRegistry::Shared().Find(c.owner);
        ASSERT_NE(owner, nullptr);
        // Validate returns the names of the outlets left unconnected, so an empty result means the
        // nib connects them all.
        EXPECT_TRUE(NibLoader::Validate(c.nib, *owner).empty()) << c.nib << " leaves an outlet unconnected";
    }
    const auto* form = ClassRegistry::Shared().Find("SampleFormScreen");
    // A nib that does not fit the owner throws. An outlet merely left unconnected is returned by
    // name, as in the last check.
    EXPECT_THROW(NibLoader::Validate("SampleListView", *form), NibError) << "the wrong owner";
    EXPECT_THROW(NibLoader::ValidateText("<nib><view class=\"Button\" outlet=\"tableView\"/></nib>", *form),
                 NibError);
    auto unconnected = NibLoader::ValidateText("<nib><view class=\"View\" outlet=\"view\"/></nib>", *form);
    // "view" is connected and therefore not listed. The comparison also fixes the order of the
    // other five names.
    EXPECT_EQ(unconnected, (std::vector<std::string>{"numberField", "passwordField", "optionSwitch",
                                                     "modeSegments", "submitButton"}));
}

TEST_F(NibLoaderTest, NibsSetTheControlsOwnSettings) {
    auto owner = std::make_shared<ListScreen>();
    // Enumerated settings are written as numbers: clearButtonMode 1 reads back as WhileEditing,
    // and contentHorizontalAlignment 2 as Right.
    auto views = NibLoader::LoadText(R"(<nib><view class="View" frame="0 0 320 460">
        <view class="TextField" frame="0 0 100 30" clearButtonMode="1" contentHorizontalAlignment="2"/>
        <view class="TextView" frame="0 40 100 30" editable="false" dataDetectorTypes="3"/>
        <view class="ProgressView" frame="0 80 100 9" progress="0.25" progressViewStyle="1"/>
        <view class="SearchBar" autocorrectionType="1"/>
        <view class="Button" buttonType="0" adjustsImageWhenHighlighted="false"/>
      </view></nib>)",
                                     *owner);
    ASSERT_EQ(views.size(), 1u);
    auto subviews = views[0]->Subviews();
    ASSERT_EQ(subviews.size(), 5u);
    // Subviews keep the order of the XML, so the index picks the control. A cast to the wrong
    // class throws and fails the test.
    auto& field = dynamic_cast<TextField&>(*subviews[0]);
    EXPECT_EQ(field.ClearButtonMode(), TextFieldViewMode::WhileEditing);
    EXPECT_EQ(field.GetContentHorizontalAlignment(), ContentHorizontalAlignment::Right);
    EXPECT_EQ(dynamic_cast<TextView&>(*subviews[1]).DataDetectorTypes(), 3u);
    auto& progress = dynamic_cast<ProgressView&>(*subviews[2]);
    EXPECT_FLOAT_EQ(progress.Progress(), 0.25f);
    EXPECT_EQ(progress.Style(), ProgressViewStyle::Bar);
    EXPECT_EQ(dynamic_cast<SearchBar&>(*subviews[3]).AutocorrectionType(), TextAutocorrectionType::No);
    EXPECT_FALSE(dynamic_cast<Button&>(*subviews[4]).AdjustsImageWhenHighlighted());
}

// One section of a 100-point row: what a table scrolls to at its bottom.
class OneTallRow : public TableViewSource {
public:
    int NumberOfRowsInSection(TableView&, int) override { return 1; }
    double HeightForRowAtIndexPath(TableView&, const IndexPath&) override { return 100; }
    std::shared_ptr<TableViewCell> CellForRowAtIndexPath(TableView&, const IndexPath&) override {
        return std::make_shared<TableViewCell>();
    }
};

TEST_F(NibLoaderTest, AGroupedTableOfANibKeepsRoomBelowItsLastSection) {
    auto owner = std::make_shared<ListScreen>();
    // Three tables with the same frame and source: grouped, grouped with its own footer height,
    // and plain. What differs below the row comes from the style or the nib.
    auto views = NibLoader::LoadText(R"(<nib><view class="View" frame="0 0 320 367">
        <view class="TableView" frame="0 0 320 50" style="1"/>
        <view class="TableView" frame="0 0 320 50" sectionFooterHeight="3" style="1"/>
        <view class="TableView" frame="0 0 320 50" style="0"/>
      </view></nib>)",
                                     *owner);
    ASSERT_EQ(views.size(), 1u);
    const double footers[] = {10, 3, 0};  // the grouped style's own, one the nib set, none
    for (std::size_t i = 0; i < 3; ++i) {
        auto& table = dynamic_cast<TableView&>(*views[0]->SubviewAt(i));
        table.SetSource(std::make_shared<OneTallRow>());
        // The content size is read after a layout pass, since the source has only just been set.
        table.LayoutIfNeeded();
        // The top of the first row gives the height of what lies above it, so the test does not
        // depend on a header size.
        double header = table.RectForRowAtIndexPath({0, 0}).Y();
        EXPECT_DOUBLE_EQ(table.ContentSize().height, header + 100 + footers[i]) << "table " << i;
        // The largest offset is the content height less the 50 points of the table's frame. For
        // the second table that is header + 100 + 3 - 50, or header + 53.
        EXPECT_DOUBLE_EQ(table.MaximumContentOffset().y, header + 100 + footers[i] - 50) << "table " << i;
    }
}

TEST_F(NibLoaderTest, BarButtonsMayShowAPicture) {
    auto picture = Image::Create(20, 20);
    // A picture has no title, so its description stands for it both in DescribedTitle and in the
    // screen text.
    picture->SetDescription("locate");
    auto bar = std::make_shared<NavigationBar>();
    auto item = std::make_shared<NavigationItem>("Map");
    auto locate = std::make_shared<BarButtonItem>(picture);
    int clicks = 0;
    locate->Clicked().Connect([&](Object*) { ++clicks; });
    item->SetRightBarButtonItem(locate);
    bar->PushNavigationItem(item);
    ASSERT_NE(bar->RightButtonView(), nullptr);
    EXPECT_EQ(bar->RightButtonView()->CurrentImage(), picture);
    EXPECT_EQ(bar->RightButtonView()->DescribedTitle(), "locate");
    auto window = std::make_shared<Window>();
    window->AddSubview(bar);
    window->MakeKeyAndVisible();
    // The 1 is the number the screen text gives to the button as something that can be tapped.
    EXPECT_NE(inspect::RenderScreen().text.find("== Map 1:[locate] =="), std::string::npos)
        << inspect::RenderScreen().text;
    UserTapBarButton(*locate);
    EXPECT_EQ(clicks, 1);
    // The test opened this window itself, so it closes it before the next test.
    Window::CloseAll();
}

}  // namespace
}  // namespace sample
