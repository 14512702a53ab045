/*
 * Holds IsXmlNameStartChar and IsXmlNameChar to one table of code points and expected answers. A
 * single loop puts every row to both functions, so the ASCII branch decided inline and the branch
 * for 0x80 and above are tested the same way.
 */
#include "foundation/net/xml_names.h"

#include <gtest/gtest.h>

namespace kavrin::net::detail {
namespace {

// The edges of XML 1.0's NameStartChar and NameChar ranges, each side of every edge.
TEST(XmlNamesTest, CharactersAtTheEdgesOfTheRanges) {
    // No row has `start` without `inside`, because whatever may start a name may also stand later
    // in it. The reverse does not hold: 0xB7 may follow but not start, while its neighbour 0xB6
    // may do neither. A changed range needs the last character inside it and the first one outside
    // it here.
    const struct {
        char32_t c;
        bool start;   // may start a name
        bool inside;  // may follow its first character
    } cases[] = {
        {U'A', true, true},     {U'z', true, true},     {U'_', true, true},    {U':', true, true},
        {U'0', false, true},    {U'-', false, true},    {U'.', false, true},   {U' ', false, false},
        {U'$', false, false},   {0xB6, false, false},   {0xB7, false, true},   {0xBF, false, false},
        {0xC0, true, true},     {0xD6, true, true},     {0xD7, false, false},  {0xD8, true, true},
        {0xF6, true, true},     {0xF7, false, false},   {0xF8, true, true},    {0x2FF, true, true},
        {0x300, false, true},   {0x36F, false, true},   {0x370, true, true},   {0x37D, true, true},
        {0x37E, false, false},  {0x37F, true, true},    {0x1FFF, true, true},  {0x2000, false, false},
        {0x200B, false, false}, {0x200C, true, true},   {0x200D, true, true},  {0x200E, false, false},
        {0x203E, false, false}, {0x203F, false, true},  {0x2040, false, true}, {0x2041, false, false},
        {0x206F, false, false}, {0x2070, true, true},   {0x218F, true, true},  {0x2190, false, false},
        {0x2BFF, false, false}, {0x2C00, true, true},   {0x2FEF, true, true},  {0x2FF0, false, false},
        {0x3000, false, false}, {0x3001, true, true},   {U'东', true, true},   {0xD7FF, true, true},
        {0xE000, false, false}, {0xF8FF, false, false}, {0xF900, true, true},  {0xFDCF, true, true},
        {0xFDD0, false, false}, {0xFDEF, false, false}, {0xFDF0, true, true},  {0xFFFD, true, true},
        {0xFFFE, false, false}, {0x10000, true, true},  {0xEFFFF, true, true}, {0xF0000, false, false},
    };
    for (const auto& c : cases) {
        // The trace prints the code point in decimal, so a failing 0x37E shows as 894.
        SCOPED_TRACE(static_cast<unsigned>(c.c));
        EXPECT_EQ(IsXmlNameStartChar(c.c), c.start);
        EXPECT_EQ(IsXmlNameChar(c.c), c.inside);
    }
}

}  // namespace
}  // namespace kavrin::net::detail
