#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "export/ByteSink.h"
#include "export/ViewerLanguage.h"

// The board page: one self-contained UTF-8 HTML file that shows the game in today's
// browsers, written beside the applet page when the folder HTML/Board exists. Its viewer
// (script and styles, built from board/ in the source tree) is a fixed template in the
// program; a page is that template with its markers filled in:
//
//   {{KELVANE_TITLE}}          the base name as UTF-8 (converted from the system's 8-bit
//                              text), with & < > " ' as character references
//   {{KELVANE_LANG}}           "en" or "ja": the page's language, which its viewer follows
//   {{KELVANE_COLOUR}}         the colour when it is six hex digits, else empty (the page
//                              then keeps its own background)
//   {{KELVANE_RECORD_LENGTH}}  the record's length in bytes, in decimal
//   {{KELVANE_RECORD_HEAD}}    the record's first part (RecordHeadLength bytes) in base64
//   {{KELVANE_RECORD}}         the rest of the record in base64 (empty when the head holds
//                              all of it)
//
// The record's bytes go in exactly, with no escaping and no decoding on the way, so the
// page holds what the record file holds. The template puts the head before its script
// and the rest after it: the script draws the first view from the head while the
// browser is still reading the rest of a large record.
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

// How many of the record's bytes go into the page's first part: all of a record of at
// most kRecordHeadBytes; of a longer one, as many as fit there up to a place where a
// character starts in every encoding a record is read in (see BoardPage.cpp), else
// kRecordHeadBytes.
inline constexpr std::size_t kRecordHeadBytes = 48 * 1024; // 64 KB of base64
std::size_t RecordHeadLength(std::string_view record);
bool IsHexColour(std::string_view colour);
