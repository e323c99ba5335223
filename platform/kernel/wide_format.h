#pragma once

#include <cstdarg>
#include <cstddef>

namespace platform {

// The formatter behind wsprintfW. Writes at most capacity - 1 characters of the formatted
// text and a terminator into out (capacity must be at least 1) and returns the characters
// written, the terminator not counted. Reads exactly the arguments its conversions name;
// a '%' that starts no known conversion is copied with what follows up to its type letter.
// With `floats`, %f takes a double as the C library's does (wsprintfW has no floats).
std::size_t FormatWide(char16_t* out, std::size_t capacity, const char16_t* format,
                       std::va_list args, bool floats = false);

}  // namespace platform
