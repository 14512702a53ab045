# A 256 MiB download from proftpd on loopback, plain and over TLS, with our FTP engine and with
# curl against the same server in the same run.
halvex_benchmark(ftp_download ${CMAKE_SOURCE_DIR}/bench/ftp_download.cpp DEPS transfer_ftp transfer_testpeer platform_base)
target_compile_definitions(ftp_download_bench PRIVATE HALVEX_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
