// Areas, my-mobile functions, rankings, the directory catalogues and the keyed detail files.

#include <gtest/gtest.h>

#include <filesystem>

#include "appdata/area_catalog.h"
#include "appdata/catalog_test_support.h"
#include "appdata/detail_files.h"
#include "appdata/directory_catalog.h"
#include "appdata/ranking_catalog.h"

namespace kavrin::pova::orlen {
namespace {

namespace fs = std::filesystem;
namespace ct = catalog_texts;
using testing::Row;
using testing::WriteDataFile;

class AreaCatalogTest : public testing::CatalogTest {};

TEST_F(AreaCatalogTest, SubAreasGroupByAreaInFirstAppearanceOrder) {
    WriteDataFile(Bundle("data/areas.xml"), {"areaCode", "areaName"}, {{"X", "甲地"}, {"Y", "乙地"}});
    // A row of Y stands between the two rows of X, so grouping has to bring X1 and X2 together
    // while X still comes before Y.
    WriteDataFile(Bundle("data/sub_areas.xml"), {"subAreaCode", "subAreaName", "areaCode"},
                  {{"X1", "甲一", "X"}, {"Y1", "乙一", "Y"}, {"X2", "甲二", "X"}});
    auto areas = AreaCatalog::Instance();
    ASSERT_EQ(areas->Count(), 2);
    // An area's text has no space before the bracket, unlike the sub-area text checked further
    // down.
    EXPECT_EQ(areas->GetItem(1)->ToString(), "乙地(Y)");

    auto subAreas = SubAreaCatalog::Instance();
    ASSERT_EQ(subAreas->GroupCount(), 2);
    const SubAreaList& x = *subAreas->GetGroupAt(0);
    ASSERT_EQ(x.Count(), 2);
    EXPECT_EQ(x.GetItem(1)->Code(), "X2");
    EXPECT_EQ(x.GetItem(1)->ToString(), "甲二 (X2)");
    EXPECT_EQ(subAreas->GetGroup("Y")->GetItem(0)->Name(), "乙一");
    // This compares shared pointers, so lookup by code and by position must answer the very same
    // list, not two equal ones.
    EXPECT_EQ(subAreas->GetGroup("Y"), subAreas->GetGroupAt(1));

    try {
        // With two groups, 2 is the first index past the end. FAIL records the failure and leaves
        // the test by default, so the handler below does not hide a missing exception.
        subAreas->GetGroupAt(2);
        FAIL();
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), std::string(ct::kGroupIndex) + "2");
    }
    EXPECT_THROW(subAreas->GetGroupAt(-1), IndexOutOfRangeException);
    try {
        subAreas->GetGroup("Z");
        FAIL();
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), std::string(ct::kUnknownArea) + "Z");
    }
}

TEST_F(AreaCatalogTest, MyMobileFunctionsFollowTheLocationAndSelectByGroup) {
    const std::vector<std::string> columns = {"groupKey", "title", "smsCommand", "smsNumber", "targetKey"};
    WriteDataFile(Bundle("data/my_mobile_function.xml"), columns,
                  {{"话费", "本月", "CXHF", "1", "a"},
                   {"积分", "积分", "CXJF", "2", "b"},
                   {"话费", "上月", "CXSY", "1", "c"}});
    // The file for sub-area 77 holds one row with a command the general file lacks, so CXBD can
    // only have come from this file.
    WriteDataFile(Bundle("data/my_mobile_function_77.xml"), columns, {{"话费", "本地", "CXBD", "3", "d"}});
    auto functions = MyMobileFunctionCatalog::Instance();
    auto fees = functions->SelectByKey("话费");
    // The first and third rows share the key, so the selection has two items in file order, and 上月
    // is at index 1.
    ASSERT_EQ(fees->Count(), 2);
    EXPECT_EQ(fees->GetItem(1)->Title(), "上月");
    EXPECT_EQ(fees->GetItem(0)->ToString(), "话费|本月|CXHF|1|a");
    EXPECT_EQ(functions->SelectByKey("账单")->Count(), 0);

    CatalogModeSwitch::Instance().SetSubAreaCode("77");
    // The catalogue is asked for again after the switch, because the code decides which file is
    // read. Area answers the smsCommand column here.
    EXPECT_EQ(MyMobileFunctionCatalog::Instance()->GetItem(0)->Area(), "CXBD");
    CatalogModeSwitch::Instance().SetSubAreaCode("78");
    // No file exists for 78, and the general file is not used in its place.
    EXPECT_THROW(MyMobileFunctionCatalog::Instance(), IOException);
}

