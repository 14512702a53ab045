#include "transfer/update/record_form.h"

namespace kavrin::pova::orlen {

namespace {

// Each file's entries: its path; the second form's device and inode; in the third and after, its
// server path and its identity; in the current form, what stood in its place, that file's kept
// copy, and whether it is owed. The sixth is the fifth with the mark.
constexpr RecordForm kForms[] = {
    {1, "halvex update record 1", 1, false, RecordedIdentities::None, false, false, false},
    {2, "halvex update record 2", 2, false, RecordedIdentities::InodesOnly, false, false, false},
    {3, "halvex update record 3", 3, false, RecordedIdentities::Whole, true, false, false},
    {4, "halvex update record 4", 3, true, RecordedIdentities::Whole, true, false, false},
    {5, "halvex update record 5", 6, true, RecordedIdentities::Whole, true, true, false},
    {6, "halvex update record 6", 6, true, RecordedIdentities::Whole, true, true, true},
};

}  // namespace

std::span<const RecordForm> RecordForms() {
    return kForms;
}

const RecordForm& CurrentRecordForm() {
    return kForms[std::size(kForms) - 2];
}

const RecordForm& MarkedRecordForm() {
    return kForms[std::size(kForms) - 1];
}

const RecordForm* RecordFormOf(std::string_view header) {
    for (const RecordForm& form : kForms) {
        if (form.header == header) return &form;
    }
    return nullptr;
}

std::string_view RecordEnd() {
    return "halvex update record end";
}

}  // namespace kavrin::pova::orlen
