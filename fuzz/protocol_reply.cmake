halvex_fuzzer(protocol_reply ${CMAKE_SOURCE_DIR}/fuzz/protocol_reply.cpp DEPS protocol)
