#pragma once

#include <string>
#include <string_view>

// The program's own words (UTF-8 in the source) as the system's 8-bit text, the text
// that paths and records are in: UTF-8 itself on POSIX systems, the ANSI code page on
// Windows (Shift-JIS on Japanese systems). Characters the code page lacks become its
// nearest or default character, as in any ANSI program.
std::string SystemText(std::string_view utf8);
