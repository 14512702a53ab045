// Booking a hall visit and following its queue, against the demo service's halls.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "appdata/account_record_modules.h"
#include "appdata/session_hub.h"
#include "foundation/common/date_time.h"
#include "foundation/common/kavrin_format.h"
#include "platform/capture/screen_capture.h"
#include "platform/graphics/font.h"
#include "platform/testing/inspection.h"
#include "platform/ui/user_input.h"
#include "platform/ui/window.h"
#include "protocol/pelcor_constants.h"
#include "protocol/pelcor_responses.h"
#include "screens/halls/halls_test_support.h"
#include "screens/halls/texts.h"
#include "screens/halls/velmora_hall_queue_detail_view.h"
#include "screens/halls/velmora_select_date_business_type_view.h"
#include "tools/demo-service/demo_subscribers.h"
#include "tools/demo-service/scripted_reply.h"

namespace application {
namespace {

namespace orlen = kavrin::pova::orlen;
namespace pelcor = kavrin::pova::pelcor;
using halvex::demo::ScriptedReply;
using orlen::HallQueueValueKind;
using ::testing::HasSubstr;
using ::testing::Not;

const std::string kNumber(halvex::demo::kDemoSubscribers[0].number);

// The part of the screen where the view's drawing can show: the screen, cut by every ancestor
// that clips its subviews.
platform::Rect VisibleRect(const platform::View& view) {
    platform::Rect visible = platform::Screen::Main().Bounds();
    for (const auto* above = view.Superview(); above; above = above->Superview()) {
        if (!above->ClipsSubviews()) continue;
        const platform::Rect clip = above->FrameInWindow();
        const double left = std::max(visible.X(), clip.X());
        const double right = std::min(visible.MaxX(), clip.MaxX());
        visible = {left, visible.Y(), std::max(0.0, right - left), visible.Height()};
    }
    return visible;
}

// Whether the pixel is drawn in (rather than the white of the row): a glyph's stroke, not the
// faint edge of one that ends beside it.
bool IsInk(const platform::Image& image, int x, int y) {
    cairo_surface_flush(image.Surface());
    const unsigned char* data = cairo_image_surface_get_data(image.Surface());
    const int stride = cairo_image_surface_get_stride(image.Surface());
    const auto pixel = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
    const int lightest = std::min({(pixel >> 16) & 0xffu, (pixel >> 8) & 0xffu, pixel & 0xffu});
    return lightest < 100;
}

class HallBookingTest : public testing::HallScreenTest {
protected:
    // A Tuesday morning, local time: the demo service's halls take bookings while they are open.
    HallBookingTest() { Harness().Clock().Set(kavrin::DateTime(2026, 12, 15, 10, 0, 0).ToTimePoint()); }
    orlen::HallQueueModule& Queue() { return orlen::SessionHub::Instance().HallQueueModule(); }
    std::shared_ptr<VelmoraSelectDateBusinessTypeView> OpenBooking(const std::string& hallCode) {
        LogIn(kNumber);
        auto booking = std::make_shared<VelmoraSelectDateBusinessTypeView>();
        booking->SetHall(HallByCode(hallCode));
        return Push(booking);
    }
    void Book() {
        Tap("预约");
        Settle();
    }
    // The detail's value of a row (the empty text when unset).
    static std::string Value(VelmoraHallQueueDetailView& detail, int section, int row) {
        auto cell = detail.tableView->CellForRowAtIndexPath({section, row});
        if (!cell) throw std::logic_error("row not visible");
        return cell->DetailTextLabel()->Text();
    }
};

TEST_F(HallBookingTest, PickerShowsTheEightTypesAndBooksRowZeroUntouched) {
    Start();
    auto booking = OpenBooking("H2001");
    auto& picker = *booking->pickerSelectBusinessType;
    ASSERT_EQ(picker.NumberOfRowsInComponent(0), 8);
    EXPECT_EQ(picker.TitleForRow(0, 0), "缴费充值");
    EXPECT_EQ(picker.TitleForRow(7, 0), "国际漫游");
    // Beyond the eight rows (though within the table's sixteen texts): nothing.
    EXPECT_EQ(picker.TitleForRow(8, 0), "");
    EXPECT_EQ(picker.TitleForRow(15, 0), "");
    EXPECT_EQ(booking->SelectedTypeCode(), "1");

    Book();
    ASSERT_EQ(SelectedStackNames().back(), "VelmoraHallQueueDetailView");
    EXPECT_EQ(Queue().Owner(), kNumber);
    EXPECT_EQ(Queue().QueueText1(), "H2001");
    EXPECT_EQ(Queue().QueueText2(), "1");
    EXPECT_EQ(Queue().State(), HallQueueValueKind::Waiting);
    EXPECT_TRUE(std::filesystem::exists(Documents() / Queue().FileName()));
    const std::string screen = Screen();
    EXPECT_THAT(screen, HasSubstr("东城中心营业厅"));
    EXPECT_THAT(screen, HasSubstr("缴费充值"));
    EXPECT_THAT(screen, HasSubstr("排队等候"));
    EXPECT_THAT(screen, HasSubstr("温馨提示：预约成功"));
    // The booking screen stays below, with the choice kept.
    GoBack();
    EXPECT_EQ(SelectedStackNames().back(), "VelmoraSelectDateBusinessTypeView");
}

TEST_F(HallBookingTest, TheChosenRowsCodeIsSent) {
    Start();
    auto booking = OpenBooking("H2003");
    platform::UserPickRow(*booking->pickerSelectBusinessType, 0, 5);
    EXPECT_EQ(booking->SelectedTypeCode(), "6");
    platform::UserPickRow(*booking->pickerSelectBusinessType, 0, 2);
    EXPECT_EQ(booking->SelectedTypeCode(), "3");
    Book();
    EXPECT_EQ(Queue().QueueText2(), "3");
}

// The delegate writes a trace line for each title it gives. The screen asks each row's title
// once when it is shown, and again only when a person turns the wheel to another row: a screen
// that is printed, drawn or left standing writes no more.
TEST_F(HallBookingTest, ThePickerAsksEachRowsTitleOnceUntilTheWheelTurns) {
    Start();
    // Times each row's trace line was written.
    auto traced = [this] {
        std::vector<int> rows(VelmoraSelectDateBusinessTypeView::kTypeCount, 0);
        std::istringstream lines(Harness().Console());
        for (std::string line; std::getline(lines, line);) {
            for (int row = 0; row < VelmoraSelectDateBusinessTypeView::kTypeCount; ++row) {
                if (line == std::to_string(row) + std::string(halls_texts::kPickerTraceSeparator) + "16")
                    ++rows[static_cast<std::size_t>(row)];
            }
        }
        return rows;
    };
    const std::vector<int> none(VelmoraSelectDateBusinessTypeView::kTypeCount, 0);
    const std::vector<int> once(VelmoraSelectDateBusinessTypeView::kTypeCount, 1);
    const std::vector<int> twice(VelmoraSelectDateBusinessTypeView::kTypeCount, 2);
    ASSERT_EQ(traced(), none);
    auto booking = OpenBooking("H2001");
    EXPECT_THAT(Screen(), HasSubstr("picker | 缴费充值"));
    EXPECT_EQ(traced(), once) << "opened";

    EXPECT_THAT(Screen(), HasSubstr("picker | 缴费充值"));
    (void)platform::CaptureScreen();
    Advance(3);
    (void)Screen();
    EXPECT_EQ(traced(), once) << "printed, drawn and left standing";

    platform::UserPickRow(*booking->pickerSelectBusinessType, 0, 3);
    EXPECT_THAT(Screen(), HasSubstr("picker | 新号入网"));
    (void)Screen();
    EXPECT_EQ(traced(), twice) << "turned to another row";
}

// An accepted reply whose queue is already over: closed, and the wait and window kept.
TEST_F(HallBookingTest, AcceptedBookingWithAnotherStateIsClosedAndKeepsTheWait) {
    pelcor::PelcorHallAppointmentResponse reply;
    reply.SetResult(pelcor::PelcorResultCode::Success);
    reply.SetAppointmentCode(pelcor::PelcorAppointmentCode::Success);
    reply.SetQueueState(pelcor::PelcorHallQueueState::Waiting);
    reply.SetQueueText1("H2001");
    reply.SetQueueText2("2");
    Service().Script(pelcor::commands::kBookHallAppointment, ScriptedReply::Reply(reply));
    Start();
    auto booking = OpenBooking("H2001");
    Queue().SetQueueText5("约8分钟");
    Queue().SetQueueText6("3号窗口");
    Book();
    EXPECT_EQ(Queue().State(), HallQueueValueKind::Closed);
    EXPECT_EQ(Queue().QueueText5(), "约8分钟");
    EXPECT_EQ(Queue().QueueText6(), "3号窗口");
}

TEST_F(HallBookingTest, RefusalsTellTheirTextAndLeaveTheCache) {
    struct Case {
        const char* name;
        pelcor::PelcorResultCode result;
        pelcor::PelcorAppointmentCode code;
        std::string messageText;
        const char* shown;
    } cases[] = {
        {"hall full", pelcor::PelcorResultCode::Success, pelcor::PelcorAppointmentCode::HallFull, "",
         "该营业厅今日预约已满"},
        // A failed result with the code of success is never told as success.
        {"failed, service text", pelcor::PelcorResultCode::Error3, pelcor::PelcorAppointmentCode::Success,
         "系统繁忙", "系统繁忙"},
        {"failed, no text", pelcor::PelcorResultCode::Error3, pelcor::PelcorAppointmentCode::Success, "",
         "预约未成功，请稍后再试"},
    };
    Start();
    auto booking = OpenBooking("H2001");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pelcor::PelcorHallAppointmentResponse reply;
        reply.SetResult(c.result);
        reply.SetMessageText(c.messageText);
        reply.SetAppointmentCode(c.code);
        Service().Script(pelcor::commands::kBookHallAppointment, ScriptedReply::Reply(reply), 1);
        const auto before = platform::inspect::AlertsShown().size();
        Book();
        const auto& alerts = platform::inspect::AlertsShown();
        ASSERT_GT(alerts.size(), before);
        bool told = false;
        for (auto i = before; i < alerts.size(); ++i) {
            told = told || alerts[i].message == c.shown;
            EXPECT_NE(alerts[i].message, "预约成功");
        }
        EXPECT_TRUE(told);
        while (platform::inspect::VisibleAlert()) PressAlertButton(0);
        EXPECT_EQ(SelectedStackNames().back(), "VelmoraSelectDateBusinessTypeView");
        EXPECT_EQ(Queue().Owner(), "");
        EXPECT_FALSE(booking->Busy()->IsVisibleOnScreen());
    }
}

TEST_F(HallBookingTest, ServiceDownLeavesTheScreenUsable) {
    Service().Script(pelcor::commands::kBookHallAppointment, ScriptedReply::Undecodable(), 1);
    Start();
    auto booking = OpenBooking("H2001");
    Book();
    while (platform::inspect::VisibleAlert()) PressAlertButton(0);
    EXPECT_EQ(SelectedStackNames().back(), "VelmoraSelectDateBusinessTypeView");
    EXPECT_FALSE(booking->Busy()->IsVisibleOnScreen());
    EXPECT_EQ(Queue().Owner(), "");
    Book();
    EXPECT_EQ(SelectedStackNames().back(), "VelmoraHallQueueDetailView");
}

// Every value shows whole on the screen: the detail lies inside its cell and inside every view
// that clips it, its text fits its frame, and the picture shows no glyph cut at the frame's
// right end, where the values stand.
TEST_F(HallBookingTest, DetailValuesShowWholeOnTheScreen) {
    Start();
    OpenBooking("H2001");
    Book();
    auto* detail = TopAs<VelmoraHallQueueDetailView>();
    ASSERT_NE(detail, nullptr);
    const auto picture = platform::CaptureScreen();
    const double scale = picture->Scale();
    for (const auto& cell : detail->tableView->VisibleCells()) {
        const auto* value = cell->UsedDetailTextLabel();
        ASSERT_NE(value, nullptr);
        SCOPED_TRACE(cell->RowText());
        const platform::Rect row = cell->FrameInWindow();
        const platform::Rect shown = value->FrameInWindow();
        const platform::Rect visible = VisibleRect(*value);
        EXPECT_GE(shown.X(), std::max(row.X(), visible.X()));
        EXPECT_LE(shown.MaxX(), std::min(row.MaxX(), visible.MaxX()));
        EXPECT_LE(platform::TextMetrics::Width(value->Text(), value->GetFont()), shown.Width());
        const int lastColumn = static_cast<int>(shown.MaxX() * scale) - 1;
        // The line of text, centred in the label (below it the row's separator).
        const double line = platform::TextMetrics::LineHeight(value->GetFont());
        const double top = shown.Y() + (shown.Height() - line) / 2;
        for (int y = static_cast<int>(top * scale); y < static_cast<int>((top + line) * scale); ++y)
            ASSERT_FALSE(IsInk(*picture, lastColumn, y)) << "a glyph cut at the right end, line " << y;
    }
}

TEST_F(HallBookingTest, DetailWithNothingBookedShowsCaptionsOnly) {
    Start();
    LogIn(kNumber);
    auto detail = Push(std::make_shared<VelmoraHallQueueDetailView>());
    EXPECT_THAT(Screen(), HasSubstr(halls_texts::kNothingBooked));
    PressAlertButton(0);
    EXPECT_EQ(detail->RefreshButton(), nullptr);
    auto& table = *detail->tableView;
    ASSERT_EQ(table.NumberOfSections(), 2);
    EXPECT_EQ(table.NumberOfRowsInSection(0), 4);
    EXPECT_EQ(table.NumberOfRowsInSection(1), 4);
    for (int section = 0; section < 2; ++section) {
        for (int row = 0; row < 4; ++row) {
            EXPECT_DOUBLE_EQ(table.RectForRowAtIndexPath({section, row}).Height(), 38);
            EXPECT_EQ(Value(*detail, section, row), "") << section << "." << row;
        }
    }
    EXPECT_DOUBLE_EQ(table.RectForFooterInSection(0).Height(), 0);
    EXPECT_DOUBLE_EQ(table.RectForFooterInSection(1).Height(), 35);
    EXPECT_THAT(Screen(), HasSubstr("预约营业厅"));
}

// A booking is kept for the number that made it: nobody logged in is told where it shows.
TEST_F(HallBookingTest, NobodyLoggedInIsToldThatABookingShowsOnceLoggedIn) {
    Start();
    OpenBooking("H2001");
    Book();
    orlen::SessionHub::Instance().Logout();
    Push(std::make_shared<VelmoraHallQueueDetailView>());
    ASSERT_NE(platform::inspect::VisibleAlert(), nullptr);
    EXPECT_THAT(platform::inspect::VisibleAlert()->Message(), HasSubstr("登录"));
}

// The cached booking shows at once; refreshing follows the demo service's queue until it is
// over, and then the button stays off.
TEST_F(HallBookingTest, RefreshFollowsTheQueueUntilItCloses) {
    Start();
    OpenBooking("H2001");
    Book();
    auto* detail = TopAs<VelmoraHallQueueDetailView>();
    ASSERT_NE(detail, nullptr);
    ASSERT_NE(detail->RefreshButton(), nullptr);
    const std::string ahead = Value(*detail, 1, 1);
    ASSERT_NE(ahead, "0");
    EXPECT_EQ(Value(*detail, 1, 2), "");  // the wait comes with the first refresh

    Tap("刷新");
    Settle();
    EXPECT_EQ(Value(*detail, 1, 0), "排队等候");
    EXPECT_THAT(Value(*detail, 1, 2), HasSubstr("分钟"));
    EXPECT_THAT(Value(*detail, 1, 3), HasSubstr("号窗口"));
    EXPECT_TRUE(detail->RefreshButton()->Enabled());

    // The people ahead are served one every four minutes.
    Harness().Clock().Advance(std::chrono::hours(3));
    Tap("刷新");
    Settle();
    EXPECT_EQ(Value(*detail, 1, 0), "结束");
    EXPECT_EQ(Queue().State(), HallQueueValueKind::Closed);
    EXPECT_FALSE(detail->RefreshButton()->Enabled());
}

// A memory warning empties the session's booking; the refresh reads it from its file again
// first, and with no file asks the service nothing.
TEST_F(HallBookingTest, RefreshAfterAMemoryWarningReadsTheBookingFromItsFile) {
    Start();
    OpenBooking("H2001");
    Book();
    auto* detail = TopAs<VelmoraHallQueueDetailView>();
    ASSERT_NE(detail, nullptr);
    const auto alerts = platform::inspect::AlertsShown().size();
    platform::UserMemoryWarning();
    RunUntilIdle();
    ASSERT_EQ(Queue().Owner(), "");
    Tap("刷新");
    Settle();
    EXPECT_EQ(platform::inspect::AlertsShown().size(), alerts);
    EXPECT_EQ(Queue().QueueText1(), "H2001");
    EXPECT_EQ(Value(*detail, 1, 0), "排队等候");
    EXPECT_THAT(Value(*detail, 1, 2), HasSubstr("分钟"));

    platform::UserMemoryWarning();
    std::filesystem::remove(Documents() / Queue().FileName());
    const auto queries = Service().ReceivedCommands().size();
    Tap("刷新");
    Settle();
    EXPECT_EQ(Service().ReceivedCommands().size(), queries) << "no query without a hall";
    ASSERT_NE(platform::inspect::VisibleAlert(), nullptr);
    EXPECT_EQ(platform::inspect::VisibleAlert()->Message(), halls_texts::kNothingBooked);
}

// The note under the queue wraps in its footer, which grows to hold it.
TEST_F(HallBookingTest, ALongNoteWrapsInTheFooter) {
    Start();
    OpenBooking("H2001");
    Book();
    Queue().SetReplyNote("请在预约时段内到达营业厅，过号后请重新取号，并请携带本人有效身份证件办理业务。");
    auto detail = Push(std::make_shared<VelmoraHallQueueDetailView>());
    auto& table = *detail->tableView;
    (void)Screen();
    auto footer = std::dynamic_pointer_cast<platform::Label>(table.FooterView(1));
    ASSERT_NE(footer, nullptr);
    const auto lines =
        platform::TextMetrics::Lines(footer->Text(), footer->GetFont(), footer->Frame().Width());
    ASSERT_GT(lines.size(), 1u);
    EXPECT_GE(footer->Frame().Height(), lines.size() * platform::TextMetrics::LineHeight(footer->GetFont()));
    EXPECT_GE(table.RectForFooterInSection(1).MaxY(), footer->Frame().MaxY());
    EXPECT_THAT(Screen(), HasSubstr("本人有效身份证件办理业务。"));
}

TEST_F(HallBookingTest, RefreshRefusedKeepsTheShownBooking) {
    Service().Script(pelcor::commands::kQueryHallQueue, ScriptedReply::Refusal(), 1);
    Start();
    OpenBooking("H2001");
    Book();
    auto* detail = TopAs<VelmoraHallQueueDetailView>();
    ASSERT_NE(detail, nullptr);
    const std::string ticket = Value(*detail, 0, 2);
    ASSERT_FALSE(ticket.empty());
    Tap("刷新");
    Settle();
    bool told = false;
    for (const auto& alert : platform::inspect::AlertsShown())
        told = told || alert.message == "排队信息查询失败，请稍后再试";
    EXPECT_TRUE(told);
    while (platform::inspect::VisibleAlert()) PressAlertButton(0);
    EXPECT_EQ(Value(*detail, 0, 2), ticket);
    EXPECT_EQ(Value(*detail, 1, 0), "排队等候");
    EXPECT_TRUE(detail->RefreshButton()->Enabled());
}

// After a restart the booking comes from the cache file: the wait and window are not kept, an
// unknown business code shows no name, and no owner shows no state.
TEST_F(HallBookingTest, DetailReadsTheCacheFileOfTheSubscriber) {
    Start();
    LogIn(kNumber);
    auto& queue = Queue();
    queue.SetOwner(kNumber);
    queue.SetQueueText1("H2003");
    queue.SetQueueText2("9");
    queue.SetQueueText3("A017");
    queue.SetQueueText4(kavrin::KavrinFormat::NowText().substr(0, 16));
    queue.SetQueueText5("约4分钟");
    queue.SetState(HallQueueValueKind::Waiting);
    queue.Save();
    queue.Clear();

    auto detail = Push(std::make_shared<VelmoraHallQueueDetailView>());
    EXPECT_EQ(platform::inspect::VisibleAlert(), nullptr);
    EXPECT_EQ(Value(*detail, 0, 0), "西城旗舰营业厅");
    EXPECT_EQ(Value(*detail, 0, 1), "");
    EXPECT_EQ(Value(*detail, 0, 2), "A017");
    EXPECT_EQ(Value(*detail, 1, 0), "排队等候");
    EXPECT_EQ(Value(*detail, 1, 2), "");
    ASSERT_NE(detail->RefreshButton(), nullptr);
}

TEST_F(HallBookingTest, BookingOfAPastDayReadsAsClosedWithoutRefresh) {
    Start();
    LogIn(kNumber);
    auto& queue = Queue();
    queue.SetOwner(kNumber);
    queue.SetQueueText1("H2001");
    queue.SetQueueText4(kavrin::KavrinFormat::AddDaysText(kavrin::KavrinFormat::NowText(), -1).substr(0, 16));
    queue.SetState(HallQueueValueKind::Waiting);
    queue.Save();
    queue.Clear();
    auto detail = Push(std::make_shared<VelmoraHallQueueDetailView>());
    EXPECT_EQ(Value(*detail, 1, 0), "结束");
    EXPECT_EQ(detail->RefreshButton(), nullptr);
}

}  // namespace
}  // namespace application