TEST_F(AreaCatalogTest, RankingEntriesAndTheirPictures) {
    // The rank cells cover a number, a text that is no number and an empty cell; the last two read
    // as 0.
    WriteDataFile(Bundle("data/ranking.xml"), {"code", "name", "rank", "smsCommand"},
                  {{"A1", "甲", "3", "KTA"}, {"B1", "乙", "第一", "KTB"}, {"C1", "丙", "", ""}});
    auto ranking = RankingCatalog::Instance();
    ASSERT_EQ(ranking->Count(), 3);
    EXPECT_EQ(ranking->GetItem(0)->Rank(), 3);
    EXPECT_EQ(ranking->GetItem(1)->Rank(), 0);
    EXPECT_EQ(ranking->FindByCode("C1")->ToString(), "C1|丙|0||");
    RankingEntry& entry = *ranking->GetItem(0);
    EXPECT_EQ(entry.BuildImagePath(), "images/business/A1.png");  // no existence test
    EXPECT_EQ(entry.BuildDetailImagePath(), "images/business_detail/A1.png");
    // Both paths were already asked for under A1, and the new code does not change them: a path
    // once built stays with the entry.
    entry.SetCode("Z9");
    EXPECT_EQ(entry.BuildImagePath(), "images/business/A1.png");
    EXPECT_EQ(entry.BuildDetailImagePath(), "images/business_detail/A1.png");
}

TEST_F(AreaCatalogTest, RankingSegmentsKeepPositiveValuesLargestFirst) {
    std::vector<std::string> columns = {"code", "name"};
    // Makes the five score columns rank1Score to rank5Score; the rows below fill three of them at
    // most.
    for (int n = 1; n <= 5; ++n) columns.push_back("rank" + std::to_string(n) + "Score");
    WriteDataFile(Bundle("data/ranking_categories.xml"), columns,
                  {{"A", "甲", "7", "0", "x"},
                   {"B", "乙", "3", "-2"},
                   {"C", "丙", "9", "5"},
                   {"D", "丁", "0", "5"},
                   {"E", "戊", "3", "5"}});
    auto categories = RankingCategoryCatalog::Instance();
    // Joins the codes in list order, so one string comparison checks both which categories were
    // chosen and how they are sorted.
    auto codes = [](const RankingCategoryCatalog& list) {
        std::string text;
        for (const auto& category : list.Items()) text += category->Code();
        return text;
    };
    EXPECT_EQ(codes(*categories->SelectByColumn(0)), "CABE");  // 9, 7, 3, 3: equal values keep file order
    // C, D and E all hold 5 and keep their file order, while the 0 of A and the -2 of B drop out.
    EXPECT_EQ(codes(*categories->SelectByColumn(1)), "CDE");
    EXPECT_EQ(codes(*categories->SelectByColumn(2)), "");  // "x" and missing values read 0
    // Five columns give the valid indexes 0 to 4, so 5 is the first one refused.
    EXPECT_THROW(categories->SelectByColumn(5), IndexOutOfRangeException);
    EXPECT_THROW(categories->SelectByColumn(-1), IndexOutOfRangeException);
    // The negative value is stored as it was read; just the selection leaves it out. The three
    // missing cells show as 0.
    EXPECT_EQ(categories->FindByCode("B")->ToString(), "B|乙 [3|-2|0|0|0]");
    EXPECT_EQ(categories->FindByCode("Q"), nullptr);

    RankingCategory zeros;
    EXPECT_EQ(zeros.MaxValue(), 0);
    RankingCategory negative;
    negative.SetValues({-5, -5, -5, -5, -5});
    // Five values of -5 give -1, not -5, so a negative maximum need not be one of the stored
    // values.
    EXPECT_EQ(negative.MaxValue(), -1);
}

