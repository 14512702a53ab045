// View definitions and the condition language.

#include "appdata/view_definition.h"

#include <gtest/gtest.h>

#include "appdata/catalog_test_support.h"
#include "uitoolkit/file_path_helper.h"

namespace kavrin::pova::orlen {
namespace {

namespace ct = catalog_texts;
namespace views = catalog_texts::views;
using testing::Row;
using testing::WriteDataFile;

const std::vector<std::string> kCatalogColumns = {"key", "text", "kind", "optionsKey", "param1", "param2"};
const std::vector<std::string> kListColumns = {"key",    "title",  "kind",  "optionsKey",
                                               "param1", "param2", "param3"};
// Read back as Header1(), Header2() and Header3() in this order. All three are required: a file
// without listNote makes the load throw.
const std::vector<std::pair<std::string, std::string>> kHeaders = {
    {"key", "B1"}, {"listTitle", "操作"}, {"listNote", "说明"}};

class ViewDefinitionTest : public testing::CatalogTest {
protected:
    // An entry of this kind makes the catalogue read a second file named after its key: B1 leads
    // to data/views/list_B1.xml.
    std::string List() const { return std::string(views::kListKind); }
};

TEST_F(ViewDefinitionTest, CatalogueWithListsAndOptions) {
    // B2 stands twice: both rows stay in the catalogue, so Count() is 3, while the lookup by key
    // gives the later one, whose param2 is KTB2.
    WriteDataFile(Bundle("data/view_definitions.xml"), kCatalogColumns,
                  {{"B1", "甲业务", List(), "", "", ""},
                   {"B2", "乙业务", "send-sms", "", "乙", "KTB"},
                   {"B2", "乙业务新", "send-sms", "", "乙", "KTB2"}});
    // Kind and optionsKey together name an entry's options file, so form and opt give
    // options_form-opt.xml. An empty optionsKey, as in d, leaves Options() null.
    WriteDataFile(Bundle("data/views/list_B1.xml"), kListColumns,
                  {{"d", "介绍", "show-detail", "", "", "", ""},
                   {"f", "设置", "form", "opt", "", "", ""},
                   {"s", "发短信", "send-sms", "", "甲", "KTA", "1065"}},
                  kHeaders);
    WriteDataFile(Bundle("data/views/options_form-opt.xml"), {"caption", "placeholder", "condition"},
                  {{"号码", "请输入", "mobilephone"}}, {{"title", "设置"}, {"template", "SZ{#1#}"}});

    ViewDefinitionCatalog catalog;
    catalog.Load("data/view_definitions.xml");
    EXPECT_EQ(catalog.Count(), 3);
    EXPECT_EQ(catalog.GetItem("B2")->Parameters()[1], "KTB2");
    EXPECT_EQ(catalog.GetItem("B9"), nullptr);
    EXPECT_EQ(catalog.GetItem("B2")->Definitions(), nullptr);  // not the list kind: no list read
    EXPECT_THROW(catalog.GetItemAt(3), IndexOutOfRangeException);

    const ViewDefinitionList& list = *catalog.GetItem("B1")->Definitions();
    EXPECT_EQ(list.Header1(), "B1");
    EXPECT_EQ(list.Header2(), "操作");
    EXPECT_EQ(list.Header3(), "说明");
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.GetItem(0)->Options(), nullptr);
    const ViewDefinition& form = *list.GetItem(1);
    EXPECT_EQ(form.Caption(), "设置");
    ASSERT_NE(form.Options(), nullptr);
    EXPECT_EQ(form.Options()->GetField("template"), "SZ{#1#}");
    // Rows of an options table count from 1, unlike the entries of a list, which GetItem counts
    // from 0.
    EXPECT_EQ(form.Options()->GetListValue(1, "condition"), "mobilephone");
    EXPECT_EQ(list.GetItem(2)->Parameters()[2], "1065");
    EXPECT_EQ(list.GetItem(2)->Parameters()[4], "");  // a missing column reads empty
    EXPECT_THROW(list.GetItem(3), IndexOutOfRangeException);
}

// A list may not hold another list. The rows are added one by one, and the nested entry n goes in
// before the load throws, so Count() is 2 and late is not reached.
TEST_F(ViewDefinitionTest, NestedListFailsNamingTheFileAndKeepsWhatWasRead) {
    WriteDataFile(Bundle("data/views/list_B1.xml"), kListColumns,
                  {{"d", "介绍", "show-detail", "", "", "", ""},
                   {"n", "嵌套", List(), "", "", "", ""},
                   {"late", "之后", "show-detail", "", "", "", ""}},
                  kHeaders);
    ViewDefinitionList list;
    try {
        list.Load("data/views/list_B1.xml");
        FAIL();
    } catch (const std::runtime_error& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find(ct::kNestedListBefore), std::string::npos);
        EXPECT_NE(message.find(common::FilePathHelper::PathFor("data/views/list_B1.xml")), std::string::npos);
    }
    EXPECT_EQ(list.Count(), 2);
}

