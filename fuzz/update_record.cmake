# The update record's reader, every form, and the undo folder's place list.
halvex_fuzzer(update_record ${CMAKE_SOURCE_DIR}/fuzz/update_record.cpp DEPS transfer_update)
