#pragma once

#include <cstddef>
#include <string_view>

// Fixed texts of the binary form: error messages (Chinese, like the rest of the message
// library, since they may reach an alert), the dump labels and the default header mark.
namespace kavrin::net {

namespace binary_texts {
// Reading a frame (NetFormatException).
inline constexpr std::string_view kFrameStart = "二进制报文的首字节不是 F7";
inline constexpr std::string_view kFrameLength = "二进制报文的长度字段与实际长度不符";
inline constexpr std::string_view kFrameEnd = "二进制报文的末字节不是 FD";
inline constexpr std::string_view kBodyKind = "二进制报文的报文体类型不是 S 或 L";
inline constexpr std::string_view kExchangeKind = "二进制报文的交换类型不是 R、A、I 或 C";
inline constexpr std::string_view kSectionMarker = "数据表段的首字节不是 B0";
inline constexpr std::string_view kTableMarker = "数据表块的首字节不是 BE";
inline constexpr std::string_view kTableBlockLength = "数据表块的长度超出数据表段或为负数：";
inline constexpr std::string_view kTableBodyLength1 = "数据表体的长度与列块、行块的长度不符，列块长度：";
inline constexpr std::string_view kTableBodyLength2 = "，行块长度：";
inline constexpr std::string_view kColumnSequence = "列定义的序号不连续";
inline constexpr std::string_view kColumnType = "列类型不是 C 或 N";
inline constexpr std::string_view kExtentFlag = "列宽标志不是 0 或 1";
inline constexpr std::string_view kRowNumber = "行号不连续";
inline constexpr std::string_view kRowLength = "行数据的长度与声明的不符";
inline constexpr std::string_view kRowsBlock = "行块没有恰好用完";
inline constexpr std::string_view kReadBeyond1 = "读取超出数据末尾，位置：";
inline constexpr std::string_view kReadBeyond2 = "，需要字节数：";
// Cutting frames from a stream (NetFormatException).
inline constexpr std::string_view kBufferStart = "缓冲区中的数据不是以 F7 开始";
inline constexpr std::string_view kBufferFrameLength = "报文帧长度为负数或超过 102400 字节";
inline constexpr std::string_view kBufferEnd = "取出的报文帧不是以 FD 结束";
// Writing (NetMessageException); the offending text or number follows.
inline constexpr std::string_view kCodeTooLong = "报文头代码超过 8 个字节：";
inline constexpr std::string_view kMarkTooLong = "报文头标记超过 2 个字节：";
inline constexpr std::string_view kTagTooLong = "报文头标签超过 4 个字节：";
inline constexpr std::string_view kTableNameTooLong = "数据表名超过 16 个字节：";
inline constexpr std::string_view kTooManyTables = "数据表个数超过 255：";
inline constexpr std::string_view kTooManyColumns = "列数超过 65535：";
inline constexpr std::string_view kNumericExtent = "数值列的宽度或小数位不在 0–65535 之内：";
// Streams and files (IOException).
inline constexpr std::string_view kStreamWrite = "写入二进制报文失败";
inline constexpr std::string_view kStreamRead = "读取二进制报文失败";
inline constexpr std::string_view kFileOpen = "无法打开二进制报文文件：";
}  // namespace binary_texts

namespace binary_labels {
inline constexpr std::string_view kTag = "   tag: ";
inline constexpr std::string_view kHeaderByte = ", byte: ";
inline constexpr std::string_view kHeaderClass = ", h-class: ";
static_assert(kTag.size() == 8 && kHeaderByte.size() == 8 && kHeaderClass.size() == 11);

// The header mark of a new binary message.
inline constexpr std::string_view kDefaultMark = "KV";
}  // namespace binary_labels

}  // namespace kavrin::net
