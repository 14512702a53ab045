#include <gtest/gtest.h>

#include "platform/sample/sample_app.h"
#include "platform/testing/harness.h"
#include "platform/ui/nib_loader.h"

namespace sample {
namespace {

std::filesystem::path Bundle() {
    return std::filesystem::path(HALVEX_SOURCE_DIR) / "platform/testing/testdata";
}

class NibLoaderTest : public ::testing::Test {
protected:
    NibLoaderTest() { SampleAppDelegate::Register(); }
    AppHarness harness_{Bundle()};
};

TEST_F(NibLoaderTest, OutletsOfObjectsInTheNibBindToThoseObjects) {
    auto owner = std::make_shared<ListScreen>();
    auto views = NibLoader::Load("SampleBusyView", *owner);
    ASSERT_EQ(views.size(), 1u);
    auto overlay = std::dynamic_pointer_cast<SampleOverlay>(views[0]);
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(overlay->Hidden());
    EXPECT_DOUBLE_EQ(overlay->GetLayer().CornerRadius(), 8);
    EXPECT_TRUE(overlay->GetLayer().MasksToBounds());
    ASSERT_TRUE(overlay->lblMsg);
    EXPECT_EQ(overlay->lblMsg->Text(), "Loading");
    EXPECT_EQ(overlay->lblMsg->Superview(), overlay.get());
    ASSERT_TRUE(overlay->activityIndicator);
    EXPECT_EQ(overlay->activityIndicator->Frame().size, (Size{37, 37}))
        << "the large style keeps its own size";
    EXPECT_FALSE(owner->tableView_) << "the owner's outlets are left alone";
}

TEST_F(NibLoaderTest, ActionsReachTheOwnerAndDoNotKeepItAlive) {
    auto form = std::make_shared<FormScreen>();
    auto view = form->GetView();
    SampleLog().clear();
    form->submitButton_->SendActions(ControlEvent::TouchUpInside);
    EXPECT_EQ(SampleLog().front(), "Form submit");
    std::weak_ptr<FormScreen> weak = form;
    auto button = form->submitButton_;
    form.reset();
    EXPECT_TRUE(weak.expired());
    SampleLog().clear();
    button->SendActions(ControlEvent::TouchUpInside);  // its owner is gone: nothing happens
    EXPECT_TRUE(SampleLog().empty());
}

TEST_F(NibLoaderTest, FaultsNameWhatIsWrong) {
    struct Case {
        const char* xml;
        const char* message;
    };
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
        auto form = std::make_shared<FormScreen>();
        try {
            NibLoader::LoadText(c.xml, *form, "Broken");
            ADD_FAILURE() << "no fault for " << c.xml;
        } catch (const NibError& error) {
            std::string message = error.what();
            EXPECT_NE(message.find("nib Broken: "), std::string::npos) << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << c.xml << " gave " << message;
        }
    }
}

TEST_F(NibLoaderTest, AScreenWhoseNibIsMissingOrHasNoViewFailsToLoad) {
    ViewController missing("NoSuchNib");
    EXPECT_THROW(missing.GetView(), NibError);
    // The nib binds fine, but a screen's nib must connect its view.
    struct NoViewScreen : ViewController {
        void LoadView() override { NibLoader::LoadText("<nib><view class=\"View\"/></nib>", *this); }
    };
    ClassRegistry::Shared().Register<NoViewScreen>("SampleNoViewScreen", "ViewController");
    auto screen = std::make_shared<NoViewScreen>();
    EXPECT_THROW(screen->GetView(), NibError);
    struct Unregistered : Object {};
    Unregistered stranger;
    EXPECT_THROW(NibLoader::LoadText("<nib/>", stranger), NibError);
}

TEST_F(NibLoaderTest, ValidationChecksEveryNibOfTheSampleAgainstItsOwner) {
    struct Case {
        const char* nib;
        const char* owner;
    };
    for (const auto& c :
         {Case{"SampleListView", "SampleListScreen"}, Case{"SampleFormView", "SampleFormScreen"}}) {
        const auto* owner = ClassRegistry::Shared().Find(c.owner);
        ASSERT_NE(owner, nullptr);
        EXPECT_TRUE(NibLoader::Validate(c.nib, *owner).empty()) << c.nib << " leaves an outlet unconnected";
    }
    const auto* form = ClassRegistry::Shared().Find("SampleFormScreen");
    EXPECT_THROW(NibLoader::Validate("SampleListView", *form), NibError) << "the wrong owner";
    EXPECT_THROW(NibLoader::ValidateText("<nib><view class=\"Button\" outlet=\"tableView\"/></nib>", *form),
                 NibError);
    auto unconnected = NibLoader::ValidateText("<nib><view class=\"View\" outlet=\"view\"/></nib>", *form);
    EXPECT_EQ(unconnected, (std::vector<std::string>{"numberField", "passwordField", "optionSwitch",
                                                     "modeSegments", "submitButton"}));
}

}  // namespace
}  // namespace sample
