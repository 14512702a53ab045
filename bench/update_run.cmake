# One business-data update run of 20 files (64 MiB) from pyftpdlib on loopback, beside curl
# fetching the same files from the same server in the same run; the same with XML data files, curl
# followed by the data files' read of each.
halvex_benchmark(update_run ${CMAKE_SOURCE_DIR}/bench/update_run.cpp
  DEPS transfer_update appdata foundation_net transfer_testpeer platform_testing)
target_compile_definitions(update_run_bench PRIVATE HALVEX_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
