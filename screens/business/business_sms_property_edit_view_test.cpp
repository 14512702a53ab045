/*
 * Runs the SMS value form and the two picker screens inside the launched app, from the description
 * to the composed message. Show pushes a screen with its description, TypeInto fills a form row,
 * and Confirm presses the bar button of the screen on top. Results are read from the recorded
 * messages and alerts. The descriptions come partly from the app's own catalog and partly from
 * Form, which builds small ones to reach a single rule. Compose is also called directly for cases
 * of missing and repeated values.
 */
#include "screens/business/business_sms_property_edit_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/testing/screen_fixture.h"
#include "appdata/business_catalog.h"
#include "appdata/view_definition.h"
#include "platform/testing/inspection.h"
#include "platform/ui/navigation.h"
#include "screens/business/business_sms_property_edit_picker_desc.h"
#include "screens/business/business_sms_property_edit_picker_view.h"
#include "screens/business/sms_choice_picker.h"
#include "screens/business/sms_parameters.h"
#include "uitoolkit/message_helper.h"

namespace application {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
namespace orlen = kavrin::pova::orlen;
namespace inspect = platform::inspect;
using Description = kavrin::net::NetXmlMessage;

// A parameter description: header fields, and list rows of caption, placeholder and condition.
std::shared_ptr<Description> Form(const std::string& commandTemplate,
                                  const std::vector<std::array<std::string, 3>>& rows) {
    auto d = std::make_shared<Description>();
    d->AddField("title", "试验表单");
    d->AddField("template", commandTemplate);
    d->AddField("smsNumber", "10658203");
    d->AddListColumn("caption");
    d->AddListColumn("placeholder");
    d->AddListColumn("condition");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // List rows in a description count from 1 and table rows from 0, so rows[0] is stored as
        // list row 1.
        const int row = static_cast<int>(i) + 1;
        d->SetListValue(row, "caption", rows[i][0]);
        d->SetListValue(row, "placeholder", rows[i][1]);
        d->SetListValue(row, "condition", rows[i][2]);
    }
    return d;
}

// Shared steps for the tests below. The helpers let the app run until idle after each action, so a
// test can look at the outcome straight away.
class BusinessSmsPropertyEditViewTest : public testing::ScreenTest {
protected:
    template <class T>
    T& Show(std::shared_ptr<Description> description) {
        auto screen = std::make_shared<T>();
        // Set before the push, because ViewDidLoad reads the description.
        screen->PropertyMessage = std::move(description);
        screen->Business = orlen::BusinessCatalog::Instance()->FindByCode("VA2005");
        App().HomeStack()->PushViewController(screen, false);
        RunUntilIdle();
        // The navigation stack holds the screen once the local pointer is gone. The reference is
        // good until the screen is popped, which a successful Confirm does, so a test should not
        // use it after that.
        return *screen;
    }
    void TypeInto(BusinessSmsPropertyEditView& form, int row, const std::string& text) {
        // The field is looked up in a live cell, so the row has to be in sight first.
        form.tableView->ScrollToRow({0, row});
        auto field = kavrin::pova::common::MessageHelper::FindCellTextField(form.tableView.get(), row, 0, 1);
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_NE(field, nullptr);
        field->BecomeFirstResponder();
        // The new text takes the place of the old: typing "z" and later "zz" into a row leaves
        // "zz".
        field->ReceiveTypedText(text);
        RunUntilIdle();
    }
    void Confirm() {
        // Goes through the button and not the method, so the handler connected in ViewDidLoad is
        // covered too, for whichever screen is on top.
        TopScreen()->GetNavigationItem()->RightBarButtonItem()->Click();
        RunUntilIdle();
    }
    std::string LastAlert() {
        // An empty string stands for no alert so far.
        return inspect::AlertsShown().empty() ? std::string() : inspect::AlertsShown().back().message;
    }
};

TEST_F(BusinessSmsPropertyEditViewTest, TheSampleFormSendsTheTypedNumber) {
    Launch();
    // Uses a description from the app's catalog, so the names of its fields and columns are tested
    // together with the screen.
    auto& form = Show<BusinessSmsPropertyEditView>(
        orlen::ViewDefinitionCatalog::Instance().GetItem("VA2005")->Definitions()->GetItem(2)->Options());
    EXPECT_EQ(form.Title(), "设置转移号码");
    EXPECT_FALSE(form.tableView->AllowsSelection());
    auto cell = form.tableView->CellForRowAtIndexPath({0, 0});
    EXPECT_EQ(dynamic_cast<platform::Label&>(*cell->ContentView()->SubviewAt(0)).Text(), "转移到");
    EXPECT_EQ(dynamic_cast<platform::TextField&>(*cell->ContentView()->SubviewAt(1)).Placeholder(),
              "请输入手机号码");
    TypeInto(form, 0, "13912345678");
    Confirm();
    ASSERT_EQ(inspect::SmsComposed().size(), 1u);
    EXPECT_EQ(inspect::SmsComposed()[0].body, "HZZY13912345678");
    EXPECT_THAT(inspect::SmsComposed()[0].recipients, ElementsAre("10658203"));
    // The command must go into a separate record. The catalog's record is shared, and its Area has
    // to keep KTHZ after HZZY13912345678 was sent.
    EXPECT_EQ(orlen::BusinessCatalog::Instance()->FindByCode("VA2005")->Area(), "KTHZ")
        << "the record is not changed";
}

