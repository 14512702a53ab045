// Every file of the application bundle's sample data read through its reader, and the rules
// that tie the files together.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "appdata/area_catalog.h"
#include "appdata/business_catalog.h"
#include "appdata/catalog_test_support.h"
#include "appdata/detail_files.h"
#include "appdata/directory_catalog.h"
#include "appdata/hall_catalog.h"
#include "appdata/menu_item_list.h"
#include "appdata/ranking_catalog.h"
#include "appdata/view_definition.h"
#include "platform/graphics/image.h"
#include "platform/testing/harness.h"
#include "uitoolkit/file_path_helper.h"

namespace kavrin::pova::orlen {
namespace {

namespace fs = std::filesystem;
namespace ct = catalog_texts;
namespace files = catalog_texts::files;
namespace views = catalog_texts::views;
using common::FilePathHelper;

// Points into the source tree through a build-time macro, so the tests read the resources as they
// stand there.
const fs::path kBundle = HALVEX_SOURCE_DIR "/resources";

// Gives each test the real resources and freshly reset catalogues. The catalogues are shared
// singletons, so a location or list left by one test would otherwise reach the next; they are
// reset on both sides of a test. The harness is a member, hence set up before the constructor's
// body and torn down after the destructor's, and both resets run while it exists.
class SampleDataTest : public ::testing::Test {
protected:
    SampleDataTest() { testing::ResetCatalogs(); }
    ~SampleDataTest() override { testing::ResetCatalogs(); }

    // Loading is not enough: the width must lie between 1 and 320 pixels, so a picture 321 pixels
    // wide fails.
    static bool PictureLoads(std::string_view name) {
        auto image = FilePathHelper::LoadImage(name);
        return image && image->PixelWidth() > 0 && image->PixelWidth() <= 320;
    }
    // A set, because the tests only ask whether a code is known; repeated codes fall together.
    static std::set<std::string> BusinessCodes() {
        std::set<std::string> codes;
        auto catalog = BusinessCatalog::Instance();
        for (const auto& item : catalog->Items()) codes.insert(item->Code());
        return codes;
    }

