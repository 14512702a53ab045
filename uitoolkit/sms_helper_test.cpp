/*
 * Drives SmsHelper against the platform's test composer, from splitting the recipients to the
 * alert after each outcome. The fixture puts a screen inside a navigation controller in a visible
 * window, because Send presents from the host's parent. Tests send, let the harness run until
 * idle, then inspect the recorded messages, the modal controller and the alerts. The last test
 * checks the delegate's registration and needs no fixture.
 */
#include "uitoolkit/sms_helper.h"

#include <gtest/gtest.h>

#include "platform/runtime/class_registry.h"
#include "platform/testing/harness.h"
#include "platform/testing/inspection.h"
#include "platform/ui/navigation.h"
#include "platform/ui/window.h"
#include "uitoolkit/message_helper.h"
#include "uitoolkit/toolkit_classes.h"

namespace kavrin::pova::common {
namespace {

using platform::AlertRecord;
using platform::MessageComposeViewController;
using platform::inspect::AlertsShown;

class SmsHelperTest : public ::testing::Test {
protected:
    SmsHelperTest() {
        // The composer's records are static, so they are cleared before a test as well as after
        // it; otherwise the count of one message below could include an earlier one.
        MessageComposeViewController::Reset();
        window_->SetView(navigation_->GetView());
        window_->MakeKeyAndVisible();
        harness_.RunUntilIdle();
    }
    ~SmsHelperTest() override {
        MessageComposeViewController::Reset();
        MessageHelper::OnAlertClicked(nullptr, 0);
    }

    // Sends, lets the composer come up, and hands back its delegate.
    KVNMessageComposeViewControllerDelegate* Compose() {
        SmsHelper::Send(*screen_, "10658800", "hello");
        harness_.RunUntilIdle();
        auto* composer = MessageComposeViewController::Current();
        // EXPECT rather than ASSERT, since gtest's ASSERT macros need a function returning void.
        // The null result is passed on, and the caller asserts on it.
        EXPECT_NE(composer, nullptr);
        return composer ? dynamic_cast<KVNMessageComposeViewControllerDelegate*>(
                              composer->MessageComposeDelegate())
                        : nullptr;
    }

    // Declaration order matters here: harness_ is built first and destroyed last, and screen_ must
    // exist before navigation_, which takes it as its root.
    platform::AppHarness harness_{HALVEX_SOURCE_DIR "/resources"};
    std::shared_ptr<platform::ViewController> screen_ = std::make_shared<platform::ViewController>();
    std::shared_ptr<platform::NavigationController> navigation_ =
        std::make_shared<platform::NavigationController>(screen_);
    struct Host : platform::Window {
        void SetView(std::shared_ptr<platform::View> view) { AddSubview(std::move(view)); }
    };
    std::shared_ptr<Host> window_ = std::make_shared<Host>();
};

TEST_F(SmsHelperTest, OpensTheComposerWithTheNonEmptyRecipientsInOrder) {
    // Leading, doubled and trailing commas each produce an empty piece, and none of them may reach
    // the composer.
    EXPECT_EQ(SmsHelper::SplitRecipients(",10658800,,13900000001,"),
              (std::vector<std::string>{"10658800", "13900000001"}));
    EXPECT_TRUE(SmsHelper::SplitRecipients("").empty());
    EXPECT_TRUE(SmsHelper::SplitRecipients(",,").empty());

    SmsHelper::Send(*screen_, ",10658800,,13900000001,", "推荐您使用掌上营业厅");
    harness_.RunUntilIdle();
    ASSERT_EQ(MessageComposeViewController::ComposedMessages().size(), 1u);
    const auto& record = MessageComposeViewController::ComposedMessages()[0];
    EXPECT_EQ(record.recipients, (std::vector<std::string>{"10658800", "13900000001"}));
    EXPECT_EQ(record.body, "推荐您使用掌上营业厅");
    EXPECT_EQ(navigation_->ModalViewController(), MessageComposeViewController::Current())
        << "presented from the host's parent";
}

TEST_F(SmsHelperTest, EachOutcomeDismissesTheComposerAndTellsWhatItShould) {
    struct Case {
        int result;
        std::string cancelledText;
        std::optional<AlertRecord> alert;
    };
    // Result 0 alerts only if a cancel text is set, and then with an empty title. 1 and 2 use the
    // delegate's default texts. 3 has no case of its own: the composer must still close, without
    // an alert.
    const Case cases[] = {
        {0, "", std::nullopt},
        {0, "已取消", AlertRecord{"", "已取消", {"确定"}}},
        {1, "",
         AlertRecord{
             "提示", "短信已成功发送，感谢您使用本服务。我们会尽快处理您的短信，请留意回复", {"确定"}}},
        {2, "", AlertRecord{"提示", "短信发送失败", {"确定"}}},
        {3, "", std::nullopt},
    };
    for (const Case& c : cases) {
        // Clearing the alerts in each round makes the expected count of one belong to this outcome
        // alone.
        platform::AlertView::Reset();
        auto* delegate = Compose();
        ASSERT_NE(delegate, nullptr);
        // Setting the text after the composer is up still works, because the delegate reads it
        // when the result arrives.
        delegate->CancelledText = c.cancelledText;
        MessageComposeViewController::Current()->UserFinish(c.result);
        harness_.RunUntilIdle();
        EXPECT_EQ(navigation_->ModalViewController(), nullptr) << c.result;
        if (c.alert) {
            ASSERT_EQ(AlertsShown().size(), 1u) << c.result;
            EXPECT_EQ(AlertsShown()[0].title, c.alert->title);
            EXPECT_EQ(AlertsShown()[0].message, c.alert->message);
            EXPECT_EQ(AlertsShown()[0].buttons, c.alert->buttons);
        } else {
            EXPECT_TRUE(AlertsShown().empty()) << c.result;
        }
    }
}

// Send does call MessageHelper::Show on this path, but with the silenced title, so the alert list
// must stay empty too.
TEST_F(SmsHelperTest, ADeviceThatCannotTextOpensNothingAndShowsNothing) {
    MessageComposeViewController::SetCanSendText(false);
    SmsHelper::Send(*screen_, "10658800", "hello");
    harness_.RunUntilIdle();
    EXPECT_TRUE(MessageComposeViewController::ComposedMessages().empty());
    EXPECT_EQ(navigation_->ModalViewController(), nullptr);
    EXPECT_TRUE(AlertsShown().empty());
}

TEST(ToolkitClasses, TheComposeDelegateIsRegisteredUnderItsQualifiedName) {
    RegisterToolkitClasses();
    RegisterToolkitClasses();  // a second start-up changes nothing
    const auto* info =
        platform::ClassRegistry::Shared().Find(KVNMessageComposeViewControllerDelegate::kRegisteredName);
    ASSERT_NE(info, nullptr);
    // The list is compared whole, so exporting a further selector would fail here as well as
    // losing this one.
    EXPECT_EQ(info->ExportedSelectors(),
              std::vector<std::string>{"messageComposeViewController:didFinishWithResult:"});
    EXPECT_NE(dynamic_cast<KVNMessageComposeViewControllerDelegate*>(info->Create().get()), nullptr);
}

}  // namespace
}  // namespace kavrin::pova::common
