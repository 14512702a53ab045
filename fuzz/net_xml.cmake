halvex_fuzzer(net_xml ${CMAKE_SOURCE_DIR}/fuzz/net_xml.cpp DEPS foundation_net)
