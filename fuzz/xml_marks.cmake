find_package(pugixml REQUIRED)
# The reader's one pass over a text held to its walk of the markup.
halvex_fuzzer(xml_marks ${CMAKE_SOURCE_DIR}/fuzz/xml_marks.cpp DEPS foundation_net pugixml::static)
