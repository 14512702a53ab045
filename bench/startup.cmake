# Cold start of halvex to its first screen beside a run that only loads the bundle's catalogues.
add_executable(halvex-load-only ${CMAKE_SOURCE_DIR}/bench/startup/load_only_main.cpp)
target_compile_options(halvex-load-only PRIVATE ${HALVEX_WARNINGS})
target_link_libraries(halvex-load-only PRIVATE app)
halvex_benchmark(startup ${CMAKE_SOURCE_DIR}/bench/startup.cpp DEPS tools_demo_service platform_base)
add_dependencies(startup_bench halvex halvex-load-only)
target_compile_definitions(startup_bench PRIVATE
  HALVEX_BENCH_HALVEX="$<TARGET_FILE:halvex>"
  HALVEX_BENCH_LOAD_ONLY="$<TARGET_FILE:halvex-load-only>"
  HALVEX_BENCH_BUNDLE="${CMAKE_SOURCE_DIR}/resources")
