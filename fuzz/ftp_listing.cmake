halvex_fuzzer(ftp_listing ${CMAKE_SOURCE_DIR}/fuzz/ftp_listing.cpp DEPS transfer_ftp)
