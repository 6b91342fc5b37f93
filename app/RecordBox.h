#pragma once

// The record box, `Memo1`: a multi-line text box that shows the record as the system's
// 8-bit text and keeps its bytes exactly. Each platform has its own: a box the program
// draws itself on GTK (it holds bytes as they are, and lays out only what it shows), a
// native edit control of the ANSI API on Windows (it holds the ANSI code page's bytes as
// they are). Both offer
//   std::string GetBytes() const;
//   void SetBytes(const std::string& bytes);  // replaces the whole text
//   void SetLook(const wxFont& font, const wxColour& colour);
#ifdef __WXMSW__
#include "RecordBoxEdit.h"
#else
#include "RecordBoxWx.h"
#endif
