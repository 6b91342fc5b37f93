#pragma once

#include <string>
#include <string_view>

#include "export/ByteSink.h"
#include "export/ViewerLanguage.h"

// The board page: one self-contained UTF-8 HTML file that shows the game in today's
// browsers, written beside the applet page when the folder HTML/Board exists. Its viewer
// (script and styles, built from board/ in the source tree) is a fixed template in the
// program; a page is that template with four markers filled in:
//
//   {{KELVANE_TITLE}}   the base name as UTF-8 (converted from the system's 8-bit text),
//                       with & < > " ' as character references
//   {{KELVANE_LANG}}    "en" or "ja": the page's language, which its viewer follows
//   {{KELVANE_COLOUR}}  the colour when it is six hex digits, else empty (the page then
//                       keeps its own background)
//   {{KELVANE_RECORD}}  the record's exact bytes in base64: no escaping and no decoding
//                       on the way, so the page holds what the record file holds
//
// Everything else in the template is written as it stands.

// The template built into the program.
std::string_view BoardPageTemplate();

// Writes the page made from `pageTemplate` to `out` in pieces; the record's base64 is
// never held whole.
void WriteBoardPage(ByteSink& out, std::string_view pageTemplate, std::string_view baseName, std::string_view colour,
                    std::string_view record, ViewerLanguage language);

// The same page, whole (for tests and small records).
std::string ComposeBoardPage(std::string_view pageTemplate, std::string_view baseName, std::string_view colour,
                             std::string_view record, ViewerLanguage language);

// The pieces, exposed for their tests.
std::string Base64(std::string_view bytes);
bool IsHexColour(std::string_view colour);
