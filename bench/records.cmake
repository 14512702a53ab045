# Decoding, encoding and describing typed protocol records, and a list cache's parse and write.
halvex_benchmark(records ${CMAKE_SOURCE_DIR}/bench/records.cpp DEPS appdata)
