halvex_fuzzer(ftp_reply ${CMAKE_SOURCE_DIR}/fuzz/ftp_reply.cpp DEPS transfer_ftp)
