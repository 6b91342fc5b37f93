#pragma once

#include <functional>
#include <memory>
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
    bool written = false;                // false: the site has no HTML/Board
    std::size_t records = 0;             // record files listed
    std::size_t read = 0;                // of these, read now rather than taken from the cache
    std::vector<std::string> unreadable; // the names of record files that could not be read
};

// Writes the index when ./HTML/Board exists, through a safe replacement. A record that
// cannot be read gets a row that says so. Throws FileCreateError or StreamWriteError
// when the index itself cannot be written.
SiteIndexResult WriteSiteIndex(ViewerLanguage language);

// The same for a run that writes one record: the site is looked at (its records listed
// and stamped, its board pages, the cache) on a thread of its own while the record's
// files are written and wait for the disk, and the index is written once they are, with
// that record as the run left it. Made before the record's files are written; waits for
// its thread when it goes.
class SiteIndexAhead {
public:
    SiteIndexAhead();
    ~SiteIndexAhead();
    SiteIndexAhead(const SiteIndexAhead&) = delete;
    SiteIndexAhead& operator=(const SiteIndexAhead&) = delete;

    // `writtenBaseName` is the record's base name as the system's text (SGF/NAME.sgf),
    // `wroteBoardPage` whether its board page was written.
    SiteIndexResult Write(ViewerLanguage language, std::string_view writtenBaseName, bool wroteBoardPage);

private:
    struct Look;
    std::unique_ptr<Look> look_;
};

// The page from its template, the language and its entries, `writeEntry` writing the JSON
// of the entry it is given the number of.
void WriteIndexPage(ByteSink& out, std::string_view pageTemplate, ViewerLanguage language, std::size_t entries,
                    const std::function<void(ByteSink&, std::size_t)>& writeEntry, bool firstPosition);

// Whether a record of this name (without ".sgf") would have its board page where the
// index is: "index" in any case (Windows folds the case of names; the rule is the same
// everywhere, so that a site gives the same pages on both). Such a record gets no board
// page, and its row links to the record.
bool IsIndexPageName(std::string_view name);

// The paths it uses, relative to the current directory.
std::string IndexFilePath();           // ./HTML/Board/index.htm
std::string IndexCachePath();          // ./HTML/Board/.index-cache
std::string FirstPositionMarkerPath(); // ./HTML/Board/index-first-position
