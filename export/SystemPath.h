#pragma once

#include <string>
#include <string_view>

// Splitting paths given in the system's 8-bit text. On Windows both "\" and "/"
// separate, and a byte 0x5C that is the second byte of a double-byte character (as in
// the Shift-JIS of 表, ソ, 能 or 予) is part of that character, not a separator.

// The part after the last separator: "games/kisei.sgf" gives "kisei.sgf".
std::string_view FileNamePart(std::string_view path);

// The part before the last separator, "." when there is none: the folder a file of
// `path` is in.
std::string FolderPart(std::string_view path);
