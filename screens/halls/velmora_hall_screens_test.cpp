// The hall menu, the hall search and the hall's own screen.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "appdata/session_hub.h"
#include "platform/graphics/text_drawing.h"
#include "platform/testing/inspection.h"
#include "platform/ui/user_input.h"
#include "screens/halls/halls_test_support.h"
#include "screens/halls/phone_link.h"
#include "screens/halls/velmora_hall_menu_view.h"
#include "screens/halls/velmora_hall_queue_view.h"
#include "screens/halls/velmora_hall_search_view.h"
#include "screens/halls/velmora_select_date_business_type_view.h"
#include "screens/widgets/screen_factory.h"
#include "screens/widgets/screen_names.h"
#include "tools/demo-service/demo_subscribers.h"

namespace application {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

class HallScreensTest : public testing::HallScreenTest {};

// The menus of other folders open the hall screens by name: the screens themselves, not the
// not-supported page.
TEST_F(HallScreensTest, FactoryOpensTheHallScreensByName) {
    Start();
    UseStoredPosition(23.13, 113.37);
    for (const auto name : {screen_names::kVelmoraHallMenuView, screen_names::kVelmoraHallSearchView,
                            screen_names::kVelmoraHallMapView, screen_names::kVelmoraHallQueueDetailView}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(ScreenFactory::Open(SelectedStack(), name));
        RunUntilIdle();
        EXPECT_EQ(SelectedStackNames().back(), name);
        while (platform::inspect::VisibleAlert()) PressAlertButton(0);
        GoBack();
    }
}

TEST_F(HallScreensTest, MenuRowsOpenTheSearchAndTheQueue) {
    Start();
    Push(std::make_shared<VelmoraHallMenuView>());
    const std::string screen = Screen();
    EXPECT_THAT(screen, HasSubstr("营业厅"));
    EXPECT_THAT(screen, HasSubstr("附近营业厅 | 在地图上查看离您最近的营业厅"));
    EXPECT_THAT(screen, HasSubstr("我的排队"));

    Tap("营业厅查询");
    EXPECT_EQ(SelectedStackNames().back(), "VelmoraHallSearchView");
    // The menu set the back text of the screens pushed from it.
    EXPECT_THAT(Screen(), HasSubstr("返回"));
    GoBack();
    Tap("我的排队");
    EXPECT_EQ(SelectedStackNames().back(), "VelmoraHallQueueDetailView");
}

// The search looks in the name, the short name, the address and the landmark, in any letter
// case; the empty text lists every hall again.
TEST_F(HallScreensTest, SearchFindsHallsByEachSearchedField) {
    Start();
    auto search = Push(std::make_shared<VelmoraHallSearchView>());
    const int all = kavrin::pova::orlen::HallCatalog::Instance()->Count();
    ASSERT_GT(all, 3);
    EXPECT_EQ(search->ResultCount(), all);

    struct Case {
        const char* text;
        const char* found;
    } cases[] = {
        {"西城旗舰", "西城旗舰营业厅"},  // name
        {"望江广场", "东城中心营业厅"},  // landmark, the last field searched
        {"学府路33号", "学府路合作厅"},  // address
        {"b出口", "望江路营业厅"},       // landmark, letter case ignored
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        platform::UserType(*search->searchBar, c.text);
        RunUntilIdle();
        ASSERT_GE(search->ResultCount(), 1);
        EXPECT_EQ(search->ResultName(0), c.found);
        EXPECT_THAT(Screen(), HasSubstr(c.found));
    }
    platform::UserType(*search->searchBar, "没有这样的营业厅");
    RunUntilIdle();
    EXPECT_EQ(search->ResultCount(), 0);
    platform::UserType(*search->searchBar, "");
    platform::UserSearch(*search->searchBar);
    RunUntilIdle();
    EXPECT_EQ(search->ResultCount(), all);
}

TEST_F(HallScreensTest, SearchRowOpensTheHallWithoutPicture) {
    Start();
    auto search = Push(std::make_shared<VelmoraHallSearchView>());
    platform::UserType(*search->searchBar, "西城旗舰");
    RunUntilIdle();
    EXPECT_THAT(Screen(), HasSubstr("地址：西城区"));
    Tap("西城旗舰营业厅");
    auto* hall = TopAs<VelmoraHallQueueView>();
    ASSERT_NE(hall, nullptr);
    EXPECT_EQ(hall->Hall()->Code(), "H2003");
    EXPECT_EQ(hall->Picture(), nullptr);
    EXPECT_EQ(hall->imageHall->GetImage(), nullptr);
}

// Each text row is as high as its measured text plus 10; the address may take 10 lines, the
// services 5, and the label shows the lines cut at that limit while the row keeps the height.
TEST_F(HallScreensTest, RowsAreAsHighAsTheirTextAndKeepTheLineLimit) {
    Start();
    auto record = std::make_shared<kavrin::pova::orlen::HallRecord>(*HallByCode("H2001"));
    record->SetAddress("一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十");
    std::string services;
    for (int i = 0; i < 8; ++i) services += "一二三四五六七八九十一二三";
    record->SetInfo4(services);
    auto hall = std::make_shared<VelmoraHallQueueView>();
    hall->SetHall(record);
    Push(hall);

    auto& table = *hall->tableView;
    // 15-point wide characters in 200 points: 13 a line; 18 points a line.
    EXPECT_DOUBLE_EQ(hall->AddressSize().height, 3 * 18.0);
    EXPECT_DOUBLE_EQ(table.RectForRowAtIndexPath({0, 0}).Height(), 3 * 18.0 + 10);
    EXPECT_DOUBLE_EQ(hall->Text7Size().height, 8 * 18.0);
    EXPECT_DOUBLE_EQ(table.RectForRowAtIndexPath({0, 1}).Height(), 8 * 18.0 + 10);
    auto services_cell = table.CellForRowAtIndexPath({0, 1});
    ASSERT_NE(services_cell, nullptr);
    EXPECT_EQ(services_cell->DetailTextLabel()->NumberOfLines(), 5);
    EXPECT_EQ(table.CellForRowAtIndexPath({0, 0})->DetailTextLabel()->NumberOfLines(), 10);
    EXPECT_DOUBLE_EQ(table.RectForHeaderInSection(0).Height(), 85);
    EXPECT_DOUBLE_EQ(table.RectForFooterInSection(0).Height(), 40);
}

TEST_F(HallScreensTest, HeaderAndFooterViewsAreKeptAcrossScrolling) {
    Start();
    auto hall = std::make_shared<VelmoraHallQueueView>();
    hall->SetHall(HallByCode("H2001"));
    Push(hall);
    auto& table = *hall->tableView;
    auto header = table.HeaderView(0);
    auto footer = table.FooterView(0);
    ASSERT_NE(header, nullptr);
    ASSERT_NE(footer, nullptr);
    table.ReloadData();
    table.LayoutIfNeeded();
    EXPECT_EQ(table.HeaderView(0), header);
    EXPECT_EQ(table.FooterView(0), footer);
    EXPECT_THAT(Screen(), HasSubstr("东城中心营业厅"));
}

// Booking: nobody logged in goes to the login screen first; a hall with a short code takes no
// bookings; a logged-in subscriber at a hall that takes them gets the booking screen.
TEST_F(HallScreensTest, BookButtonChecksTheLoginAndTheHall) {
    Start();
    auto hall = std::make_shared<VelmoraHallQueueView>();
    hall->SetHall(HallByCode("H2001"));
    Push(hall);
    Tap("预约排队");
    EXPECT_EQ(SelectedStackNames().back(), "ClientLoginView");

    // The login screen closes by its close button (it has no back button).
    SelectedStack().PopViewController(false);
    RunUntilIdle();
    LogIn(std::string(halvex::demo::kDemoSubscribers[0].number));
    Tap("预约排队");
    auto* booking = TopAs<VelmoraSelectDateBusinessTypeView>();
    ASSERT_NE(booking, nullptr);
    EXPECT_EQ(booking->Hall()->Code(), "H2001");

    GoBack();
    auto partner = std::make_shared<VelmoraHallQueueView>();
    partner->SetHall(HallByCode("H201"));  // four characters
    Push(partner);
    Tap("预约排队");
    ASSERT_NE(platform::inspect::VisibleAlert(), nullptr);
    EXPECT_THAT(Screen(), HasSubstr("该营业厅暂不支持预约排队"));
    PressAlertButton(0);
    EXPECT_EQ(SelectedStackNames().back(), "VelmoraHallQueueView");
}

TEST_F(HallScreensTest, MapButtonShowsTheHallAloneWithoutCalloutButton) {
    Start();
    auto hall = std::make_shared<VelmoraHallQueueView>();
    hall->SetHall(HallByCode("H2003"));
    Push(hall);
    Tap("查看地图");
    EXPECT_EQ(SelectedStackNames().back(), "VelmoraHallMapView");
    EXPECT_TRUE(hall->MapButton()->Enabled());
}

TEST_F(HallScreensTest, TelephoneButtonAsksAndDialsTheEscapedNumber) {
    Start();
    auto record = std::make_shared<kavrin::pova::orlen::HallRecord>(*HallByCode("H2001"));
    record->SetInfo7("020-8123 0001#9");
    auto hall = std::make_shared<VelmoraHallQueueView>();
    hall->SetHall(record);
    Push(hall);
    hall->OnCallClicked(nullptr);
    RunUntilIdle();
    EXPECT_THAT(Screen(), HasSubstr("是否拨打营业厅电话"));
    PressAlertButton(1);
    EXPECT_TRUE(platform::inspect::UrlsOpened().empty());
    hall->OnCallClicked(nullptr);
    RunUntilIdle();
    PressAlertButton(0);
    EXPECT_THAT(platform::inspect::UrlsOpened(), ElementsAre("tel://020-8123%200001%239"));
}

// The telephone button stands at (150, 1), 29 x 29, on every hall with a number, and none of
// the opening hours lies under it: they show whole, on the row, whatever their length.
TEST_F(HallScreensTest, TheTelephoneButtonCoversNoneOfTheOpeningHours) {
    Start();
    std::vector<std::shared_ptr<kavrin::pova::orlen::HallRecord>> halls;
    for (const auto& record : kavrin::pova::orlen::HallCatalog::Instance()->Items()) {
        if (record && !record->Info7().empty()) halls.push_back(record);
    }
    ASSERT_GE(halls.size(), 2u);
    // The hours of the hall that the business-data update adds, and hours that take more than
    // one line.
    for (const char* hours :
         {"周一至周日 8:00-22:00", "周一至周五 9:00-21:00，周六、周日及法定节假日 10:00-18:00"}) {
        halls.push_back(std::make_shared<kavrin::pova::orlen::HallRecord>(*halls.front()));
        halls.back()->SetInfo5(hours);
    }

    for (const auto& record : halls) {
        SCOPED_TRACE(record->Name() + ": " + record->Info5());
        auto hall = std::make_shared<VelmoraHallQueueView>();
        hall->SetHall(record);
        Push(hall);
        auto& table = *hall->tableView;
        auto cell = table.CellForRowAtIndexPath({0, 2});
        ASSERT_NE(cell, nullptr);
        std::shared_ptr<platform::Button> call;
        for (const auto& view : cell->ContentView()->Subviews()) {
            if (auto button = std::dynamic_pointer_cast<platform::Button>(view)) call = button;
        }
        ASSERT_NE(call, nullptr);
        EXPECT_EQ(call->Frame(), (platform::Rect{150, 1, 29, 29}));

        const auto& detail = *cell->DetailTextLabel();
        const platform::Rect shown{detail.ConvertToWindow({0, 0}), detail.Frame().size};
        const platform::Rect button{call->ConvertToWindow({0, 0}), call->Frame().size};
        EXPECT_FALSE(shown.Intersects(button)) << shown << " under the button at " << button;
        const platform::Rect caption{cell->TextLabel()->ConvertToWindow({0, 0}),
                                     cell->TextLabel()->Frame().size};
        EXPECT_FALSE(caption.Intersects(button)) << caption;
        // Within the row, and the whole text in the lines the label shows (a line broken at a
        // space drops it).
        EXPECT_LE(detail.Frame().MaxY(), table.RectForRowAtIndexPath({0, 2}).Height());
        auto withoutSpaces = [](std::string text) {
            std::erase(text, ' ');
            return text;
        };
        std::string lines;
        for (const auto& line : platform::TextDrawing::WrappedLines(
                 detail.Text(), detail.GetFont(), detail.Frame().size, detail.NumberOfLines()))
            lines += line;
        EXPECT_EQ(withoutSpaces(lines), withoutSpaces(record->Info5()));
        GoBack();
    }
}

TEST(PhoneLinkTest, EscapesEverythingThatCouldChangeTheLink) {
    EXPECT_EQ(PhoneLink("tel://", "020-81230001"), "tel://020-81230001");
    EXPECT_EQ(PhoneLink("tel://", "+86 20/1?x=电"), "tel://+86%2020%2F1%3Fx%3D%E7%94%B5");
    EXPECT_EQ(PhoneLink("tel://", ""), "tel://");
}

}  // namespace
}  // namespace application
