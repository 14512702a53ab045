/*
 * Drives the recommended-services list and the detail screen behind it through a launched app with
 * a service that records its commands. The tests check the numbering of the rows, when a detail is
 * requested over the network and when it comes from a file, and how the picture's card is built.
 * Each test calls Launch() and then Open(), which sets the menu pointer the tests read.
 */
#include "screens/info/zumora_menu_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "app/testing/screen_fixture.h"
#include "appdata/catalog_texts.h"
#include "platform/testing/inspection.h"
#include "protocol/pelcor_constants.h"
#include "screens/info/zumora_detail_view.h"
#include "uitoolkit/kvn_badge_view.h"

namespace application {
namespace {

using ::testing::HasSubstr;
namespace ct = kavrin::pova::orlen::catalog_texts;
namespace commands = kavrin::pova::pelcor::commands;
namespace fs = std::filesystem;

// The start-up traffic writes the service's five recommended services; the fifth has no
// detail file in the bundle.
class ZumoraMenuViewTest : public testing::ScreenTest {
protected:
    void Open() {
        Tap("推荐服务");
        menu = TopAs<ZumoraMenuView>();
        ASSERT_NE(menu, nullptr);
    }
    // Counts the detail requests among all commands received so far, so a repeated opening that
    // needs no request leaves the number unchanged.
    int Requests() {
        const auto received = Service().ReceivedCommands();
        return static_cast<int>(std::count(received.begin(), received.end(), commands::kGetZumoraDetail));
    }
    ZumoraMenuView* menu = nullptr;
};

TEST_F(ZumoraMenuViewTest, ServicesAreNumberedRowsOfFiftyPoints) {
    Launch();
    Open();
    auto& table = *menu->tableView;
    ASSERT_EQ(table.NumberOfRowsInSection(0), 5);
    for (int row = 0; row < 5; ++row) {
        EXPECT_DOUBLE_EQ(table.RectForRowAtIndexPath({0, row}).Height(), 50);
        auto cell = std::dynamic_pointer_cast<kavrin::pova::common::KVNBadgedCell>(
            table.CellForRowAtIndexPath({0, row}));
        ASSERT_NE(cell, nullptr);
        // Badges count from 1: row 0 shows 1 and row 4 shows 5.
        EXPECT_EQ(cell->BadgeNumber(), row + 1);
    }
    EXPECT_EQ(table.CellForRowAtIndexPath({0, 0})->DetailTextLabel()->Text(), "流量不够用时随时加油");
}

TEST_F(ZumoraMenuViewTest, AShippedServiceNeedsNoRequestAndAFetchedOneIsKept) {
    Launch();
    Open();
    Tap("流量加油包");
    // This service has a detail file already, so opening it must not reach the server.
    EXPECT_EQ(Requests(), 0);
    EXPECT_TRUE(TopAs<ZumoraDetailView>()->HasDetailFile());
    GoBack();
    Tap("假日流量包");
    Settle();
    EXPECT_EQ(Requests(), 1);
    auto* detail = TopAs<ZumoraDetailView>();
    EXPECT_EQ(detail->lblBusinessName->Text(), "假日流量包");
    EXPECT_THAT(detail->memDetail->Text(), HasSubstr("500MB"));
    // The fetched answer is written under Documents, which is what lets the second opening below
    // do without a request.
    EXPECT_TRUE(fs::exists(Documents() / (std::string(ct::files::kRecommendedDetailPrefix) + "R005.xml")));
    GoBack();
    Tap("假日流量包");
    Settle();
    EXPECT_EQ(Requests(), 1) << "served from Documents";
    EXPECT_THAT(TopAs<ZumoraDetailView>()->memDetail->Text(), HasSubstr("500MB"));
}

// The name and the note are the picture's caption on one card, not two boxes that look like
// fields to type into.
TEST_F(ZumoraMenuViewTest, TheNameAndTheNoteStandOnTheCardOfThePicture) {
    Launch();
    Open();
    Tap("流量加油包");
    auto* detail = TopAs<ZumoraDetailView>();
    ASSERT_NE(detail, nullptr);
    platform::View* card = detail->imgBusiness->Superview();
    // A superview other than the scroll view shows that a separate card lies between the two.
    ASSERT_NE(card, detail->scrollView.get());
    EXPECT_EQ(card->BackgroundColor(), platform::Color::White());
    for (const auto& label : {detail->lblBusinessName, detail->lblInfo}) {
        EXPECT_EQ(label->Superview(), card) << label->Text();
        // Zero alpha lets the card's white show through, so the labels draw no box of their own.
        EXPECT_EQ(label->BackgroundColor().alpha, 0) << label->Text();
    }
    (void)Screen();
    EXPECT_TRUE(platform::inspect::UnreadableTexts().empty());
}

}  // namespace
}  // namespace application