TEST_F(ViewDefinitionTest, MissingHeaderOrOptionsFileFails) {
    WriteDataFile(Bundle("data/views/list_B1.xml"), kListColumns,
                  {{"d", "介绍", "show-detail", "", "", "", ""}}, {{"key", "B1"}, {"listTitle", "操作"}});
    ViewDefinitionList list;
    EXPECT_ANY_THROW(list.Load("data/views/list_B1.xml"));
    // Replaces the file with one whose headers are complete, so what fails now is the options
    // file: form and gone ask for options_form-gone.xml, which this test does not write.
    WriteDataFile(Bundle("data/views/list_B1.xml"), kListColumns, {{"f", "设置", "form", "gone", "", "", ""}},
                  kHeaders);
    EXPECT_THROW(list.Load("data/views/list_B1.xml"), IOException);
}

TEST_F(ViewDefinitionTest, KeysFromTheFileNameFilesOnlyAsOneComponent) {
    WriteDataFile(Bundle("data/view_definitions.xml"), kCatalogColumns,
                  {{"../x", "逃逸", List(), "", "", ""}});
    // A list with all its headers lies one folder above data/views, where the ../ in the key
    // points. The load must throw rather than pick it up.
    WriteDataFile(Bundle("data/x.xml"), kListColumns, {}, kHeaders);
    ViewDefinitionCatalog catalog;
    EXPECT_THROW(catalog.Load("data/view_definitions.xml"), std::runtime_error);
    // The item is in the catalogue before its list is loaded, so it stays after the throw, with an
    // empty Definitions() rather than the null of B2 in the first test.
    EXPECT_EQ(catalog.Count(), 1);
    EXPECT_EQ(catalog.GetItemAt(0)->Definitions()->Count(), 0);
}

TEST(ViewCondition, LengthBounds) {
    struct Case {
        std::string_view condition;
        std::string_view value;
        bool satisfied;
    };
    // Both bounds are inclusive: length3|5 takes three to five characters. Empty pieces between
    // bars are skipped, so length3||5 means the same, and length|5 has 5 as its minimum, which is
    // why abcd fails it and abcde passes.
    const Case cases[] = {
        {"length3", "abc", true},
        {"length3", "ab", false},
        {"length3", "abcdefghij", true},
        {"length3|5", "abcde", true},
        {"length3|5", "abcdef", false},
        {"length3|5", "abcd", true},
        {"length|5", "abcd", false},
        {"length|5", "abcde", true},
        {"length3||5", "abcdef", false},
        {"length3||5", "abc", true},
        {"length3", "云汀市", true},
        {"length0", "", true},
        {"length1", "", false},
        {"length-2|0", "", true},
        // Bounds the integer check accepts convert to their value.
        {"length +3 | 5 ", "ab", false},
        {"length +3 | 5 ", "abc", true},
        {"length +3 | 5 ", "abcdef", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ViewCondition::Evaluate(c.value, c.condition), c.satisfied)
            << c.condition << " / " << c.value;
    }
    auto parsed = ViewCondition::Parse("length4");
    auto* length = dynamic_cast<ViewConditionC*>(parsed.get());
    ASSERT_NE(length, nullptr);
    EXPECT_EQ(length->Min(), 4);
    // Without a second bound the maximum is the largest 32-bit int, so length4 sets no practical
    // upper limit.
    EXPECT_EQ(length->Max(), 2147483647);
}

TEST(ViewCondition, KeywordsAndTheirFailures) {
    EXPECT_TRUE(ViewCondition::Evaluate("13912345678", "mobilephone"));
    EXPECT_TRUE(ViewCondition::Evaluate("13912345678", "mobilephone|3|x"));  // the rest is not read
    EXPECT_FALSE(ViewCondition::Evaluate("12345", "mobilephone"));
    EXPECT_TRUE(ViewCondition::Evaluate("11010519491231002X", "idcard"));
    // Only the date is wrong here: digits 11 and 12 give month 13. The check digit is right, since
    // the weighted sum of the first 17 digits is 176, a multiple of 11, which calls for 1. The
    // number above has 167, remainder 2, which calls for X.
    EXPECT_FALSE(ViewCondition::Evaluate("110105194913310021", "idcard"));

    // One or two integers are required. Parse itself throws, before there is a value to test, and
    // its message ends with the whole condition, keyword included.
    for (std::string_view bad : {"length3|5|7", "lengthx", "length", "length|", "length 3 4"}) {
        try {
            ViewCondition::Parse(bad);
            ADD_FAILURE() << bad;
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), std::string(ct::kBadBounds) + std::string(bad));
        }
    }
    for (std::string_view unknown : {"", "Length3", "phone"}) {
        try {
            ViewCondition::Evaluate("x", unknown);
            ADD_FAILURE() << unknown;
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), std::string(ct::kUnknownCondition) + std::string(unknown));
        }
    }
}

}  // namespace
}  // namespace kavrin::pova::orlen
