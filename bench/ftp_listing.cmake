halvex_benchmark(ftp_listing ${CMAKE_SOURCE_DIR}/bench/ftp_listing.cpp DEPS transfer_ftp)
