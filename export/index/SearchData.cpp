/*
 * Writes the position search's data as one script call that hands the page each record's part in
 * the order given, and joins or splits a record's index and search parts as the cache keeps them,
 * one line each.
 */
#include "export/index/SearchData.h"

#include "export/OutputPaths.h"

std::string SearchDataPath()
{
    return BoardFolderPath() + kPathSeparator + "index-search.js";
}

void WriteSearchData(ByteSink& out, std::size_t records, const std::function<std::string_view(std::size_t)>& part)
{
    out.Write("kelvaneIndexSearch({\"records\":" + std::to_string(records) + ",\"games\":[");
    for (std::size_t i = 0; i < records; ++i) {
        // The separator goes before each part rather than after it, so the list ends without a
        // trailing comma; with zero records the output is just the opening and the closing "]});".
        out.Write(i == 0 ? "\n" : ",\n");
        out.Write(part(i));
    }
    out.Write("\n]});\n");
}

std::string JoinedParts(const RecordParts& parts)
{
    return parts.index + '\n' + parts.search;
}

std::pair<std::string_view, std::string_view> CachedParts(std::string_view joined)
{
    const std::size_t cut = joined.find('\n');
    // Without a line break the whole text is taken as the index part, and the search part becomes
    // an empty list.
    if (cut == std::string_view::npos)
        return {joined, "[]"};
    return {joined.substr(0, cut), joined.substr(cut + 1)};
}
