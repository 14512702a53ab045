#pragma once

// Fixed texts of the table-file library and the lookup service. Failure messages are for
// developers and logs; where a message is followed by a value the caller appends it.
namespace kavrin::data::texts {

inline constexpr char kFileMissing[] = "Table file not found: ";
inline constexpr char kShortHeader[] = "Table file header is shorter than 32 bytes: ";
inline constexpr char kWrongVersion[] = "Table file version is not 3";
inline constexpr char kShortDescriptor[] = "Table file field descriptor is cut short: ";
inline constexpr char kLengthMismatch1[] = "Table file ";
inline constexpr char kLengthMismatch2[] = " is ";
inline constexpr char kLengthMismatch3[] = " bytes long, expected ";
inline constexpr char kLengthMismatch4[] = " bytes";
inline constexpr char kPastEnd[] = "Record number is past the last record";
inline constexpr char kBeforeStart[] = "Record number is before the first record";
inline constexpr char kShortRecord[] = "Fewer bytes read than a record";
inline constexpr char kNoCurrentRecord[] = "Update needs a current record";
inline constexpr char kInsertPosition[] = "Insert needs a current record";
inline constexpr char kUnknownColumn[] = "No column named ";
inline constexpr char kReadBeyond1[] = "Read beyond the end of the buffer at position ";
inline constexpr char kReadBeyond2[] = ", bytes wanted: ";
inline constexpr char kCharacterField[] = "A character field cannot take this kind of value";
inline constexpr char kNumericField[] = "A numeric field cannot take this kind of value";
inline constexpr char kDateField[] = "A date field cannot take this kind of value";
inline constexpr char kLogicalField[] = "A logical field cannot take this kind of value";
inline constexpr char kNumberTooLong[] = "Number is wider than its field";
inline constexpr char kUnsupportedType[] = "Field type cannot be written (only C, D, L and N)";
inline constexpr char kDefinitionFull[] = "No room for another field definition in ";
inline constexpr char kNoDefaultLength[] = "No default length for this field type (only C, D, L and N)";
inline constexpr char kFieldTooLong[] = "Field length and decimal count must lie between 0 and 255";
inline constexpr char kTableTooWide[] = "Header or record length does not fit in two bytes";
inline constexpr char kNegativeCapacity[] = "Field capacity cannot be negative";
inline constexpr char kBadDate[] = "Date field does not hold eight digits of a valid date: ";
inline constexpr char kUnknownEncoding[] = "Unknown text encoding: ";
inline constexpr char kIoFailed[] = "Table file input/output failed: ";

// Lookup service.
inline constexpr char kLookupCopied[] = "Lookup table copied from the bundle to ";
inline constexpr char kLookupFound[] = "Lookup table found at ";

}  // namespace kavrin::data::texts
