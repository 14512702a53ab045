// Halls, hotspots, the nearby lists and the map spans.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "appdata/app_settings.h"
#include "appdata/catalog_test_support.h"
#include "appdata/hall_catalog.h"
#include "foundation/common/kavrin_convert.h"

namespace kavrin::pova::orlen {
namespace {

using testing::Row;
using testing::WriteDataFile;

// Cells are matched to these names by position, so every hall row in the tests lists its twelve
// values in this order.
const std::vector<std::string> kHallColumns = {"hallCode", "district", "name",     "shortName",
                                               "address",  "landmark", "services", "hours",
                                               "hallKind", "phone",    "latitude", "longitude"};

// A hall `km` kilometres north of (0, 0) by the plane formula.
Row HallAt(std::string code, double km) {
    // Dividing by 111 undoes the factor in DistanceKm: 3 km becomes a latitude of about 0.027,
    // which measures as 3 km from (0, 0) again.
    return {code, "", "厅" + code, "", "", "", "", "", "", "", KavrinConvert::DoubleText(km / 111.0), "0"};
}

class HallCatalogTest : public testing::CatalogTest {
protected:
    // Call this before the test's first Instance, because the file is read only then.
    void WriteHalls(const std::vector<Row>& rows) {
        WriteDataFile(Bundle("data/halls.xml"), kHallColumns, rows);
    }
    // Each code is followed by a space, so one string checks both the order and the number of
    // entries. Entries and their records must not be null.
    static std::string Codes(const NearbyHallList& list) {
        std::string text;
        for (int i = 0; i < list.Count(); ++i) text += list.GetRecord(i)->Code() + " ";
        return text;
    }
};

TEST_F(HallCatalogTest, ReadsTheFieldsInTheirColumnsAndNonNumbersAsZero) {
    // The second row has a word for its latitude and nothing for its longitude; both must read as
    // 0 without failing the load.
    WriteHalls({{"H2001", "东城", "中心厅", "中心", "望江路1号", "广场", "全业务", "9:00-21:00", "自营",
                 "020-1", "23.5", "113.25"},
                {"H1", "", "坏坐标", "", "", "", "", "", "", "", "北纬", ""}});
    auto halls = HallCatalog::Instance();
    ASSERT_EQ(halls->Count(), 2);
    const HallRecord& hall = *halls->GetItem(0);
    EXPECT_EQ(hall.Info1(), "东城");
    EXPECT_EQ(hall.Info2(), "中心");
    EXPECT_EQ(hall.Info4(), "全业务");
    EXPECT_EQ(hall.Info7(), "020-1");
    EXPECT_DOUBLE_EQ(hall.Latitude(), 23.5);
    EXPECT_DOUBLE_EQ(hall.Longitude(), 113.25);
    EXPECT_TRUE(hall.HasLongCode());
    EXPECT_DOUBLE_EQ(halls->GetItem(1)->Latitude(), 0.0);
    EXPECT_DOUBLE_EQ(halls->GetItem(1)->Longitude(), 0.0);
    EXPECT_EQ(halls->FindByKey("H1")->Name(), "坏坐标");
    // Key lookup respects letter case, unlike Search.
    EXPECT_EQ(halls->FindByKey("h1"), nullptr);

    // Four characters is the longest code that still counts as short.
    HallRecord four;
    four.SetCode("H201");
    EXPECT_FALSE(four.HasLongCode());
    EXPECT_EQ(hall.ToString(), "H2001|东城|中心厅(中心) 全业务|9:00-21:00|23.5|113.25|望江路1号(广场) [Q]");
}

TEST_F(HallCatalogTest, SearchLooksAtFourFieldsWithoutCase) {
    // Rows A to D each hold their keyword in a different searched field. E has "center" only in
    // its services column, so a search that looked there would return "AE" for "CENTER".
    WriteHalls({{"A", "", "Center Hall", "", "", "", "", "", "", "", "0", "0"},
                {"B", "", "西城厅", "", "锦华大道", "", "", "", "", "", "0", "0"},
                {"C", "", "南湖厅", "NanHu", "", "", "", "", "", "", "0", "0"},
                {"D", "", "北岭厅", "", "", "Mall", "", "", "", "", "0", "0"},
                {"E", "", "机场厅", "", "", "", "center", "", "", "", "0", "0"}});
    auto halls = HallCatalog::Instance();
    auto codes = [](const HallCatalog& found) {
        std::string text;
        for (const auto& hall : found.Items()) text += hall->Code();
        return text;
    };
    EXPECT_EQ(codes(*halls->Search("")), "ABCDE");
    EXPECT_EQ(codes(*halls->Search("CENTER")), "A");  // Info4 is not searched
    EXPECT_EQ(codes(*halls->Search("锦华")), "B");
    EXPECT_EQ(codes(*halls->Search("nanhu")), "C");
    EXPECT_EQ(codes(*halls->Search("mall")), "D");
}

TEST_F(HallCatalogTest, DistancesOfThePlaneFormula) {
    EXPECT_DOUBLE_EQ(GeoHelper::DistanceKm(23.0, 113.0, 24.0, 113.0), 111.0);
    // One degree in each direction: 111 * sqrt(2).
    EXPECT_NEAR(GeoHelper::DistanceKm(23.0, 113.0, 24.0, 114.0), 156.98, 0.01);
    EXPECT_DOUBLE_EQ(GeoHelper::DistanceKm(1.0, 2.0, 1.0, 2.0), 0.0);
}

TEST_F(HallCatalogTest, NearbyKeepsTheNearestWithinTwentyKilometres) {
    // The rows are out of distance order, so the results can only come from sorting. "edge" also
    // depends on 20/111 surviving the trip through text and multiplying back to no more than 20.0.
    WriteHalls(
        {HallAt("far", 20.0001), HallAt("edge", 20.0), HallAt("c", 3), HallAt("a", 1), HallAt("b", 2)});
    EXPECT_EQ(Codes(NearbyHallList::Build(0, 0, 10)), "a b c edge ");
    // The two nearest stand last in the file, so trimming before sorting would give other codes.
    EXPECT_EQ(Codes(NearbyHallList::Build(0, 0, 2)), "a b ");
    EXPECT_EQ(NearbyHallList::Build(0, 0, 0).Count(), 0);
    EXPECT_EQ(NearbyHallList::Build(0, 0, -3).Count(), 0);  // a negative count is taken as 0
    // This point is thousands of kilometres from every hall in the file.
    EXPECT_EQ(NearbyHallList::Build(50, 50, 10).Count(), 0);
    NearbyHallList list = NearbyHallList::Build(0, 0, 1);
    EXPECT_NEAR(list.GetItem(0)->Distance(), 1.0, 1e-9);
    // rfind with position 0 can match only at the start, which makes this a prefix check.
    EXPECT_EQ(list.ToString().rfind("<1> a|", 0), 0u) << list.ToString();
}

TEST_F(HallCatalogTest, EqualDistancesKeepCatalogueOrderAndNaNSortsLast) {
    WriteHalls({HallAt("x1", 5), HallAt("near", 1), HallAt("x2", 5), HallAt("x3", 5)});
    // Build reads this same shared catalogue, so the records added below take part in it.
    auto halls = HallCatalog::Instance();
    auto odd = std::make_shared<HallRecord>();
    odd->SetCode("nan");
    odd->SetLatitude(std::numeric_limits<double>::quiet_NaN());
    halls->Add(odd);
    // A copy of x1 at index 5, after the four halls and "nan". Being a separate object, it can be
    // renamed without touching x1.
    halls->Add(std::make_shared<HallRecord>(*halls->GetItem(0)));
    halls->GetItem(5)->SetCode("x4");
    EXPECT_EQ(Codes(NearbyHallList::Build(0, 0, 10)), "near x1 x2 x3 x4 nan ");
    // Three of the four halls at 5 km compete for two places, and catalogue order decides.
    EXPECT_EQ(Codes(NearbyHallList::Build(0, 0, 3)), "near x1 x2 ");

    NearbyHallComparer comparer;
    NearbyHallEntry a, b;
    a.SetDistance(std::numeric_limits<double>::quiet_NaN());
    b.SetDistance(1.0);
    EXPECT_EQ(comparer.Compare(a, b), 1);
    EXPECT_EQ(comparer.Compare(b, a), -1);
    // An entry must equal itself, NaN included, or the sort would have no valid order.
    EXPECT_EQ(comparer.Compare(a, a), 0);
}

TEST_F(HallCatalogTest, HotspotsSearchTheirOwnFieldsAndHaveNearbyListsToo) {
    // W1 lies 0.01 * 111 = 1.11 km away and W2 0.555 km, so the nearby list must reverse the file
    // order.
    WriteDataFile(Bundle("data/hotspots.xml"),
                  {"hotspotCode", "network", "name", "district", "venue", "address", "landmark", "coverage",
                   "latitude", "longitude"},
                  {{"W1", "NET", "广场热点", "东城", "商场", "望江路", "Square", "一楼", "0.01", "0"},
                   {"W2", "NET", "公园热点", "南湖", "公园", "湖滨路", "Park", "全园", "0.005", "0"}});
    auto spots = HotspotCatalog::Instance();
    EXPECT_EQ(spots->Search("park")->Count(), 1);  // Info4
    EXPECT_EQ(spots->Search("商场")->Count(), 0);  // Info3 is not searched
    EXPECT_EQ(spots->Search("南湖")->Count(), 1);  // Info2
    NearbyHotspotList nearby = NearbyHotspotList::Build(0, 0, 5);
    ASSERT_EQ(nearby.Count(), 2);
    EXPECT_EQ(nearby.GetRecord(0)->Code(), "W2");
    EXPECT_EQ(spots->GetItem(0)->ToString(), "W1|NET|广场热点(东城) 商场|望江路(Square) 一楼|0.01|0");
}

TEST_F(HallCatalogTest, SpanOfTheFirstBoundAboveTheDistance) {
    WriteDataFile(Bundle("data/map_spans.xml"), {"boundKm", "spanDegrees"},
                  {{"1", "0.1"}, {"5", "0.5"}, {"10", "1"}});
    struct Case {
        double distance;
        double span;
    };
    // 1.0 and 5.0 sit exactly on a bound and take the next step's span. 12.0 and NaN fall through
    // to the last step, and -1.0 is below the first bound.
    const Case cases[] = {{0.5, 0.1},  {1.0, 0.5},  {5.0, 1.0},
                          {12.0, 1.0}, {-1.0, 0.1}, {std::numeric_limits<double>::quiet_NaN(), 1.0}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(GeoHelper::SpanForDistance(c.distance), c.span) << c.distance;
}

TEST_F(HallCatalogTest, EmptySpanTableGivesTheSettingsSpan) {
    // The file exists but has no rows, so the load succeeds with an empty table.
    WriteDataFile(Bundle("data/map_spans.xml"), {"boundKm", "spanDegrees"}, {});
    EXPECT_DOUBLE_EQ(GeoHelper::SpanForDistance(3.0), AppSettings::Instance().NearbyMapSpan());
    // Keeps the check above from passing merely because both sides are zero.
    EXPECT_GT(GeoHelper::SpanForDistance(3.0), 0.0);
}

TEST_F(HallCatalogTest, AFailedFirstLoadLeavesAnEmptyCatalogueUntilReset) {
    // No hall file has been written yet, so the first load throws.
    EXPECT_THROW(HallCatalog::Instance(), IOException);
    WriteHalls({HallAt("a", 1)});
    // The file is there now, but the slot still holds the catalogue of the failed load and nothing
    // is read again.
    auto stale = HallCatalog::Instance();
    EXPECT_EQ(stale->Count(), 0);
    // Empties the slot, so the next Instance call reads the file.
    stale->Reset();
    EXPECT_EQ(HallCatalog::Instance()->Count(), 1);
}

}  // namespace
}  // namespace kavrin::pova::orlen