// The conditions of the rows: a refused value names its row and sends nothing.
TEST_F(BusinessSmsPropertyEditViewTest, EachValueIsCheckedByItsCondition) {
    Launch();
    struct Case {
        std::string condition;
        std::string value;
        bool sent;
    };
    // The cases stand on both sides of each rule. length3 sets a minimum, so 40 digits pass and
    // two do not; length2|4 has an upper end, so five digits fail. The refused idcard value has 13
    // in the place of the birth month. An empty condition accepts any text.
    for (const Case& c : {Case{"mobilephone", "13912345678", true}, Case{"mobilephone", "12345", false},
                          Case{"length3", std::string(40, '7'), true}, Case{"length3", "77", false},
                          Case{"length2|4", "77777", false}, Case{"idcard", "11010519491231002X", true},
                          Case{"idcard", "110105194913310021", false}, Case{"", "任意", true}}) {
        // Messages add up over the loop, so each case compares with the count before it.
        const auto before = inspect::SmsComposed().size();
        auto& form = Show<BusinessSmsPropertyEditView>(Form("SZ{#1#}", {{"号码", "", c.condition}}));
        TypeInto(form, 0, c.value);
        Confirm();
        EXPECT_EQ(inspect::SmsComposed().size(), before + (c.sent ? 1 : 0)) << c.condition << " " << c.value;
        if (c.sent) {
            EXPECT_EQ(inspect::SmsComposed().back().body, "SZ" + c.value);
            // Closes the composer so that the next case does not start underneath it.
            inspect::VisibleComposer()->UserFinish(0);
        } else {
            EXPECT_EQ(LastAlert(), "请正确填写号码");
            PressAlertButton(0);
            // A refused form is still on the stack and has to be left by hand; after a successful
            // send Confirm has popped it already.
            GoBack();
        }
        RunUntilIdle();
    }
}

// Every placeholder occurrence takes its value; a third row is checked but not placed; a row
// scrolled out of sight still counts; a placeholder without value does not reach the SMS.
TEST_F(BusinessSmsPropertyEditViewTest, TheValuesFillThePlaceholders) {
    Launch();
    // The third row exists only to be checked: "z" is too short for length2, so the alert must
    // name 三 although no placeholder uses that row.
    auto& form = Show<BusinessSmsPropertyEditView>(
        Form("A{#1#}B{#2#}C{#1#}", {{"一", "", ""}, {"二", "", ""}, {"三", "", "length2"}}));
    TypeInto(form, 0, "x");
    TypeInto(form, 1, "y");
    TypeInto(form, 2, "z");
    Confirm();
    EXPECT_EQ(LastAlert(), "请正确填写三");
    PressAlertButton(0);
    // The refusal kept the form open with its other values, so only the third row is typed again.
    TypeInto(form, 2, "zz");
    form.tableView->SetContentOffset({0, form.tableView->ContentSize().height});
    Confirm();
    ASSERT_FALSE(inspect::SmsComposed().empty());
    // x fills both places of {#1#}, and "zz" appears nowhere.
    EXPECT_EQ(inspect::SmsComposed().back().body, "AxByCx");

    EXPECT_EQ(sms_parameters::Compose("A{#1#}B{#2#}", std::string("1"), std::nullopt), "A1B");
    // An inserted value is not searched again: the text "{#1#}" put into two places stays as typed
    // in both.
    EXPECT_EQ(sms_parameters::Compose("{#1#}{#1#}", std::string("{#1#}"), std::nullopt), "{#1#}{#1#}");
}

TEST_F(BusinessSmsPropertyEditViewTest, ARowScrolledOutOfSightStillCounts) {
    Launch();
    // Twelve rows, so that scrolling to the last one moves the first out of sight.
    std::vector<std::array<std::string, 3>> rows(12, {"项", "", ""});
    // The condition makes a lost value show: an empty first row would be refused and no message
    // composed.
    rows[0] = {"一", "", "length2"};
    auto& form = Show<BusinessSmsPropertyEditView>(Form("A{#1#}B{#2#}", rows));
    TypeInto(form, 0, "11");
    TypeInto(form, 1, "22");
    TypeInto(form, 11, "x");
    // Makes sure the case is real: the table has no cell for row 0 when Confirm runs.
    EXPECT_EQ(form.tableView->CellForRowAtIndexPath({0, 0}), nullptr) << "row 0 is out of sight";
    Confirm();
    ASSERT_EQ(inspect::SmsComposed().size(), 1u);
    EXPECT_EQ(inspect::SmsComposed()[0].body, "A11B22");
}

