# Reading a large table file with our reader and, side by side, with shapelib's C library.
halvex_benchmark(tablefile ${CMAKE_SOURCE_DIR}/bench/tablefile.cpp DEPS foundation_tablefile platform_base shp)
