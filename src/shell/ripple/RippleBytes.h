#pragma once
// The built ripple library's file, embedded in the program by the build.

#include <cstddef>

extern const unsigned char RippleLibraryBytes[];
extern const std::size_t RippleLibraryByteCount;
