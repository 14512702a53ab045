# The search tab's data path, from the typed text to the rows on the screen, beside the data
# layer's bare catalogue search in the same run.
halvex_benchmark(business_search_tab ${CMAKE_SOURCE_DIR}/bench/business_search_tab.cpp DEPS app appdata platform)
target_compile_definitions(business_search_tab_bench PRIVATE HALVEX_BENCH_NIBS="${CMAKE_SOURCE_DIR}/resources/nibs")
