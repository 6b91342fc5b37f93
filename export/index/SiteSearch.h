#pragma once

#include <string>
#include <vector>

#include "export/index/PositionPattern.h"

// The position search over a site's records (./SGF/*.sgf, in the index's order), read
// now, each game's main line played as the index plays it: what `kelvane-export --find`
// prints, and what the index page finds in the data written with the index.
struct SiteHit {
    std::string file; // the record's file name, as UTF-8
    int game = 1;     // which game of the record, from 1
    PatternHit hit;
};

struct SiteSearchResult {
    std::vector<SiteHit> hits;
    std::vector<std::string> unreadable; // record files that could not be read
};

SiteSearchResult FindInSite(const PositionPattern& pattern);
