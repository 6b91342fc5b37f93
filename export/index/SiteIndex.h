#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "export/ByteSink.h"
#include "export/ViewerLanguage.h"

// The site's front page, ./HTML/Board/index.htm: one row for each game of each record in
// ./SGF (every *.sgf, also those put there by hand), linking to the game's board page or,
// without one, to the record, with the game's information and a small picture of its
// last position. A site whose HTML/Board holds a file named "index-first-position" gets
// the first position instead (for problems, whose last position is the answer).
//
// The page is a template in the program (built from board/ like the board page's) with
// three markers: {{KELVANE_LANG}} ("en" or "ja"), and the records as JSON (see
// IndexEntry.h) in two script elements of type application/json:
// {{KELVANE_INDEX_HEAD}} {"first":0 or 1,"records":[the first hundred]} before the page's
// script, and {{KELVANE_INDEX}} {"records":[the rest]} after it, so that the first rows
// show while the browser is still reading the rest.
//
// What was read of each record is kept in ./HTML/Board/.index-cache (see IndexCache.h),
// so that a rebuild reads only new and changed records.

std::string_view IndexPageTemplate();

struct SiteIndexResult {
    bool written = false;   // false: the site has no HTML/Board
    std::size_t records = 0; // record files listed
    std::size_t read = 0;    // of these, read now rather than taken from the cache
    std::vector<std::string> unreadable; // the names of record files that could not be read
};

// Writes the index when ./HTML/Board exists, through a safe replacement. A record that
// cannot be read gets a row that says so. Throws FileCreateError or StreamWriteError
// when the index itself cannot be written.
SiteIndexResult WriteSiteIndex(ViewerLanguage language);

// The page from its template, the language and the JSON of the rows (for tests).
void WriteIndexPage(ByteSink& out, std::string_view pageTemplate, ViewerLanguage language,
                    const std::vector<std::string>& entries, bool firstPosition);

// The paths it uses, relative to the current directory.
std::string IndexFilePath();          // ./HTML/Board/index.htm
std::string IndexCachePath();         // ./HTML/Board/.index-cache
std::string FirstPositionMarkerPath(); // ./HTML/Board/index-first-position
