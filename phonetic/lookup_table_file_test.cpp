// The character lookup table of the bundle is generated together with the converter's tables;
// this checks the file as the keyed lookup service will read it.

#include <gtest/gtest.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <string>

#include "phonetic/gb2312_test_support.h"
#include "phonetic/phonetic_converter.h"
#include "testsupport/test_files.h"

namespace kavrin::pova::common {
namespace {

std::uint32_t Le(const std::string& bytes, std::size_t at, int width) {
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = value * 256 + static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

std::string Trimmed(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

class LookupTableFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        file_ = testsupport::ReadFile(HALVEX_SOURCE_DIR "/resources/data/pinyin.dbf");
        ASSERT_GE(file_.size(), 97u);
    }
    std::string file_;
};

TEST_F(LookupTableFileTest, HasTheDbaseLayoutWithTwoCharacterFields) {
    EXPECT_EQ(file_[0], 3);
    const std::uint32_t count = Le(file_, 4, 4);
    EXPECT_EQ(Le(file_, 8, 2), 97u);   // header length: 33 + 32 × 2 fields
    EXPECT_EQ(Le(file_, 10, 2), 13u);  // deletion flag, key 6, value 6
    struct Field {
        const char* name;
        std::uint32_t offset;
    };
    const Field fields[] = {{"KEY", 1}, {"VALUE", 7}};
    for (std::size_t i = 0; i < 2; ++i) {
        const std::size_t at = 32 + 32 * i;
        EXPECT_EQ(std::string(file_.c_str() + at), fields[i].name);
        EXPECT_EQ(file_[at + 11], 'C');
        EXPECT_EQ(Le(file_, at + 12, 4), fields[i].offset);
        EXPECT_EQ(static_cast<unsigned char>(file_[at + 16]), 6);
    }
    EXPECT_EQ(file_[96], '\x0D');
    EXPECT_EQ(file_.size(), 97 + 13 * count + 1);
    EXPECT_EQ(file_.back(), '\x1A');
    EXPECT_GT(count, 20000u);
}

// The service finds a character by halving over the keys: they must ascend, and each must be the
// key form of one character (two upper-case hexadecimal digits per UTF-8 byte).
TEST_F(LookupTableFileTest, KeysAscendAndValuesAgreeWithTheConverter) {
    const std::uint32_t count = Le(file_, 4, 4);
    std::map<char16_t, std::string> values;
    std::string previous;
    for (std::uint32_t r = 0; r < count; ++r) {
        const std::string record = file_.substr(97 + 13 * r, 13);
        ASSERT_EQ(record[0], ' ') << r;
        const std::string key = Trimmed(record.substr(1, 6));
        const std::string value = Trimmed(record.substr(7, 6));
        ASSERT_GT(key, previous) << "record " << r;
        previous = key;
        ASSERT_TRUE(key.size() % 2 == 0 && key.find_first_not_of("0123456789ABCDEF") == std::string::npos)
            << key;
        std::string utf8;
        for (std::size_t i = 0; i < key.size(); i += 2)
            utf8.push_back(static_cast<char>(std::stoi(key.substr(i, 2), nullptr, 16)));
        const icu::UnicodeString character = icu::UnicodeString::fromUTF8(utf8);
        ASSERT_EQ(character.length(), 1) << key;
        ASSERT_TRUE(!value.empty() &&
                    value.find_first_not_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos)
            << key << ": " << value;
        values[character.charAt(0)] = value;
    }
    for (bool levelTwo : {false, true}) {
        for (const auto& c : testing::GbLevel(levelTwo)) {
            const std::u16string text(1, c.unit);
            ASSERT_TRUE(values.count(c.unit)) << testing::Utf8(text);
            const std::u16string spelling = PhoneticConverter::ToSpelling(text);
            EXPECT_EQ(values[c.unit], std::string(spelling.begin(), spelling.end())) << testing::Utf8(text);
        }
    }
    EXPECT_EQ(values[u'\u5580'], "ka");   // 喀, level 1
    EXPECT_EQ(values[u'\u5586'], "zhe");  // 喆, beyond the code page
}

}  // namespace
}  // namespace kavrin::pova::common
