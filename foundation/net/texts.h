#pragma once

#include <cstddef>
#include <string_view>

// Every fixed text of the message library in one place: the element and attribute names of the
// XML document form (shared by the protocol, the caches, the settings and the data files, so they
// must never change), the error messages (which may reach an alert, hence Chinese) and the labels
// of the debugging dumps.
namespace kavrin::net {

namespace xml {
inline constexpr const char* kRoot = "message";
inline constexpr const char* kCode = "code";
inline constexpr const char* kNumber = "number";
inline constexpr const char* kMark = "mark";
inline constexpr const char* kTables = "tables";
inline constexpr const char* kTable = "table";
inline constexpr const char* kColumns = "columns";
inline constexpr const char* kColumn = "column";
inline constexpr const char* kRows = "rows";
inline constexpr const char* kRow = "row";
inline constexpr const char* kCell = "cell";
// One position attribute for tables, columns and rows; one name attribute for tables and columns.
inline constexpr const char* kPosition = "position";
inline constexpr const char* kName = "name";
inline constexpr const char* kTableCount = "count";
inline constexpr const char* kRowCount = "count";
// The indentation of one nesting level.
inline constexpr const char* kIndent = "  ";
}  // namespace xml

namespace texts {
// Model misuse (NetMessageException); a detail (name or number) follows where the call adds one.
inline constexpr std::string_view kCodePartIndex = "报文头代码段序号超出范围（0–3）";
inline constexpr std::string_view kCodePartSet = "报文头代码段序号超出范围或代码段不是两个字符";
inline constexpr std::string_view kInsertTableIndex = "插入数据表的位置超出范围";
inline constexpr std::string_view kTableNotFound = "找不到数据表：";
inline constexpr std::string_view kRemoveTableIndex = "要删除的数据表不存在";
inline constexpr std::string_view kDuplicateColumn = "列名重复：";
inline constexpr std::string_view kDecimalsNotNumeric = "只有数值列可以有小数位：";
inline constexpr std::string_view kColumnNameIndex = "取列名时列序号超出范围：";
inline constexpr std::string_view kColumnTypeIndex = "取列类型时列序号超出范围：";
inline constexpr std::string_view kColumnWidthIndex = "取列宽度时列序号超出范围：";
inline constexpr std::string_view kColumnDecimalsIndex = "取列小数位时列序号超出范围：";
inline constexpr std::string_view kColumnNotFound = "找不到列：";
inline constexpr std::string_view kGetValueColumn = "读取单元格时列序号超出范围：";
inline constexpr std::string_view kGetValueRow = "读取单元格时行号超出范围：";
inline constexpr std::string_view kSetValueColumn = "写入单元格时列序号超出范围：";
inline constexpr std::string_view kSetValueRow = "写入单元格时行号超出范围：";
inline constexpr std::string_view kSetFieldByIndexRows = "字段表不止一行，不能按序号写字段";
inline constexpr std::string_view kSetFieldByNameRows = "字段表不止一行，不能按名称写字段";
inline constexpr std::string_view kAddFieldRows = "字段表不止一行，不能添加字段";
inline constexpr std::string_view kAddFieldExists = "字段已存在";
inline constexpr std::string_view kRemoveRow = "要删除的行不存在：";
// A text the XML form cannot carry, refused when the document is written.
inline constexpr std::string_view kXmlForbiddenChar = "文本含有 XML 文档无法容纳的控制字符，字符代码：";
inline constexpr std::string_view kXmlInvalidUtf8 = "文本不是有效的 UTF-8 编码";

// Platform errors raised by the model.
inline constexpr std::string_view kTableIndex = "数据表序号超出范围：";
inline constexpr std::string_view kRowBelowOne = "行号必须从 1 开始：";
inline constexpr std::string_view kNegativeColumn = "列序号不能为负数：";
inline constexpr std::string_view kCodePartOddLength = "报文头代码长度为奇数，最后一段不足两个字符";
inline constexpr std::string_view kNotInteger = "单元格的文本不是整数：";
inline constexpr std::string_view kNotNumber = "单元格的文本不是数字：";

// Reading the XML form.
inline constexpr std::string_view kXmlMalformed = "XML 文档格式错误：";
inline constexpr std::string_view kXmlOffset = "，位置 ";
// Not well-formed, though the XML library accepts it.
inline constexpr std::string_view kXmlInvalidBytes = "XML 文档的字节不符合编码 ";  // name, offset
inline constexpr std::string_view kXmlUnknownEncoding = "XML 文档声明了无法识别的编码：";
inline constexpr std::string_view kXmlEncodingConflict = "XML 文档开头的字节表明编码为 ";
inline constexpr std::string_view kXmlEncodingDeclared = "，与声明的编码不符：";
inline constexpr std::string_view kXmlDeclarationMisfit = "XML 文档开头的字节不是声明的编码：";
inline constexpr std::string_view kXmlForbiddenCharRead = "XML 文档含有不允许的控制字符或非字符，字符代码：";
inline constexpr std::string_view kXmlUndeclaredEntity = "XML 文档引用了未声明的实体：";
inline constexpr std::string_view kXmlBadReference = "XML 文档中的 & 没有构成实体引用，位置 ";
inline constexpr std::string_view kXmlDoctype = "XML 文档含有文档类型声明（DTD），不予读取";
// Followed by the offset (a name's fault by the character's code first).
inline constexpr std::string_view kXmlCdataEndInText = "XML 文档的文本中含有 ]]>";
inline constexpr std::string_view kXmlHyphensInComment = "XML 文档的注释中含有 --";
inline constexpr std::string_view kXmlLessThanInValue = "XML 文档的属性值中含有 <";
inline constexpr std::string_view kXmlNameChar = "XML 文档的名称中有不允许的字符，字符代码：";
inline constexpr std::string_view kXmlDeclarationMisplaced = "XML 声明只能位于文档的最开头";
// Followed by the declaration.
inline constexpr std::string_view kXmlDeclarationMalformed = "XML 声明格式错误：";
inline constexpr std::string_view kXmlNoElement = "XML 文档中没有元素";
inline constexpr std::string_view kXmlSecondRoot = "XML 文档的顶层有第二个元素：";
inline constexpr std::string_view kXmlTextOutsideRoot = "XML 文档的根元素之外有文本";
inline constexpr std::string_view kXmlDuplicateAttribute = "XML 元素的属性重复：";
inline constexpr std::string_view kXmlOfElement = "，元素 ";
inline constexpr std::string_view kXmlNoRoot = "XML 文档中没有报文根元素";
inline constexpr std::string_view kXmlTableChild = "数据表元素中只能有列定义和行数据";
inline constexpr std::string_view kXmlColumnWithoutName = "列定义缺少名称属性";

// Reading the compact text form.
inline constexpr std::string_view kTextListLine = "列表行的分隔符数目与表头不一致";
inline constexpr std::string_view kTextNotUtf8 = "文本格式的报文不是有效的 UTF-8 编码";

// A read past one of the message's read bounds (NetReadBoundException); the bound follows.
inline constexpr std::string_view kRowBoundPassed = "列表的行数超过上限 ";
inline constexpr std::string_view kFieldBoundPassed = "字段的个数超过上限 ";
inline constexpr std::string_view kColumnBoundPassed = "列表的列数超过上限 ";
inline constexpr std::string_view kTableBoundPassed = "数据表的个数超过上限 ";
inline constexpr std::string_view kCellBoundPassed = "单元格的个数超过上限 ";
inline constexpr std::string_view kMarkupBoundPassed = "XML 文档的标记个数超过上限 ";
}  // namespace texts

namespace labels {
namespace detail {
constexpr bool HasLength(std::string_view text, std::size_t length) {
    return text.size() == length;
}
}  // namespace detail

// NetTable::Dump and NetTable::DescribeColumns.
inline constexpr std::string_view kLineBreak = "\r\n";
inline constexpr std::string_view kDumpSeparator = "|";
inline constexpr std::string_view kTableTitle = "---- Table name: ";
inline constexpr std::string_view kTableOrdinal = "  pos: ";
inline constexpr std::string_view kColumnSeparator = " ";
inline constexpr std::string_view kColumnTypeSeparator = "    ";

// NetXmlMessage::Dump (and the binary form's dump, which shares its first lines).
inline constexpr std::string_view kBodyKind = "NetMessage -- body kind: ";
inline constexpr std::string_view kExchangeKind = " xchg:";
inline constexpr std::string_view kHeaderCode = " head code:";
inline constexpr std::string_view kPayload = "  payload: ";
inline constexpr std::string_view kMark = "   mark: ";
inline constexpr std::string_view kNumber = ", number: ";
inline constexpr std::string_view kTableCount = ", table count: ";

static_assert(detail::HasLength(kLineBreak, 2) && detail::HasLength(kDumpSeparator, 1));
static_assert(detail::HasLength(kTableTitle, 17) && detail::HasLength(kTableOrdinal, 7));
static_assert(detail::HasLength(kColumnSeparator, 1) && detail::HasLength(kColumnTypeSeparator, 4));
static_assert(detail::HasLength(kBodyKind, 25) && detail::HasLength(kExchangeKind, 6));
static_assert(detail::HasLength(kHeaderCode, 11) && detail::HasLength(kPayload, 11));
static_assert(detail::HasLength(kMark, 9) && detail::HasLength(kNumber, 10));
static_assert(detail::HasLength(kTableCount, 15));
}  // namespace labels

}  // namespace kavrin::net
