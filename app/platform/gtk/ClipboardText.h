#pragma once

// What the window's read of the clipboard (Clipboard.cpp) and the read made at start
// (ClipboardEarly.cpp) share: which formats are text, and how they are taken.
#include <string>
#include <vector>

namespace Clipboard {

// The text formats, in the order they are asked for. STRING is ISO-8859-1 by definition.
inline constexpr const char* kTextTargets[] = {"UTF8_STRING", "text/plain;charset=utf-8", "STRING"};

// Whether the owner's list of formats holds `target`. Target names are atoms and MIME
// types, which compare without regard to case.
bool Offers(const std::vector<std::string>& offered, const char* target);

// ISO-8859-1 bytes (what an X owner gives as STRING) as UTF-8, the locale's text here.
std::string Latin1ToUtf8(const std::string& latin1);

} // namespace Clipboard