TEST_F(AreaCatalogTest, DirectoryEntriesSpellTheirNamesAndDescribeTheirCommand) {
    fs::create_directories(Bundle("data"));
    // The initials checked below need the pinyin table, so the real one is placed in the test's
    // bundle.
    fs::copy_file(HALVEX_SOURCE_DIR "/resources/data/pinyin.dbf", Bundle("data/pinyin.dbf"));
    WriteDataFile(Bundle("data/directory.xml"), {"code", "namePrefix", "name", "smsCommand", "smsNumber"},
                  {{"A", "【查】", "话费", "CXYE", "1065"}, {"B", "", "短信包", "KTDX", ""}});
    auto directory = DirectoryCatalog::Instance();
    ASSERT_EQ(directory->Count(), 2);
    const DirectoryEntry& first = *directory->GetItem(0);
    EXPECT_EQ(first.Name(), "【查】话费");
    // The three characters 查, 话 and 费 give c, h and f, and the brackets around the prefix add
    // nothing.
    EXPECT_EQ(first.Initials(), "chf");  // the prefix is part of the name
    // The file has no sub-area column, so the entry answers the fixed text for none.
    EXPECT_EQ(directory->GetItem(1)->SubArea(), ct::kNoSubArea);
    SearchEntry entry = directory->GetItem(0)->ToSearchEntry();
    EXPECT_EQ(entry.Description(), std::string(ct::kDirectoryLabel) + "CXYE(1065)");
    EXPECT_EQ(entry.Kind(), SearchRecordKind::Directory);
    // The search entry refers back to the same directory item rather than to a copy.
    EXPECT_EQ(entry.Source(), directory->GetItem(0));

    WriteDataFile(
        Bundle("data/scored_directory.xml"),
        {"code", "name", "smsCommand", "smsNumber", "score1", "score2", "score3", "reference", "online"},
        {{"S1", "晨报", "KTCB", "", "5", "9", "", "Z1", "1"},
         {"S2", "晚报", "KTWB", "106", "8", "9", "x", "Z2", "0"}});
    auto scored = ScoredDirectoryCatalog::Instance();
    auto codes = [](const ScoredDirectoryCatalog& list) {
        std::string text;
        for (const auto& item : list.Items()) text += item->Code();
        return text;
    };
    // Score column 0 holds 5 and 8, so S2 leads; column 1 holds 9 twice, and the tie keeps file
    // order.
    EXPECT_EQ(codes(*scored->SelectByScore(0)), "S2S1");
    EXPECT_EQ(codes(*scored->SelectByScore(1)), "S1S2");
    // An empty cell and "x" both count as 0, which leaves nothing to select.
    EXPECT_EQ(codes(*scored->SelectByScore(2)), "");
    // There are three score columns, yet index 3 gives an empty list here, whereas the ranking
    // categories raise for an index past their columns.
    EXPECT_EQ(codes(*scored->SelectByScore(3)), "");
    EXPECT_EQ(scored->GetItem(0)->ToSearchEntry().Description(), ct::kKindPaper);  // placeholder number
    EXPECT_EQ(scored->GetItem(1)->ToSearchEntry().Description(), std::string(ct::kKindPaper) + "|KTWB(106)");
    EXPECT_EQ(scored->GetItem(1)->ToString(), "S2|晚报|KTWB|106 with scores 8/9/0|Z2|offline");

    FixedEntryList fixed;
    // The list starts with five entries without any data file written for it, so the added one
    // lands at index 5.
    EXPECT_EQ(fixed.Count(), 5);
    fixed.AddEntry("k", "t", "p");
    EXPECT_EQ(fixed.GetItem(5)->ToString(), "k|t|p");
}

TEST_F(AreaCatalogTest, DetailFilesReadTheirFieldsOrNameWhatWasMissing) {
    WriteDataFile(Bundle("data/detail/business_PL1.xml"), {}, {}, {{"detail", "套餐说明"}});
    WriteDataFile(Bundle("data/detail/new_business_PL1.xml"), {}, {}, {{"other", "x"}});
    WriteDataFile(Bundle("data/detail/notice_N1.xml"), {}, {}, {{"noticeTitle", "停机公告"}});
    WriteDataFile(Bundle("data/detail/question_.xml"), {}, {},
                  {{"question", "空键"}, {"answer", "前缀加后缀"}});
    WriteDataFile(Documents("data/detail/recommended_R1.xml"), {}, {},
                  {{"serviceName", "推荐"}, {"serviceText", "下载的副本"}});

    EXPECT_EQ(BusinessDetailFile("PL1").Text(), "套餐说明");
    // The file exists but lacks the detail field, which gives the default text; for PL2 below
    // there is no file, which gives the key and the mark.
    EXPECT_EQ(NewBusinessDetailFile("PL1").Text(), ct::kBusinessDetailDefault);
    EXPECT_EQ(BusinessDetailFile("PL2").Text(), "PL2" + std::string(ct::kFileNotReadMark));
    EXPECT_EQ(BusinessDetailFile("PL2").Key(), "PL2");

    const NoticeDetailFile notice("N1");
    EXPECT_EQ(notice.Title(), "停机公告");
    EXPECT_EQ(notice.Text(), ct::kNoticeTextDefault);
    const NoticeDetailFile missing("N2");
    EXPECT_EQ(missing.Title(), "");
    // A missing notice file is named by its absolute path, while a missing business file is named
    // by its key alone.
    EXPECT_EQ(missing.Text(),
              fs::absolute(Bundle("data/detail/notice_N2.xml")).string() + std::string(ct::kFileNotReadMark));

    // An empty key is still accepted and names question_.xml, the prefix followed directly by the
    // suffix.
    EXPECT_EQ(AskBarAnswerFile("").Text(), "前缀加后缀");
    // This file was written to Documents and not to the bundle, so the text proves that the
    // Documents copy is read.
    EXPECT_EQ(ZumoraDetailFile("R1").Text(), "下载的副本");

    // A key that is no plain name reads nothing, not even a file that is there.
    WriteDataFile(Bundle("data/secret.xml"), {}, {}, {{"detail", "不该读到"}});
    // Joined to the prefix, the key would lead through business_/../../secret.xml to the
    // data/secret.xml written above; the answer is the unread mark instead.
    EXPECT_EQ(BusinessDetailFile("/../../secret").Text(),
              "/../../secret" + std::string(ct::kFileNotReadMark));
    // A refused notice key gives the bare mark with no path before it, unlike the absent N2.
    EXPECT_EQ(NoticeDetailFile("x/../../../secret").Text(), ct::kFileNotReadMark);
}

}  // namespace
}  // namespace kavrin::pova::orlen
