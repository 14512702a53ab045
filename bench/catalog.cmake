find_package(pugixml REQUIRED)
# Loading and searching the business catalogue and the nearby-hall list, beside a bare parse of
# the same files and a bare keyword loop.
halvex_benchmark(catalog ${CMAKE_SOURCE_DIR}/bench/catalog.cpp DEPS appdata platform pugixml::static)