TEST_F(BusinessSmsPropertyEditViewTest, AMalformedConditionSendsNothingAndKeepsTheAppUp) {
    Launch();
    // "between1|2" is not a condition the check understands. The outcome must be no message, no
    // alert and the form still on top.
    auto& form = Show<BusinessSmsPropertyEditView>(Form("SZ{#1#}", {{"号码", "", "between1|2"}}));
    TypeInto(form, 0, "1");
    Confirm();
    EXPECT_TRUE(inspect::SmsComposed().empty());
    EXPECT_TRUE(inspect::AlertsShown().empty());
    EXPECT_EQ(SelectedStackNames().back(), "BusinessSmsPropertyEditView");
}

// The number-and-picker screen: the chosen value and the number; the preselection (the marked
// row) happens once, so a chosen row stays chosen whatever titles the picker asks for later.
TEST_F(BusinessSmsPropertyEditViewTest, TheNumberPickerSendsTheChoiceAndTheNumber) {
    Launch();
    auto& picker = Show<BusinessSmsPropertyEditPickerView>(
        orlen::ViewDefinitionCatalog::Instance().GetItem("PL1003")->Definitions()->GetItem(1)->Options());
    EXPECT_EQ(picker.lblMsisdnName->Text(), "亲情号码");
    EXPECT_EQ(picker.pickerSelectNumber->SelectedRowInComponent(0), 1) << "the marked row";
    picker.edtMsisdn->BecomeFirstResponder();
    // Seven digits are too few for a phone number, so the first Confirm must end in the alert.
    picker.edtMsisdn->ReceiveTypedText("1391234");
    Confirm();
    EXPECT_EQ(LastAlert(), "请输入正确的号码");
    PressAlertButton(0);

    // Moves the choice from the marked row 1 to row 2.
    picker.pickerSelectNumber->WheelSettled(0, 2);
    // Asks for every title again. If giving a title also preselected the marked row, the choice
    // would jump back to row 1 and the message would not end in #3.
    for (int row = 0; row < 3; ++row) (void)picker.pickerSelectNumber->TitleForRow(row, 0);
    picker.edtMsisdn->ReceiveTypedText("13912345678");
    Confirm();
    ASSERT_EQ(inspect::SmsComposed().size(), 1u);
    EXPECT_EQ(inspect::SmsComposed()[0].body, "QQHM13912345678#3");
    EXPECT_THAT(inspect::SmsComposed()[0].recipients, ElementsAre("10658102"));
}

TEST_F(BusinessSmsPropertyEditViewTest, WithoutAMarkedRowTheFirstIsSentUntouched) {
    Launch();
    // The "default" column exists but is left empty, so no row is marked. The description also
    // names a number, 10658999, which this screen must not use.
    auto d = std::make_shared<Description>();
    d->AddField("title", "选择");
    d->AddField("template", "KT{#1#}");
    d->AddField("smsNumber", "10658999");
    d->AddListColumn("default");
    d->AddListColumn("value");
    d->AddListColumn("label");
    for (int row = 1; row <= 2; ++row) {
        d->SetListValue(row, "value", "V" + std::to_string(row));
        d->SetListValue(row, "label", "第" + std::to_string(row) + "项");
    }
    auto& described = Show<BusinessSmsPropertyEditPickerDesc>(d);
    // Picker row 1 shows list row 2, again because the two count from different starts.
    EXPECT_EQ(described.packerSelectData->TitleForRow(1, 0), "第2项");
    // The wheel has not been touched, so the delegate has to offer the first value, V1, by itself.
    Confirm();
    ASSERT_EQ(inspect::SmsComposed().size(), 1u);
    EXPECT_EQ(inspect::SmsComposed()[0].body, "KTV1");
    EXPECT_THAT(inspect::SmsComposed()[0].recipients, ElementsAre("10658000")) << "always the default number";
}

TEST_F(BusinessSmsPropertyEditViewTest, TheDescribedPickerShowsItsTitleAndDescription) {
    Launch();
    auto& described = Show<BusinessSmsPropertyEditPickerDesc>(
        orlen::ViewDefinitionCatalog::Instance().GetItem("NP5001")->Definitions()->GetItem(1)->Options());
    EXPECT_EQ(described.Title(), "选择版本");
    EXPECT_EQ(described.lblTitle->Text(), "请选择晨报的版本");
    EXPECT_THAT(described.lblDesc->Text(), HasSubstr("珀瓦晨报"));
    // Chooses the third row, so the message shows that the value follows the wheel and not the
    // preselection.
    described.packerSelectData->WheelSettled(0, 2);
    Confirm();
    ASSERT_EQ(inspect::SmsComposed().size(), 1u);
    EXPECT_EQ(inspect::SmsComposed()[0].body, "KTCBY");
}

}  // namespace
}  // namespace application
