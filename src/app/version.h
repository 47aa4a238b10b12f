#pragma once
// The one place the version lives: the build reads it from here for the
// package and the software-centre metadata, whose newest release it is.
namespace app {
inline constexpr const char* kVersion = "0.1.0";
inline constexpr const char* kReleaseDate = "2027-01-02";
}
