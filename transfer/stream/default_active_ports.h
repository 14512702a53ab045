#pragma once

namespace kavrin::net::stream {

// The local ports an FTP client listens on for active-mode data unless it is told others; the
// tests' own listeners keep off them.
inline constexpr int kDefaultActivePortMin = 50000;
inline constexpr int kDefaultActivePortMax = 50080;

}  // namespace kavrin::net::stream
