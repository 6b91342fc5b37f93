#pragma once

#include <string>
#include <string_view>

// The program's own words (UTF-8 in the source) as the system's 8-bit text, the text
// that paths and records are in: UTF-8 itself on POSIX systems, the ANSI code page on
// Windows (Shift-JIS on Japanese systems). Characters the code page lacks become its
// nearest or default character, as in any ANSI program.
std::string SystemText(std::string_view utf8);

// The other way: the system's 8-bit text as UTF-8, for a file that is UTF-8 whatever the
// system (the board page). On POSIX systems a byte that is not part of valid UTF-8
// becomes U+FFFD; on Windows the ANSI code page is converted.
std::string Utf8FromSystemText(std::string_view text);
