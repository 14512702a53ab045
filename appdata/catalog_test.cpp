// The catalogue pattern, the menu lists and the business catalogue with its search.

#include <gtest/gtest.h>

#include <filesystem>

#include "appdata/business_catalog.h"
#include "appdata/business_search.h"
#include "appdata/catalog_test_support.h"
#include "appdata/menu_item_list.h"
#include "platform/graphics/image.h"

namespace kavrin::pova::orlen {
namespace {

namespace fs = std::filesystem;
namespace ct = catalog_texts;
namespace columns = catalog_texts::columns;
using testing::Row;
using testing::WriteDataFile;

// Cells are matched to columns by position, so the menu rows below must list title, detail, icon,
// note and target in this order.
const std::vector<std::string> kMenuColumns = {
    std::string(columns::kMenuTitle), std::string(columns::kMenuDetail), std::string(columns::kMenuIcon),
    std::string(columns::kMenuNote), std::string(columns::kMenuTarget)};
// The order that the rows of the business tests follow. The brand is read back as the mode,
// smsCommand as the area and smsNumber as the sub-area.
const std::vector<std::string> kBusinessColumns = {
    "code", "reference", "name", "description", "category", "brand", "smsCommand", "smsNumber", "online"};

class MenuItemListTest : public testing::CatalogTest {};

// Load adds to what the list holds instead of replacing it: two rows read twice give four records.
// The saved copy must then read back to the same text forms.
TEST_F(MenuItemListTest, LoadAppendsAndSaveWritesWhatLoadReads) {
    WriteDataFile(Bundle("data/menu.xml"), kMenuColumns,
                  {{"我的移动", "话费与套餐", "a.png", "备注", "my"}, {"业务大厅", "", "b.png", "", "biz"}});
    MenuItemList list;
    list.Load("data/menu.xml");
    list.Load("data/menu.xml");
    ASSERT_EQ(list.Count(), 4);
    // Index 2 is the first row of the second load, behind the two records of the first one.
    EXPECT_EQ(list.GetItem(2)->Title(), "我的移动");
    EXPECT_EQ(list.GetItem(0)->Detail(), "话费与套餐");
    EXPECT_EQ(list.GetItem(0)->IconName(), "a.png");
    EXPECT_EQ(list.GetItem(0)->Note(), "备注");
    EXPECT_EQ(list.GetItem(3)->TargetKey(), "biz");
    // With four records the valid indexes are 0 to 3, so 4 and -1 are the nearest values outside
    // on either side.
    EXPECT_THROW(list.GetItem(4), IndexOutOfRangeException);
    EXPECT_THROW(list.GetItem(-1), IndexOutOfRangeException);

    // The folder is made first so that Save has a place to write the copy.
    fs::create_directories(Documents(""));
    const std::string copy = Documents("copy.xml").string();
    list.Save(copy);
    MenuItemList again;
    again.Load(copy);
    ASSERT_EQ(again.Count(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(again.GetItem(i)->ToString(), list.GetItem(i)->ToString());
}

// A file with columns but no rows is valid for a menu list and loads as zero records, whereas a
// location-keyed list raises an error for it.
TEST_F(MenuItemListTest, EmptyListSavesTheColumnsOnly) {
    const std::string path = Documents("empty.xml").string();
    fs::create_directories(Documents(""));
    MenuItemList().Save(path);
    net::NetXmlMessage file;
    file.FromFile(path);
    EXPECT_EQ(file.GetListColumnCount(), 5);
    EXPECT_EQ(file.GetListRowCount(), 0);
    MenuItemList list;
    list.Load(path);
    EXPECT_EQ(list.Count(), 0);
}

// A column the file lacks leaves its field empty and the row is still kept; a file that does not
// exist is an error for the caller.
TEST_F(MenuItemListTest, MissingColumnsReadEmptyAndAMissingFileRaises) {
    WriteDataFile(Bundle("data/short.xml"), {std::string(columns::kMenuTitle)}, {{"只有标题"}});
    MenuItemList list;
    list.Load("data/short.xml");
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetItem(0)->Title(), "只有标题");
    EXPECT_EQ(list.GetItem(0)->TargetKey(), "");
    EXPECT_THROW(list.Load("data/none.xml"), IOException);
}

class BusinessCatalogTest : public testing::CatalogTest {
protected:
    void WriteBusinesses(std::string_view name, const std::vector<Row>& rows) {
        WriteDataFile(Bundle(name), kBusinessColumns, rows);
    }
    // Builds a row in the order of kBusinessColumns, with defaults for what a test does not care
    // about. Business("A", "第一个") gives the reference "RA", the category "plans", the command
    // "KT", a fixed number and the true mark "1".
    static Row Business(std::string code, std::string name, std::string category = "plans",
                        std::string brand = "星程", std::string command = "KT",
                        std::string description = "说明") {
        return {code, "R" + code, name, description, category, brand, command, "10658001", "1"};
    }
};

// The second row carries an unknown category, an unknown brand and "yes" as its online mark: the
// kinds fall back to 0 and the flag stays false, while the row itself is kept.
TEST_F(BusinessCatalogTest, ReadsEveryColumnWithItsKinds) {
    WriteBusinesses("data/business.xml",
                    {{"PL1", "Z1", "商务套餐", "适合出差", "plans", "悦行", "KTSW", "10658101", "1"},
                     {"XX9", "", "未知类", "", "unknown", "其他", "", "", "yes"}});
    auto catalog = BusinessCatalog::Instance();
    ASSERT_EQ(catalog->Count(), 2);
    const auto& first = *catalog->GetItem(0);
    EXPECT_EQ(first.Reference(), "Z1");
    EXPECT_EQ(first.Description(), "适合出差");
    // The kinds are numbers derived from the texts while loading: the category "plans" gives 1 and
    // the brand "悦行" gives 2.
    EXPECT_EQ(first.CategoryKind(), 1);
    EXPECT_EQ(first.ModeKind(), 2);
    EXPECT_EQ(first.Area(), "KTSW");
    EXPECT_EQ(first.SubArea(), "10658101");
    EXPECT_TRUE(first.Flag());
    const auto& second = *catalog->GetItem(1);
    EXPECT_EQ(second.CategoryKind(), 0);
    EXPECT_EQ(second.ModeKind(), 0);
    EXPECT_FALSE(second.Flag());  // only the true mark sets the flag
}

TEST_F(BusinessCatalogTest, KindWordsAndKindLine) {
    struct Case {
        std::string_view category;
        int kind;
        std::string_view word;
    };
    // The number and the word are separate results: "music" and "game" have the numbers 7 and 6
    // but show the default word. "Plans" gives 0 because the category text is compared with its
    // letter case.
    const Case cases[] = {
        {"plans", 1, ct::kKindPlan},    {"vas", 2, ct::kKindValueAdded}, {"data", 3, ct::kKindData},
        {"bundle", 4, ct::kKindBundle}, {"paper", 5, ct::kKindPaper},    {"music", 7, ct::kKindDefault},
        {"quick", 8, ct::kKindQuick},   {"game", 6, ct::kKindDefault},   {"Plans", 0, ct::kKindDefault},
    };
    for (const Case& c : cases) {
        BusinessItem item;
        item.SetCategory(std::string(c.category));
        item.SetCategoryKind(BusinessItem::CategoryKindOf(c.category));
        EXPECT_EQ(item.CategoryKind(), c.kind) << c.category;
        EXPECT_EQ(item.KindText(), c.word) << c.category;  // no brand, no command: the word alone
    }
    // The kind line joins brand, kind word and command with a bar. It is kept after the first
    // call, so the later SetArea does not show in it; set the fields before asking for the text.
    BusinessItem full;
    full.SetMode("青禾");
    full.SetCategoryKind(3);
    full.SetArea("KTLL");
    EXPECT_EQ(full.KindText(), "青禾|" + std::string(ct::kKindData) + "|KTLL");
    full.SetArea("OTHER");
    EXPECT_EQ(full.KindText(), "青禾|" + std::string(ct::kKindData) + "|KTLL");  // computed once

    // No category kind was set, so the default word appears, and without a command the line ends
    // after it, with no trailing bar.
    BusinessItem unknownCategory;
    unknownCategory.SetMode("悦行");
    EXPECT_EQ(BusinessItem::ModeKindOf("悦行"), 2);
    EXPECT_EQ(unknownCategory.KindText(), "悦行|" + std::string(ct::kKindDefault));
}

// The picture files are really created because the choice depends on whether a file exists under
// the bundle.
TEST_F(BusinessCatalogTest, PicturesUseTheCodeBeforeTheMarkerAndFallBackToTheCategory) {
    fs::create_directories(Bundle("images/business"));
    fs::create_directories(Bundle("images/business_detail"));
    platform::Image::Create(2, 2)->WritePng(Bundle("images/business/PL1.png"));
    platform::Image::Create(2, 2)->WritePng(Bundle("images/business_detail/PL1_v2.png"));

    // The list picture uses the code up to the marker, so "PL1_v2" shares PL1.png with "PL1",
    // while the detail picture uses the whole code.
    BusinessItem variant;
    variant.SetCode("PL1_v2");
    variant.SetCategory("plans");
    EXPECT_EQ(variant.BuildImagePath(), "images/business/PL1.png");
    EXPECT_EQ(variant.BuildDetailImagePath(), "images/business_detail/PL1_v2.png");

    // Only PL1_v2.png exists among the detail pictures, so the code "PL1" falls back to the
    // picture of its category. That path is returned although no such file was made.
    BusinessItem plain;
    plain.SetCode("PL1");
    plain.SetCategory("plans");
    EXPECT_EQ(plain.BuildImagePath(), "images/business/PL1.png");
    EXPECT_EQ(plain.BuildDetailImagePath(), "images/category_detail/plans.png");  // not checked

    BusinessItem none;
    none.SetCode("PL9");
    none.SetCategory("vas");
    EXPECT_EQ(none.BuildImagePath(), "images/category/vas.png");
    // PL1.png exists, so a fresh lookup would find it; the unchanged answer shows that the first
    // path is kept even when the code changes.
    none.SetCode("PL1");
    EXPECT_EQ(none.BuildImagePath(), "images/category/vas.png");  // cached
}

TEST_F(BusinessCatalogTest, NamesFromTheFileBecomePathsOnlyAsOneComponent) {
    fs::create_directories(Bundle("images/business"));
    // The code "../secret" would lead from images/business to this existing file, so the fallback
    // below comes from refusing the name and not from a missing picture.
    platform::Image::Create(2, 2)->WritePng(Bundle("images/secret.png"));
    BusinessItem escaping;
    escaping.SetCode("../secret");
    escaping.SetCategory("plans");
    EXPECT_EQ(escaping.BuildImagePath(), "images/category/plans.png");
    BusinessItem both;
    // Here the code and the category both contain a slash, which leaves no usable name at all and
    // gives an empty path.
    both.SetCode("a/b");
    both.SetCategory("../x");
    EXPECT_EQ(both.BuildImagePath(), "");
    EXPECT_NE(Console().find("../x"), std::string::npos);  // the refusal is logged
}

// The list keeps all three rows, but the index by code and the search entries hold one record per
// code, the later one. FindByCode("A") therefore gives the third row.
TEST_F(BusinessCatalogTest, DuplicateCodesStayInTheListTheIndexAndSearchKeepTheLater) {
    WriteBusinesses("data/business.xml",
                    {Business("A", "第一个"), Business("B", "另一个"), Business("A", "第二个")});
    auto catalog = BusinessCatalog::Instance();
    ASSERT_EQ(catalog->Count(), 3);
    EXPECT_EQ(catalog->GetItem(0)->Name(), "第一个");
    EXPECT_EQ(catalog->GetItem(2)->Name(), "第二个");
    EXPECT_EQ(catalog->FindByCode("A")->Name(), "第二个");
    EXPECT_EQ(catalog->FindByCode("C"), nullptr);

    // A holder with nothing set restricts nothing, so both rows with the code "A" come through the
    // filter.
    BusinessItemHolder all;
    EXPECT_EQ(catalog->Filter(all)->Count(), 3);
    const SearchEntryList entries = BusinessSearchIndex::Instance().BuildEntries("");
    ASSERT_EQ(entries.Count(), 2);
    // The first "A" is left out and the later one keeps its own place in the list, so "B" comes
    // before it.
    EXPECT_EQ(entries.GetItem(0)->Key(), "B");
    EXPECT_EQ(entries.GetItem(1)->Title(), "第二个");
    // The entry points to the record of the catalogue itself, not to a copy.
    EXPECT_EQ(entries.GetItem(1)->Source(), catalog->GetItem(2));
    EXPECT_EQ(entries.GetItem(1)->Kind(), SearchRecordKind::Business);
}

TEST_F(BusinessCatalogTest, FilterMatchesTemplateTextsExactlyAndTheKeywordWithoutCase) {
    WriteBusinesses("data/business.xml", {Business("P1", "Music Box", "music", "星程", "KTMB"),
                                          Business("P2", "畅听音乐", "music", "悦行", "KTCT"),
                                          Business("P3", "流量包", "data", "悦行", "KTLL", "含 ÄRGER 字样"),
                                          Business("P4", "MUSIC", "Music")});
    auto catalog = BusinessCatalog::Instance();
    // Each code is followed by a space, so every two-letter code takes three characters; the entry
    // count further down relies on this.
    auto codes = [](const BusinessCatalog& found) {
        std::string text;
        for (const auto& item : found.Items()) text += item->Code() + " ";
        return text;
    };
    BusinessItemHolder holder;
    holder.Template().SetCategory("music");
    EXPECT_EQ(codes(*catalog->Filter(holder)), "P1 P2 ");  // "Music" is another category
    // The template fields add up: P1 and P2 share the category, but only P2 has the brand of mode
    // kind 2.
    holder.Template().SetModeKind(2);
    EXPECT_EQ(codes(*catalog->Filter(holder)), "P2 ");

    struct Case {
        std::string_view keyword;
        std::string_view found;
    };
    // P2 has the category "music" and is still not found by that keyword, which shows that the
    // category is not among the searched texts.
    const Case cases[] = {
        {"music", "P1 P4 "},  // name, any letter case
        {"ktct", "P2 "},      // the SMS command
        {"ärger", "P3 "},     // the description, folded beyond ASCII
        {"音乐", "P2 "},     {"none", ""}, {"", "P1 P2 P3 P4 "},
    };
    for (const Case& c : cases) {
        BusinessItemHolder keyword;
        keyword.SetKeyword(std::string(c.keyword));
        EXPECT_EQ(codes(*catalog->Filter(keyword)), c.found) << c.keyword;
        // The search entries must agree with the filter in number: "P1 P4 " has six characters,
        // which makes two entries.
        EXPECT_EQ(BusinessSearchIndex::Instance().BuildEntries(c.keyword).Count() * 3,
                  static_cast<int>(c.found.size()))
            << c.keyword;
    }
    // Changing a searched text after a search is seen by the next one.
    catalog->GetItem(0)->SetName("Radio");
    BusinessItemHolder radio;
    radio.SetKeyword("RADIO");
    EXPECT_EQ(codes(*catalog->Filter(radio)), "P1 ");
}

// Works on a catalogue of its own, loaded directly, so neither the shared instance nor the
// selected location plays a part.
TEST_F(BusinessCatalogTest, ListChangesAfterASearchAreSeenByTheNext) {
    WriteBusinesses("data/business.xml", {Business("A", "音乐一"), Business("B", "音乐二")});
    BusinessCatalog catalog;
    catalog.Load("data/business.xml");
    BusinessItemHolder holder;
    holder.SetKeyword("音乐");
    auto codes = [&] {
        const std::shared_ptr<BusinessCatalog> found = catalog.Filter(holder);
        std::string text;
        for (const auto& item : found->Items()) text += item->Code() + " ";
        return text;
    };
    EXPECT_EQ(codes(), "A B ");
    auto added = std::make_shared<BusinessItem>();
    added->SetCode("C");
    added->SetDescription("含音乐");
    catalog.Add(added);
    // A null entry is accepted by the list but must not reach a filtered copy, as the helper above
    // reads each found item without a check.
    catalog.Add(nullptr);
    EXPECT_EQ(codes(), "A B C ");
    // Only the first record stays; B, C and the null entry are removed, and the next search must
    // no longer find them.
    catalog.Truncate(1);
    EXPECT_EQ(codes(), "A ");
    auto later = std::make_shared<BusinessItem>();
    later->SetCode("E");
    catalog.Add(later);
    EXPECT_EQ(catalog.FindByCode("E"), later);
    EXPECT_EQ(catalog.FindByCode("C"), added);  // the index keeps removed items, as it keeps replaced ones
    // Unlike the menu list, this catalogue replaces its content on Load: only D is left, and the
    // index by code is emptied as well, so A is gone.
    WriteBusinesses("data/business.xml", {Business("D", "新音乐")});
    catalog.Load("data/business.xml");
    EXPECT_EQ(codes(), "D ");
    EXPECT_EQ(catalog.FindByCode("A"), nullptr);
}

// Changing the sub-area makes the next Instance() call read the other file into the same object,
// so references taken earlier see the new rows.
TEST_F(BusinessCatalogTest, LocationPicksTheFileAndOnlyTheSubAreaReloads) {
    WriteBusinesses("data/business.xml", {Business("BASE", "基础")});
    WriteBusinesses("data/business_x.xml", {Business("X", "本地")});
    CatalogModeSwitch& location = CatalogModeSwitch::Instance();
    EXPECT_TRUE(location.IsDefaultLocation());
    auto catalog = BusinessCatalog::Instance();
    EXPECT_EQ(catalog->GetItem(0)->Code(), "BASE");
    EXPECT_EQ(catalog->LocationKey(), "");

    location.SetSubAreaCode("x");
    EXPECT_EQ(BusinessCatalog::Instance(), catalog);  // the same instance, reloaded in place
    EXPECT_EQ(catalog->GetItem(0)->Code(), "X");
    EXPECT_EQ(catalog->LocationKey(), "x");
    EXPECT_EQ(catalog->FindByCode("BASE"), nullptr);

    // The list was read for the key "x" and the sub-area is still "x", so the new area code asks
    // for no reload.
    location.SetAreaCode("99");  // only the sub-area is compared now
    EXPECT_FALSE(BusinessCatalog::Instance()->NeedsLoad());

    // Both codes have to go back, because the plain file is chosen only when each equals its
    // default. The stored key "x" then differs from the sub-area and starts the reload.
    location.SetSubAreaCode(std::string(ct::kDefaultSubAreaCode));
    location.SetAreaCode(std::string(ct::kDefaultAreaCode));
    EXPECT_EQ(BusinessCatalog::Instance()->GetItem(0)->Code(), "BASE");
}

// Each failure reaches the caller of Instance(), but the instance stays stored and empty, so a
// later call with a usable location can still fill it.
TEST_F(BusinessCatalogTest, FailuresOfTheLocationFile) {
    WriteBusinesses("data/business.xml", {});
    EXPECT_THROW(BusinessCatalog::Instance(), std::runtime_error);  // no rows
    // The search answers with no entries where the catalogue itself raises the error.
    EXPECT_EQ(BusinessSearchIndex::Instance().BuildEntries("").Count(), 0);

    WriteBusinesses("data/business_y.xml", {Business("Y", "本地")});
    CatalogModeSwitch::Instance().SetSubAreaCode("y");
    EXPECT_EQ(BusinessCatalog::Instance()->Count(), 1);  // the stored instance tries again

    CatalogModeSwitch::Instance().SetSubAreaCode("missing");
    EXPECT_THROW(BusinessCatalog::Instance(), IOException);

    // A sub-area code that is no plain name opens no file, even one that exists.
    WriteBusinesses("data/sub/business_z.xml", {Business("Z", "别处")});
    // Joined to the base name this would read "data/business_z/../../data/sub/business_z.xml",
    // which leads to the file written above. The slashes make it more than one component, so it is
    // refused before anything is opened.
    CatalogModeSwitch::Instance().SetSubAreaCode("z/../../data/sub/business_z");
    EXPECT_THROW(BusinessCatalog::Instance(), std::runtime_error);
    // The slot is read directly because Instance() would try to load and throw again. The refusal
    // clears the list, so no rows of an earlier location remain under the new key.
    EXPECT_EQ(CatalogSlot<BusinessCatalog>()->Count(), 0);
}

// A changed file is not noticed while the location stays the same; only Reset leads to a new read.
TEST_F(BusinessCatalogTest, ResetDropsTheSharedCatalogueAndTheNextUseReadsAgain) {
    WriteBusinesses("data/business.xml", {Business("A", "旧")});
    auto before = BusinessCatalog::Instance();
    WriteBusinesses("data/business.xml", {Business("B", "新"), Business("C", "新")});
    EXPECT_EQ(BusinessCatalog::Instance()->Count(), 1);
    before->Reset();
    EXPECT_EQ(before->Count(), 0);  // the old reference works, empty
    auto after = BusinessCatalog::Instance();
    // The old object is still held here, so the two addresses are sure to differ if a new instance
    // was made.
    EXPECT_NE(after, before);
    EXPECT_EQ(after->Count(), 2);
}

// Texts are kept by code: the later of the two "A" rows wins, which leaves two texts from three
// rows. An unknown code gives an empty text instead of an error.
TEST_F(BusinessCatalogTest, BusinessTextsByCode) {
    WriteDataFile(Bundle("data/business_text.xml"), {"code", "name", "text"},
                  {{"A", "甲", "http://a.example/1"}, {"A", "甲", "http://a.example/2"}, {"B", "乙", ""}});
    BusinessItem item;
    item.SetCode("A");
    EXPECT_EQ(item.ExtraText(), "http://a.example/2");
    EXPECT_EQ(BusinessTextCatalog::Instance()->GetText("Z"), "");
    EXPECT_EQ(BusinessTextCatalog::Instance()->Count(), 2);
}

// The flag was never set, so the text says "offline", and without a picture for "A1" the path is
// that of the category. The last field comes from the text file written above, found by the code.
TEST_F(BusinessCatalogTest, TextFormsJoinTheFields) {
    WriteDataFile(Bundle("data/business_text.xml"), {"code", "name", "text"},
                  {{"A1", "", "http://x.example"}});
    BusinessItem item;
    item.SetCode("A1");
    item.SetReference("R");
    item.SetName("名");
    item.SetDescription("述");
    item.SetCategory("vas");
    item.SetCategoryKind(2);
    item.SetMode("星程");
    item.SetArea("KT");
    item.SetSubArea("106");
    EXPECT_EQ(item.ToString(),
              "A1(R) 名(述) vas|星程|KT|106|offline|images/category/vas.png|http://x.example");
    // The entry repeats name, brand, kind word, command and picture, then adds the record kind and
    // the code as its key.
    SearchEntry entry = item.ToSearchEntry();
    EXPECT_EQ(entry.Source(), nullptr);  // a stack object has no shared owner
    EXPECT_EQ(entry.ToString(),
              "名|星程|" + std::string(ct::kKindValueAdded) + "|KT|images/category/vas.png|Business|A1");
}

}  // namespace
}  // namespace kavrin::pova::orlen
