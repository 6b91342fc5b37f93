#include "export/MakeFiles.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "export/BaseName.h"
#include "export/BoardPage.h"
#include "export/OutputPaths.h"
#include "export/SafeReplace.h"
#include "export/ViewerPage.h"
#include "export/index/SiteIndex.h"

namespace {

// Only the record folder is made on demand. Its outcome is not checked here: when the
// folder cannot be made, writing the record file fails and names that file.
void EnsureRecordFolder()
{
    const std::filesystem::path folder(RecordFolderPath());
    std::error_code ignored;
    if (!std::filesystem::is_directory(folder, ignored))
        std::filesystem::create_directory(folder, ignored);
}

// The board page is the user's choice, made once for a site by making its folder.
bool WantsBoardPage()
{
    std::error_code ignored;
    return std::filesystem::is_directory(std::filesystem::path(BoardFolderPath()), ignored);
}

} // namespace

MakeFilesResult MakeFiles(const ExportRequest& request, SaveBatch* batch)
{
    if (request.RecordText.empty())
        return MakeFilesResult::Skipped;

    EnsureRecordFolder();
    // A single run's index: the site is looked at while this record's files are written.
    std::optional<SiteIndexAhead> index;
    if (!batch && WantsBoardPage())
        index.emplace();
    const std::string baseName = DeriveBaseName(request.TitleText);
    SafeReplaceFile(RecordFilePath(baseName), request.RecordText, batch);
    // The page goes to its file in pieces: it is never held whole beside the record.
    SafeReplaceFile(
        PageFilePath(baseName, request.Language),
        [&](ByteSink& out) {
            WriteViewerPage(out, baseName, request.ColourText, request.RecordText, request.Language);
        },
        batch);
    MakeFilesResult result = MakeFilesResult::Written;
    if (WantsBoardPage()) {
        if (IsIndexPageName(baseName))
            result = MakeFilesResult::WrittenWithoutBoardPage;
        else
            SafeReplaceFile(
                BoardPageFilePath(baseName),
                [&](ByteSink& out) {
                    WriteBoardPage(out, BoardPageTemplate(), baseName, request.ColourText, request.RecordText,
                                   request.Language);
                },
                batch);
        // The site's index follows each single run; a batch's caller writes it once at its end.
        if (index)
            index->Write(request.Language, baseName, result == MakeFilesResult::Written);
        else if (!batch) // the folder was made while this record's files were written
            WriteSiteIndex(request.Language);
    }
    return result;
}
