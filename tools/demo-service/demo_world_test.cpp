// The world must match the sample bundle the client ships, or the screens would not find the
// businesses, halls and notices the service talks about.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

#include "appdata/texts.h"
#include "foundation/net/net_xml_message.h"
#include "tools/demo-service/demo_world.h"
#include "uitoolkit/text_checks.h"

namespace halvex::demo {
namespace {

// The source folder is joined to the literal at compile time, so the path read is fixed when the
// test is built.
kavrin::net::NetXmlMessage Bundled(const std::string& name) {
    kavrin::net::NetXmlMessage message;
    message.FromFile(HALVEX_SOURCE_DIR "/resources/data/" + name);
    return message;
}

// A file of a demo update group: the bundle's entries and what the update adds.
kavrin::net::NetXmlMessage Updated(const std::string& group, const std::string& name) {
    // Each update group has its own data folder, so the group must be the one that holds the file.
    kavrin::net::NetXmlMessage message;
    message.FromFile(HALVEX_SOURCE_DIR "/tools/demo-service/update-files/" + group + "/data/" + name);
    return message;
}

// The service knows every business the client may show: the bundle's, and after the demo's data
// update the ones it adds.
TEST(DemoWorldTest, TheCatalogueIsTheBusinessFileOfTheDemoUpdate) {
    const auto file = Updated("业务目录", "business.xml");
    // Fatal, because the loop indexes kBusinesses by the file's rows and a longer file would read
    // past its end.
    ASSERT_EQ(file.GetListRowCount(), static_cast<int>(texts::kBusinesses.size()));
    // Message rows count from 1 and the array from 0, so row 1 is held against kBusinesses[0].
    // Rows are paired by position: the same businesses in another order fail too.
    for (int row = 1; row <= file.GetListRowCount(); ++row) {
        const texts::Business& business = texts::kBusinesses[static_cast<std::size_t>(row - 1)];
        SCOPED_TRACE(business.code);
        EXPECT_EQ(file.GetListValue(row, "code"), business.code);
        EXPECT_EQ(file.GetListValue(row, "name"), business.name);
        EXPECT_EQ(file.GetListValue(row, "category"), business.category);
        // The flag is text in the file: "1" means online and any other value, an empty one
        // included, counts as offline.
        EXPECT_EQ(file.GetListValue(row, "online") == "1", business.online);
    }
    const auto bundled = Bundled("business.xml");
    // Strictly less, so the update must add at least one business. It also keeps every bundled row
    // within the rows of the updated file.
    ASSERT_LT(bundled.GetListRowCount(), file.GetListRowCount());
    for (int row = 1; row <= bundled.GetListRowCount(); ++row)
        EXPECT_EQ(bundled.GetListValue(row, "code"), file.GetListValue(row, "code")) << row;
    // A sub-area's plan variant is its base plan.
    const auto local = Bundled("business_202.xml");
    // The last row of the sub-area's file serves as the variant. Its base code is the part before
    // kVariantMark; a code without the mark would be compared whole, since substr then takes
    // everything.
    const std::string variant(local.GetListValue(local.GetListRowCount(), "code"));
    // Fatal, because the next line dereferences the result.
    ASSERT_NE(DemoWorld::FindBusiness(variant), nullptr) << variant;
    EXPECT_EQ(DemoWorld::FindBusiness(variant)->code, variant.substr(0, variant.find(texts::kVariantMark)));
}

// "周一至周五 9:00-18:00", as the hall files give opening hours.
std::string HoursText(const texts::OpeningHours& hours) {
    constexpr std::array<std::string_view, 7> kDays = {"一", "二", "三", "四", "五", "六", "日"};
    // Days are numbered from 1 for Monday to 7 for Sunday, so 5 picks index 4, "五". A number out
    // of that range makes at() throw instead of reading outside the array.
    const auto day = [&](int number) { return std::string(kDays.at(static_cast<std::size_t>(number - 1))); };
    const auto time = [](int hhmm) {
        char text[16];
        // Times are whole numbers of hours and minutes: 900 gives 900 / 100 = 9 and 900 % 100 = 0,
        // written "9:00". The minutes are padded to two digits, the hours are not.
        std::snprintf(text, sizeof text, "%d:%02d", hhmm / 100, hhmm % 100);
        return std::string(text);
    };
    return "周" + day(hours.firstDay) + "至周" + day(hours.lastDay) + " " + time(hours.opens) + "-" +
           time(hours.closes);
}

// The service knows every hall the client may show: the bundle's, and after the demo's data
// update the ones it adds.
TEST(DemoWorldTest, TheHallsAreTheHallFileOfTheDemoUpdate) {
    const auto halls = Updated("营业厅信息", "halls.xml");
    // Fatal for the same reason as with the businesses: the rows index kHalls.
    ASSERT_EQ(halls.GetListRowCount(), static_cast<int>(texts::kHalls.size()));
    for (int row = 1; row <= halls.GetListRowCount(); ++row) {
        const texts::Hall& hall = texts::kHalls[static_cast<std::size_t>(row - 1)];
        EXPECT_EQ(halls.GetListValue(row, "hallCode"), hall.code);
        EXPECT_EQ(halls.GetListValue(row, "name"), hall.name);
        EXPECT_EQ(halls.GetListValue(row, "hours"), HoursText(hall.hours)) << "the hall file's hours";
    }
    const auto bundled = Bundled("halls.xml");
    // The bundle's halls must come first and in the same order in the updated file, with the added
    // ones after them.
    ASSERT_LT(bundled.GetListRowCount(), halls.GetListRowCount());
    for (int row = 1; row <= bundled.GetListRowCount(); ++row)
        EXPECT_EQ(bundled.GetListValue(row, "hallCode"), halls.GetListValue(row, "hallCode")) << row;
    // The booking answer tests TakesBookings before it looks for the full hall. If this failed,
    // that hall would be refused as HallUnavailable and HallFull could not occur.
    EXPECT_TRUE(DemoWorld::TakesBookings(texts::kFullHall));
}

// Runs the same checks over both info lists. They differ in file names and in the fields of their
// detail files, which List holds, while the list files use the same field names for both.
TEST(DemoWorldTest, NoticesAndRecommendedServicesAreTheBundlesOnes) {
    struct List {
        std::string file;
        std::string detailPrefix;
        std::string titleField;
        std::string textField;
        std::span<const texts::InfoItem> items;
    };
    for (const List& list :
         {List{"list_notices.xml", "detail/notice_", "noticeTitle", "noticeText", texts::kNotices},
          List{"list_recommended.xml", "detail/recommended_", "serviceName", "serviceText",
               texts::kZumoraItems}}) {
        SCOPED_TRACE(list.file);
        const auto bundled = Bundled(list.file);
        // The extra item is the last of the array: with five items the bundle has four rows, and
        // the loop below ends before items.back().
        ASSERT_EQ(bundled.GetListRowCount() + 1, static_cast<int>(list.items.size()))
            << "the world has one item more, news to the client";
        for (int row = 1; row <= bundled.GetListRowCount(); ++row) {
            const texts::InfoItem& item = list.items[static_cast<std::size_t>(row - 1)];
            EXPECT_EQ(bundled.GetListValue(row, "itemId"), item.id);
            EXPECT_EQ(bundled.GetListValue(row, "noticeText1"), item.title);
            EXPECT_EQ(bundled.GetListValue(row, "outcomeText"), item.detail);
            const auto detail = Bundled(list.detailPrefix + std::string(item.id) + ".xml");
            EXPECT_EQ(detail.GetField(list.titleField), item.title);
            EXPECT_EQ(detail.GetField(list.textField), item.text);
        }
        // The extra item may not have a detail file in the bundle either, or it would be no news
        // to the client.
        EXPECT_FALSE(std::filesystem::exists(HALVEX_SOURCE_DIR "/resources/data/" + list.detailPrefix +
                                             std::string(list.items.back().id) + ".xml"));
    }
}

// The login screen shows an area and then its sub-area, so a sub-area's name must not repeat
// its area's ("枫渡枫渡城区").
TEST(DemoWorldTest, SubscribersLiveInTheBundlesAreasWhoseSubAreasHaveNamesOfTheirOwn) {
    EXPECT_EQ(kHomeAreaCode, kavrin::pova::orlen::texts::kHomeAreaCode) << "the client's home area";
    const auto areas = Bundled("areas.xml");
    std::map<std::string, std::string> areaNames;
    for (int row = 1; row <= areas.GetListRowCount(); ++row)
        areaNames[std::string(areas.GetListValue(row, "areaCode"))] = areas.GetListValue(row, "areaName");
    const auto subAreas = Bundled("sub_areas.xml");
    std::map<std::string, std::string> parents;
    for (int row = 1; row <= subAreas.GetListRowCount(); ++row) {
        const std::string parent(subAreas.GetListValue(row, "areaCode"));
        const std::string_view name = subAreas.GetListValue(row, "subAreaName");
        SCOPED_TRACE(std::string(name));
        // Fatal, because operator[] below would insert an empty name for an unknown area. Every
        // string starts with the empty one, so the name check would then fail for the wrong
        // reason.
        ASSERT_TRUE(areaNames.contains(parent));
        EXPECT_FALSE(name.empty());
        EXPECT_FALSE(name.starts_with(areaNames[parent]));
        parents[std::string(subAreas.GetListValue(row, "subAreaCode"))] = parent;
    }
    int elsewhere = 0;
    for (const DemoSubscriber& subscriber : kDemoSubscribers) {
        SCOPED_TRACE(subscriber.number);
        // A sub-area code the bundle lacks gives an empty parent here, which does not equal a real
        // area code, so it fails as well.
        EXPECT_EQ(parents[std::string(subscriber.subAreaCode)], subscriber.areaCode);
        // The comparison adds 1 for a subscriber outside the home area and 0 otherwise.
        elsewhere += subscriber.areaCode != kHomeAreaCode;
    }
    EXPECT_EQ(elsewhere, 1) << "one subscriber of another area";
}

// A set drops duplicates, so its size reaches two per subscriber only if no password or SMS code
// occurs twice, neither between subscribers nor as both secrets of one.
TEST(DemoWorldTest, SubscribersAreCarrierNumbersWithDistinctSecrets) {
    std::set<std::string_view> secrets;
    for (const DemoSubscriber& subscriber : kDemoSubscribers) {
        EXPECT_TRUE(kavrin::pova::common::TextHelper::IsCarrierMobileNumber(subscriber.number))
            << subscriber.number;
        secrets.insert(subscriber.password);
        secrets.insert(subscriber.smsCode);
        // No secret may be a part of its subscriber's number. An empty secret fails here too,
        // since find reports it at position 0.
        for (const std::string_view secret : {subscriber.password, subscriber.smsCode})
            EXPECT_EQ(std::string_view(subscriber.number).find(secret), std::string_view::npos);
    }
    EXPECT_EQ(secrets.size(), 2 * kDemoSubscribers.size());
}

}  // namespace
}  // namespace halvex::demo
