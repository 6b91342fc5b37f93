#pragma once

#include <string>

#include "export/SaveBatch.h"
#include "export/ViewerLanguage.h"

// The inputs of one Make Files run, as the window (or the command line) holds them.
struct ExportRequest {
    std::string RecordText; // the game record, bytes as they are
    std::string TitleText;  // the file name the user typed
    std::string ColourText; // page background, six hex digits without '#'
    ViewerLanguage Language = ViewerLanguage::English;
};

enum class MakeFilesResult {
    Skipped,
    Written,
    WrittenWithoutBoardPage, // the name is the index's ("index"): no board page in its place
};

// Writes the record file ./SGF/NAME.sgf and the viewer page HTML/TavlioEng/NAME.htm
// (or TavlioJpn), creating ./SGF when it is missing; the page folders must exist. When
// the folder ./HTML/Board exists, the board page ./HTML/Board/NAME.htm follows (see
// BoardPage.h), and then the site's index ./HTML/Board/index.htm (see index/SiteIndex.h);
// without it nothing else is written.
// A record named "index" gets no board page: its place is the index's (see
// IsIndexPageName). An empty record is skipped without touching anything. Throws FileCreateError or
// StreamWriteError at the step that failed; a record file already written stays.
//
// A run of many records passes one `batch`, which flushes the files and folders of many
// records together rather than one by one (see SaveBatch.h); the files are then in
// place once the batch has committed, and the caller writes the index (WriteSiteIndex)
// after the batch's last record.
MakeFilesResult MakeFiles(const ExportRequest& request, SaveBatch* batch = nullptr);
