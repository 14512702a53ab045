# The nearest halls as the hall map shows them (the list, the pins and the region) beside the
# data layer's nearby list alone.
halvex_benchmark(hall_map ${CMAKE_SOURCE_DIR}/bench/hall_map.cpp DEPS screens_halls screens_widgets appdata platform)
target_compile_definitions(hall_map_bench PRIVATE HALVEX_BENCH_NIBS="${CMAKE_SOURCE_DIR}/resources/nibs")