    platform::AppHarness harness_{kBundle};
};

TEST_F(SampleDataTest, EveryMenuRowHasItsIconAndEveryListRowItsDetailFile) {
    for (std::string_view menu :
         {files::kHomeMenu, files::kMyMobileMenu, files::kCustomerCareMenu, files::kSettingsMenu,
          files::kBusinessMenu, files::kHallMenu, files::kWlanMenu}) {
        MenuItemList list;
        list.Load(menu);
        EXPECT_GE(list.Count(), 2) << menu;
        for (const auto& item : list.Items()) {
            EXPECT_FALSE(item->Title().empty()) << menu;
            EXPECT_TRUE(PictureLoads(std::string(ct::pictures::kMenuIcons) + item->IconName()))
                << menu << ": " << item->IconName();
        }
    }
    MenuItemList myMobile;
    myMobile.Load(files::kMyMobileMenu);
    // Asserted, not expected, because the loop below fetches rows 0 to 6 by position.
    ASSERT_EQ(myMobile.Count(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(myMobile.GetItem(i)->Title(), ct::kMyMobileGroups[static_cast<std::size_t>(i)]);

    // In these three lists the target key of a row names its detail file, and both must carry the
    // same title. A row that points to another row's file is caught this way, even though that
    // file reads well.
    MenuItemList notices, questions, recommended;
    notices.Load(files::kNoticeList);
    questions.Load(files::kQuestionList);
    recommended.Load(files::kRecommendedList);
    EXPECT_GE(notices.Count(), 2);
    EXPECT_GE(questions.Count(), 3);
    EXPECT_GE(recommended.Count(), 3);
    for (const auto& item : notices.Items()) {
        NoticeDetailFile detail(item->TargetKey());
        EXPECT_EQ(detail.Title(), item->Title());
        // npos means that the mark occurs nowhere in the text.
        EXPECT_EQ(detail.Text().find(ct::kFileNotReadMark), std::string::npos);
    }
    for (const auto& item : questions.Items())
        EXPECT_EQ(AskBarAnswerFile(item->TargetKey()).Title(), item->Title());
    for (const auto& item : recommended.Items())
        EXPECT_EQ(ZumoraDetailFile(item->TargetKey()).Title(), item->Title());
    for (std::string_view picture : ct::pictures::kScreenPictures)
        EXPECT_TRUE(PictureLoads(picture)) << picture;
}

TEST_F(SampleDataTest, BusinessesCoverEveryCategoryAndBrandWithTheirTextsAndPictures) {
    auto catalog = BusinessCatalog::Instance();
    EXPECT_GE(catalog->Count(), 35);
    // Collected over the whole catalogue and compared as exact sets after the loop, so both an
    // unused kind and an unforeseen one fail.
    std::set<int> kinds, brands;
    for (const auto& item : catalog->Items()) {
        kinds.insert(item->CategoryKind());
        brands.insert(item->ModeKind());
        // The comparison of the sets would catch a 0 as well, but only here does the message name
        // the business.
        EXPECT_NE(item->CategoryKind(), 0) << item->Code();
        EXPECT_FALSE(item->Name().empty());
        EXPECT_FALSE(item->Description().empty());
        EXPECT_FALSE(item->Area().empty()) << item->Code();
        EXPECT_FALSE(item->ExtraText().empty()) << item->Code();
        // Both detail readers are tried with the same code, so a business needs a readable text
        // from the two of them.
        EXPECT_EQ(BusinessDetailFile(item->Code()).Text().find(ct::kFileNotReadMark), std::string::npos);
        EXPECT_EQ(NewBusinessDetailFile(item->Code()).Text().find(ct::kFileNotReadMark), std::string::npos);
        EXPECT_TRUE(PictureLoads(item->BuildImagePath())) << item->Code();
        EXPECT_TRUE(PictureLoads(item->BuildDetailImagePath())) << item->Code();
    }
    EXPECT_EQ(kinds, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(brands, (std::set<int>{0, 1, 2, 3}));

    // Every row of the business menu lists businesses or opens an operations menu.
    MenuItemList menu;
    menu.Load(files::kBusinessMenu);
    for (const auto& row : menu.Items()) {
        // Filters by category alone, taking the row's target key as the category. A row that finds
        // no business this way must have a view definition of the list kind under the same key;
        // the definition may be null, so it is tested before its kind.
        BusinessItemHolder holder;
        holder.Template().SetCategory(row->TargetKey());
        const bool lists = catalog->Filter(holder)->Count() > 0;
        auto definition = ViewDefinitionCatalog::Instance().GetItem(row->TargetKey());
        EXPECT_TRUE(lists || (definition && definition->Kind() == views::kListKind)) << row->TargetKey();
    }
}

TEST_F(SampleDataTest, EverySubAreaHasItsAreaAndItsLocationFiles) {
    auto areas = AreaCatalog::Instance();
    auto subAreas = SubAreaCatalog::Instance();
    EXPECT_GE(areas->Count(), 11);
    // Asserted because the loop pairs areas and groups by index; with unequal counts it would
    // reach past the shorter list.
    ASSERT_EQ(subAreas->GroupCount(), areas->Count());
    bool homeFound = false;
    CatalogModeSwitch& location = CatalogModeSwitch::Instance();
    for (int i = 0; i < areas->Count(); ++i) {
        const AreaEntry& area = *areas->GetItem(i);
        const SubAreaList& group = *subAreas->GetGroupAt(i);  // the same order in both files
        // Finding the group by its code and by its position must lead to the same one, which ties
        // the order of the two files together.
        EXPECT_EQ(subAreas->GetGroup(area.Code()), subAreas->GetGroupAt(i));
        ASSERT_GE(group.Count(), 1) << area.Code();
        for (const auto& sub : group.Items()) {
            EXPECT_EQ(sub->AreaCode(), area.Code());
            // Only one pair in the whole loop can match both default codes, so the result is
            // gathered with |= and checked at the end.
            homeFound |= area.Code() == ct::kDefaultAreaCode && sub->Code() == ct::kDefaultSubAreaCode;
            // The catalogues follow the selected location: they are fetched again through Instance
            // after both codes are set, so that the counts below belong to this sub-area.
            location.SetAreaCode(area.Code());
            location.SetSubAreaCode(sub->Code());
            EXPECT_GT(BusinessCatalog::Instance()->Count(), 10) << sub->Code();
            EXPECT_GT(MyMobileFunctionCatalog::Instance()->Count(), 0) << sub->Code();
            // Repeated for each location, since the businesses listed can differ from one to the
            // next.
            for (const auto& item : BusinessCatalog::Instance()->Items()) {
                EXPECT_TRUE(PictureLoads(item->BuildImagePath())) << item->Code();
            }
        }
    }
    EXPECT_TRUE(homeFound);
}

TEST_F(SampleDataTest, RankingsFunctionsAndDirectoriesNameKnownBusinesses) {
    // The reference for the whole test: a ranking, category or directory row with a code outside
    // this set would lead to no business.
    const std::set<std::string> codes = BusinessCodes();
    auto ranking = RankingCatalog::Instance();
    EXPECT_GE(ranking->Count(), 5);
    for (const auto& entry : ranking->Items()) {
        EXPECT_TRUE(codes.count(entry->Code())) << entry->Code();
        // Either picture will do. The business's own one is looked up only when the ranking
        // entry's does not load.
        EXPECT_TRUE(
            PictureLoads(entry->BuildDetailImagePath()) ||
            PictureLoads(BusinessCatalog::Instance()->FindByCode(entry->Code())->BuildDetailImagePath()));
    }
    auto categories = RankingCategoryCatalog::Instance();
    for (const auto& category : categories->Items())
        EXPECT_TRUE(codes.count(category->Code())) << category->Code();
    // Covers the first three of the five value columns. SelectByColumn leaves out values of 0 or
    // less, so a count below the total proves that some category is unranked in this column.
    for (int column = 0; column < 3; ++column) {
        auto segment = categories->SelectByColumn(column);
        EXPECT_GE(segment->Count(), 5);
        EXPECT_LT(segment->Count(), categories->Count());  // some businesses rank in some lists only
    }
    auto functions = MyMobileFunctionCatalog::Instance();
    // Functions are joined to the my-mobile menu by these group names, so a misspelt key would
    // leave a function in no group.
    std::set<std::string> groups(ct::kMyMobileGroups.begin(), ct::kMyMobileGroups.end());
    for (const auto& entry : functions->Items())
        EXPECT_TRUE(groups.count(entry->GroupKey())) << entry->GroupKey();
    // Fixes one group with a single function and one with several, so that the data holds both
    // cases.
    EXPECT_EQ(functions->SelectByKey(ct::kMyMobileGroups[1])->Count(), 1);
    EXPECT_GE(functions->SelectByKey(ct::kMyMobileGroups[3])->Count(), 2);

    for (const auto& entry : DirectoryCatalog::Instance()->Items()) {
        EXPECT_TRUE(codes.count(entry->Code())) << entry->Code();
        EXPECT_FALSE(entry->Initials().empty());
    }
    for (const auto& entry : ScoredDirectoryCatalog::Instance()->Items()) {
        EXPECT_TRUE(codes.count(entry->Code())) << entry->Code();
        // The picture path comes from the search entry made of the row, so that conversion is
        // covered too.
        EXPECT_TRUE(PictureLoads(entry->ToSearchEntry().ImagePath()));
    }
    const FixedEntryList fixed;
    for (const auto& entry : fixed.Items()) EXPECT_TRUE(PictureLoads(entry->ImagePath()));
}

// The ranking rows draw their scores as five stars, a star full at each 10 points and half at
// 5: both rankings score on that scale, and the stars fall down every list a user reads (the
// other areas' list in file order, each list of the home area as it sorts, by the best score).
TEST_F(SampleDataTest, RankingScoresFallDownEachListOnTheStarsScale) {
    // Five stars of 10 points each.
    constexpr int kFullScore = 50;
    // Whole half stars, rounded down: 47 / 5 gives 9, which is four and a half stars, and 50 gives
    // 10. The clamp keeps a score off the scale within 0 to 10.
    const auto halfStars = [](int score) { return std::clamp(score / 5, 0, 10); };
    const auto checkFalling = [&](const std::vector<int>& scores) {
        // Guards front() below. A failed assertion leaves only this lambda, so the caller goes on
        // to the remaining lists.
        ASSERT_GE(scores.size(), 5u);
        std::set<int> shown;
        for (std::size_t i = 0; i < scores.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_GE(scores[i], 0);
            EXPECT_LE(scores[i], kFullScore);
            if (i > 0) {
                // Half stars are compared and not points: 48 under 47 passes, as both show 9,
                // while 50 under 47 fails with 10 against 9.
                EXPECT_LE(halfStars(scores[i]), halfStars(scores[i - 1])) << "more stars than the row above";
            }
            shown.insert(halfStars(scores[i]));
        }
        EXPECT_EQ(halfStars(scores.front()), 10) << "the first row shows five full stars";
        // Distinct half-star counts, so a list that falls but shows nearly the same stars
        // throughout fails.
        EXPECT_GE(shown.size(), 4u) << "the stars tell the rows apart";
    };
    std::vector<int> area;
    // Taken in file order without sorting, so the file itself has to be in falling order.
    for (const auto& entry : RankingCatalog::Instance()->Items()) area.push_back(entry->Rank());
    {
        SCOPED_TRACE("other areas");
        checkFalling(area);
    }
    for (int column = 0; column < 3; ++column) {
        SCOPED_TRACE(column);
        std::vector<int> best;
        // Kept in a variable because SelectByColumn returns a new catalogue that nothing else
        // holds; looping over the call's result directly could leave its items dangling.
        const auto list = RankingCategoryCatalog::Instance()->SelectByColumn(column);
        // The list is sorted by one column, yet the score is the largest of all five values, so
        // falling stars do not follow from the sort. Column values 30 and 20 with best values 30
        // and 50 would show 6 half stars above 10 and fail.
        for (const auto& category : list->Items()) best.push_back(category->MaxValue());
        checkFalling(best);
    }
}

TEST_F(SampleDataTest, HallsAndHotspotsLieAroundTheDefaultPosition) {
    const double latitude = AppSettings::Instance().DefaultLatitude();
    const double longitude = AppSettings::Instance().DefaultLongitude();
    // Halls and hotspots go through the same checks as two tuples of total count, nearby count and
    // text.
    for (const auto& [count, nearby, within1km] :
         {std::tuple{HallCatalog::Instance()->Count(),
                     NearbyHallList::Build(latitude, longitude, 1000).Count(),
                     NearbyHallList::Build(latitude, longitude, 1000).ToString()},
          std::tuple{HotspotCatalog::Instance()->Count(),
                     NearbyHotspotList::Build(latitude, longitude, 1000).Count(),
                     NearbyHotspotList::Build(latitude, longitude, 1000).ToString()}}) {
        EXPECT_GE(count, 12);
        // Equal counts mean that the nearby list dropped no entry.
        EXPECT_EQ(nearby, count);  // all within 20 km
        // With position 0, rfind looks only at the start of the text, so this asks whether it
        // begins with <0. and not whether that occurs further on.
        EXPECT_EQ(within1km.rfind("<0.", 0), 0u);
    }
    // Counts the halls with a long code. There must be some with and some without, so that both
    // cases are present in the data.
    int bookable = 0;
    for (const auto& hall : HallCatalog::Instance()->Items()) bookable += hall->HasLongCode();
    EXPECT_GT(bookable, 0);
    EXPECT_LT(bookable, HallCatalog::Instance()->Count());

    auto spans = MapSpanTable::Instance();
    // With fewer than two rows the loop below would compare nothing and pass.
    ASSERT_GE(spans->Count(), 2);
    for (int i = 1; i < spans->Count(); ++i) {
        // Strictly rising in both columns: a repeated bound or span fails as well as a falling
        // one.
        EXPECT_GT(spans->GetItem(i)->Bound(), spans->GetItem(i - 1)->Bound());
        EXPECT_GT(spans->GetItem(i)->Span(), spans->GetItem(i - 1)->Span());
    }
}

TEST_F(SampleDataTest, ViewDefinitionsUseEveryKindAndConditionAndMatchTheCatalogue) {
    const std::set<std::string> codes = BusinessCodes();
    MenuItemList menu;
    menu.Load(files::kBusinessMenu);
    // A definition may be keyed by a business code or by the target key of a business menu row, so
    // both sets are gathered before the loop.
    std::set<std::string> menuKeys;
    for (const auto& row : menu.Items()) menuKeys.insert(row->TargetKey());

    ViewDefinitionCatalog& catalog = ViewDefinitionCatalog::Instance();
    std::set<std::string> kinds, keywords;
    for (const auto& item : catalog.Items()) {
        EXPECT_TRUE(codes.count(item->Key()) || menuKeys.count(item->Key())) << item->Key();
        // The screens open nothing for a business or a menu row whose definition is of another
        // kind: without one, a business opens its detail.
        EXPECT_EQ(item->Kind(), views::kListKind) << item->Key() << " would open nothing";
        // The expectation above only records a failure; this skips the entry, as the checks below
        // need its definitions.
        if (item->Kind() != views::kListKind) continue;
        // Asserted because the next lines go through the pointer.
        ASSERT_NE(item->Definitions(), nullptr);
        EXPECT_FALSE(item->Definitions()->Header2().empty());
        for (const auto& definition : item->Definitions()->Items()) {
            // Noted before the options are looked at, so kinds whose definitions have no options
            // are counted too.
            kinds.insert(definition->Kind());
            if (definition->OptionsKey().empty()) continue;
            const net::NetXmlMessage& options = *definition->Options();
            EXPECT_FALSE(options.TryGetField(views::kOptionTitle, "").empty());
            const std::string command = options.TryGetField(views::kOptionTemplate, "");
            // The command template must contain the place of the first value, or what the user
            // chooses would not show up in the command.
            EXPECT_NE(command.find(views::kFirstValue), std::string::npos) << definition->OptionsKey();
            EXPECT_GT(options.GetListRowCount(), 0);
            // Starts with the condition of the options as a whole, then adds one for each list
            // row. A missing condition comes as an empty string and is skipped below.
            std::vector<std::string> conditions = {options.TryGetField(views::kOptionCondition, "")};
            for (int row = 1; row <= options.GetListRowCount(); ++row) {
                conditions.push_back(options.TryGetListValue(row, views::kOptionCondition, ""));
            }
            for (const std::string& condition : conditions) {
                if (condition.empty()) continue;
                EXPECT_NO_THROW(ViewCondition::Parse(condition)) << condition;
                for (std::string_view keyword :
                     {views::kMobileKeyword, views::kLengthKeyword, views::kIdentityKeyword}) {
                    // Only a keyword at the very start of a condition counts as used.
                    if (condition.starts_with(keyword)) keywords.insert(std::string(keyword));
                }
            }
        }
    }
    // An exact set: a kind that no definition uses fails, and so does a kind not named here.
    EXPECT_EQ(kinds, (std::set<std::string>{
                         std::string(views::kDetailKind), std::string(views::kSmsKind),
                         std::string(views::kScreenKind), std::string(views::kNumberPickerKind),
                         std::string(views::kFormKind), std::string(views::kDescribedPickerKind)}));
    // Only the three keywords tried above can enter the set, so a size of 3 means that each of
    // them starts at least one condition.
    EXPECT_EQ(keywords.size(), 3u);
}

}  // namespace
}  // namespace kavrin::pova::orlen
