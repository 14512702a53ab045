halvex_benchmark(phonetic ${CMAKE_SOURCE_DIR}/bench/phonetic.cpp DEPS phonetic)
