#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "export/ByteSink.h"
#include "export/index/IndexEntry.h"

// The position search's data, ./HTML/Board/index-search.js, written with the index: each
// record's part (IndexEntry.h), in the index's order, as a script that hands them to the
// page,
//   kelvaneIndexSearch({"records":N,"games":[
//   PART,
//   ...]});
// The page loads it only when its reader first searches, with a script element, which a
// page opened from a file may do where it may not fetch. Nothing in it comes from a
// record but the points of its moves, so it holds no text that could run.
std::string SearchDataPath(); // ./HTML/Board/index-search.js

void WriteSearchData(ByteSink& out, std::size_t records, const std::function<std::string_view(std::size_t)>& part);

// A record's two parts as the cache keeps them, one after the other on a line each (neither
// holds a line break), and back.
std::string JoinedParts(const RecordParts& parts);
std::pair<std::string_view, std::string_view> CachedParts(std::string_view joined);
