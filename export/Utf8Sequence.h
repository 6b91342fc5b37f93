#pragma once

#include <cstddef>
#include <string_view>

// The length of the valid UTF-8 sequence at the start of `text` (1 for ASCII), or 0 when
// it does not start with one (a stray continuation byte, a cut-off or overlong sequence,
// a surrogate, beyond U+10FFFF). `text` must not be empty.
std::size_t ValidUtf8SequenceLength(std::string_view text);
