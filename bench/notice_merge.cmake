# The notice merge of a large notice list beside a tenth of it.
halvex_benchmark(notice_merge ${CMAKE_SOURCE_DIR}/bench/notice_merge.cpp DEPS screens_widgets appdata)
