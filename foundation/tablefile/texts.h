/*
 * Holds the message texts for failures in opening, reading, positioning, changing and defining
 * tables, and two notices about the lookup table. Being inline constants, they can be included
 * from many source files without duplicate definitions. Some are complete sentences, while
 * numbered ones are fragments to be joined in order with values between them, so their spaces and
 * punctuation are part of the result.
 */
#pragma once

// Fixed texts of the table-file library and the lookup service, in Chinese like the rest of the
// program's messages, since a failure may reach an alert. Where a message is followed by a
// value (a path, a name) the code appends it.
namespace kavrin::data::texts {

inline constexpr char kFileMissing[] = "找不到数据表文件：";
inline constexpr char kShortHeader[] = "数据表文件头不足 32 字节：";
inline constexpr char kWrongVersion[] = "数据表文件的版本不是 3";
inline constexpr char kShortDescriptor[] = "数据表文件的字段描述不完整：";
// Reads as path, actual length, then expected length, one value after each of the first three
// pieces.
inline constexpr char kLengthMismatch1[] = "数据表文件 ";
inline constexpr char kLengthMismatch2[] = " 的长度是 ";
inline constexpr char kLengthMismatch3[] = " 字节，应为 ";
inline constexpr char kLengthMismatch4[] = " 字节";
inline constexpr char kPastEnd[] = "记录号超出最后一条记录";
inline constexpr char kZeroRecordLength[] = "数据表文件的记录长度为 0：";
inline constexpr char kNegativeCount[] = "数据表文件的记录数为负数：";
// The third piece ends the text, so the computed start of the records follows it.
inline constexpr char kHeaderLengthMismatch1[] = "数据表文件 ";
inline constexpr char kHeaderLengthMismatch2[] = " 的文件头长度字段是 ";
inline constexpr char kHeaderLengthMismatch3[] = "，而字段描述之后的记录起点是 ";
inline constexpr char kDescriptorsPastHeader1[] = "数据表文件 ";
inline constexpr char kDescriptorsPastHeader2[] = " 的字段描述多于文件头长度字段 ";
inline constexpr char kDescriptorsPastHeader3[] = " 所能容纳的 ";
inline constexpr char kDescriptorsPastHeader4[] = " 个";
inline constexpr char kFieldsPastRecord1[] = "数据表文件 ";
inline constexpr char kFieldsPastRecord2[] = " 的字段共需 ";
inline constexpr char kFieldsPastRecord3[] = " 字节，多于记录长度 ";
inline constexpr char kTableFull[] = "数据表的记录数已达上限，无法再添加记录";
inline constexpr char kBeforeStart[] = "记录号小于第一条记录";
inline constexpr char kShortRecord[] = "读到的字节数不足一条记录";
inline constexpr char kNoCurrentRecord[] = "没有当前记录，无法更新";
inline constexpr char kInsertPosition[] = "没有当前记录，无法插入";
inline constexpr char kNotOpen[] = "数据表文件没有打开";
inline constexpr char kUnknownColumn[] = "找不到字段：";
inline constexpr char kReadBeyond1[] = "读取超出缓冲区末尾，位置：";
inline constexpr char kReadBeyond2[] = "，需要字节数：";
inline constexpr char kCharacterField[] = "字符字段不能接受这种值";
// Also raised for NaN and infinity, which have no decimal text.
inline constexpr char kNumericField[] = "数值字段不能接受这种值";
inline constexpr char kDateField[] = "日期字段不能接受这种值";
inline constexpr char kLogicalField[] = "逻辑字段不能接受这种值";
// The width counts sign and point: -12.50 needs 6 bytes.
inline constexpr char kNumberTooLong[] = "数值超出字段宽度";
inline constexpr char kUnsupportedType[] = "只能写入 C、D、L、N 类型的字段";
inline constexpr char kDefinitionFull[] = "字段定义已满，无法再添加：";
inline constexpr char kNoDefaultLength[] = "只有 C、D、L、N 类型的字段有默认长度";
inline constexpr char kFieldTooLong[] = "字段长度和小数位必须在 0 到 255 之间";
inline constexpr char kTableTooWide[] = "文件头长度或记录长度超出两个字节";
inline constexpr char kNegativeCapacity[] = "字段容量不能为负数";
// The rejected text is appended. Eight digits that form an impossible date, such as 20240230,
// raise the date type's own exception instead.
inline constexpr char kBadDate[] = "日期字段不是八位数字的有效日期：";
inline constexpr char kUnknownEncoding[] = "未知的文本编码：";
inline constexpr char kIoFailed[] = "数据表文件读写失败：";

// Lookup service.
inline constexpr char kLookupCopied[] = "已从程序包复制查找表到 ";
inline constexpr char kLookupFound[] = "找到查找表 ";

}  // namespace kavrin::data::texts
