#pragma once

#include <vector>

class wxWindow;

// Prints, for records of `sizes` MB that rarely repeat (Shift-JIS comments; random bytes
// with tabs and kanji), the medians of long moves on one line against the same record in
// lines (see RecordBoxMoves.cpp).
void PrintRecordBoxMoves(wxWindow* parent, const std::vector<int>& sizes, int repetitions);
