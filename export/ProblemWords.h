#pragma once

#include <string_view>

// The words of a problem's comments, read from raw bytes in ASCII and UTF-8 as the board
// page reads them (board/src/problem/verdicts.js).

// 'r' (right), 'w' (wrong) or 0 for a comment's text: the earliest word of either kind
// decides, a negation ("not correct", 不正解) before the word it negates.
char CommentVerdict(std::string_view comment);

// Whether a comment holds the upper-case word RIGHT that marks a right line's end.
bool HasRightToken(std::string_view comment);

// Whether a root comment or title says whose turn it is: "Black to play", 黒先, 흑선, 黑先...
bool SaysToPlay(std::string_view text);
