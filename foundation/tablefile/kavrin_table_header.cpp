/*
 * Converts the 32-byte table header and the 32-byte field descriptors between file bytes and
 * objects, and finds columns by position or name. Each Read walks one position through the bytes
 * in file order, and its ToBytes appends the same fields in the same order, so the two must change
 * together. UpperName gives both the stored spelling of a name and the index's key, which is why
 * lookups ignore letter case.
 */
#include "foundation/tablefile/kavrin_table_header.h"

#include <algorithm>
#include <stdexcept>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "foundation/common/ascii.h"
#include "foundation/common/errors.h"
#include "foundation/tablefile/kavrin_data_util.h"
#include "foundation/tablefile/texts.h"

namespace kavrin::data {

void KavrinTableHeader::Read(std::span<const std::uint8_t> bytes) {
    KavrinDataUtil::Need(bytes, 0, kSize);
    int position = 0;
    // Checked before any member is assigned, so a wrong version leaves the object as it was.
    if (KavrinDataUtil::ReadByte(bytes, position) != kVersion) throw std::runtime_error(texts::kWrongVersion);
    // The year is kept as the bare byte: 24 for 2024, with no century added.
    year_ = KavrinDataUtil::ReadInt8(bytes, position);
    month_ = KavrinDataUtil::ReadInt8(bytes, position);
    day_ = KavrinDataUtil::ReadInt8(bytes, position);
    recordCount_ = KavrinDataUtil::ReadInt32(bytes, position);
    headerLength_ = KavrinDataUtil::ReadInt16(bytes, position);
    recordLength_ = KavrinDataUtil::ReadInt16(bytes, position);
}

Bytes KavrinTableHeader::ToBytes() const {
    KavrinDataListA list;
    list.AddByte(kVersion);
    list.AddByte(year_);
    list.AddByte(month_);
    list.AddByte(day_);
    list.AddInt32(recordCount_);
    list.AddInt16(headerLength_);
    list.AddInt16(recordLength_);
    // The fields above take 4 + 4 + 2 + 2 = 12 bytes; these 20 complete the 32. Read keeps nothing
    // of them, so a header read and written back has zeros here.
    list.AddFilled(0, 20);
    return list.ToArray();
}

void KavrinFieldDescriptor::Read(std::span<const std::uint8_t> bytes) {
    int position = 0;
    name_ = KavrinDataUtil::ReadTextUntil(bytes, position, kNameBytes, u'\0');
    // Moves from byte 10 to byte 11, where the type stands, however short the name is.
    position += 1;  // the name's terminator
    type_ = static_cast<char>(KavrinDataUtil::ReadChar(bytes, position));
    offset_ = KavrinDataUtil::ReadInt32(bytes, position);
    length_ = KavrinDataUtil::ReadInt8(bytes, position);
    decimals_ = KavrinDataUtil::ReadInt8(bytes, position);
    KavrinDataUtil::Need(bytes, position, 14);
}

Bytes KavrinFieldDescriptor::ToBytes() const {
    KavrinDataListA list;
    list.AddText(UpperName(name_), kNameBytes, u'\0');
    list.AddByte(std::uint8_t{0});
    list.AddByte(static_cast<std::uint8_t>(type_));
    list.AddInt32(offset_);
    list.AddByte(length_);
    list.AddByte(decimals_);
    // 10 + 1 + 1 + 4 + 1 + 1 = 18 bytes so far, and 14 more make 32.
    list.AddFilled(0, 14);
    return list.ToArray();
}

std::string KavrinFieldDescriptor::ToString() const {
    std::string text = name_ + ':' + type_;
    if (type_ == 'C') {
        text += '(' + std::to_string(length_) + ')';
    } else if (type_ == 'N') {
        text += '(' + std::to_string(length_);
        if (decimals_ != 0) text += ',' + std::to_string(decimals_);
        text += ')';
    }
    return text;
}

std::string UpperName(std::string_view name) {
    const bool plain =
        std::none_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    if (plain) return ascii::ToUpper(name);
    std::string upper;
    // The root locale keeps the result independent of the machine's language settings, under which
    // a letter such as i could map differently.
    icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(), static_cast<int32_t>(name.size())))
        .toUpper(icu::Locale::getRoot())
        .toUTF8String(upper);
    return upper;
}

void KavrinColumnIndex::Add(KavrinFieldDescriptor descriptor) {
    // The size before push_back is the new descriptor's position, and the name must be read before
    // the move. After "Qty" and "QTY", the name finds position 1, while position 0 still holds the
    // first.
    positions_[UpperName(descriptor.Name())] = static_cast<int>(descriptors_.size());
    descriptors_.push_back(std::move(descriptor));
}

void KavrinColumnIndex::ThrowOutOfRange(int position) const {
    throw IndexOutOfRangeException("Column position " + std::to_string(position) + " is outside 0 to " +
                                   std::to_string(Count() - 1));
}

int KavrinColumnIndex::IndexOf(std::string_view name) const {
    auto found = positions_.find(UpperName(name));
    if (found == positions_.end())
        throw std::runtime_error(std::string(texts::kUnknownColumn) + std::string(name));
    return found->second;
}

// The reference points into the vector, so a later Add or Clear can invalidate it.
const KavrinFieldDescriptor& KavrinColumnIndex::GetByName(std::string_view name) const {
    return GetByIndex(IndexOf(name));
}

// Both go together: a name left behind would point at a missing or different column.
void KavrinColumnIndex::Clear() {
    descriptors_.clear();
    positions_.clear();
}

}  // namespace kavrin::data
