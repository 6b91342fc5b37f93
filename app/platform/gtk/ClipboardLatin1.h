#pragma once

#include <string>

namespace Clipboard {

// ISO-8859-1 bytes (what an X owner gives as STRING) as UTF-8, the locale's text here.
std::string Latin1ToUtf8(const std::string& latin1);

} // namespace Clipboard
