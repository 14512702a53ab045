#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace kavrin::pova::orlen {

// How much of each staged file a record names.
enum class RecordedIdentities {
    // Inode, size and modification time.
    Whole,
    // The inode alone: the second form kept it beside a device number, which is not to be
    // trusted after a reboot.
    InodesOnly,
    // Nothing: the first form. A file gone from the staging folder then counts as installed when
    // something is in its place.
    None,
};

// One form of the record as some client wrote it: what its first entry says, and what each of
// its files carries. Looked up once, when a record is read, and passed on with it.
struct RecordForm {
    int number;
    std::string_view header;
    // The entries of one file.
    std::size_t width;
    // A count of files after the stamp and an end after the files: a cut one is told from a
    // whole one. Without them, a record cut between two files still reads as a shorter one.
    bool counted;
    RecordedIdentities identities;
    // Each file's path on the server, from which it can be fetched again.
    bool serverPaths;
    // What stood in each file's place and its kept copy, and whether an earlier install owes it.
    bool undo;
    // The mark of a record that the start wrote in place of one it could not read, where no whole
    // list of the install's places was left: what it names may not be every place the install
    // touched, so that a run fetches every group of its update list with it. Such a record may
    // name no file at all.
    bool mayNotNameEveryPlace;
};

// Every form, the oldest first; the last two are the ones written now.
std::span<const RecordForm> RecordForms();
// The form written now, and the same with the mark.
const RecordForm& CurrentRecordForm();
const RecordForm& MarkedRecordForm();
// None for an entry that is no form's header.
const RecordForm* RecordFormOf(std::string_view header);
// The last entry of the counted forms.
std::string_view RecordEnd();

}  // namespace kavrin::pova::orlen
