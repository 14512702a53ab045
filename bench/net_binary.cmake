# Encoding and decoding a large message in the binary form, beside the compact text form.
halvex_benchmark(net_binary ${CMAKE_SOURCE_DIR}/bench/net_binary.cpp DEPS foundation_net)
