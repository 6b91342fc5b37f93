/*
 * Turns kelvane-export's arguments into Options, then takes one of three paths: help or version
 * text, a --find search of the site's records, or the export of each record followed by the site
 * index. Each record is read whole, paired with its title, colour and language in an
 * ExportRequest, and handed to MakeFiles. With more than one record a shared SaveBatch holds the
 * writes until Commit, and its failures are reported after each record and again after the commit.
 * The exit status is the highest seen: 1 when a write failed, 2 for bad arguments or input that
 * could not be read.
 */
#include "cli/ExportCommand.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <ostream>
#include <string_view>

#include "cli/FileArguments.h"
#include "export/FileErrors.h"
#include "export/MakeFiles.h"
#include "export/ProblemRecord.h"
#include "cli/RecordInput.h"
#include "export/SystemPath.h"
#include "export/index/SiteIndex.h"
#include "export/index/SiteSearch.h"

namespace {

// Prefixes every error line and the version line.
constexpr std::string_view kProgram = "kelvane-export";
constexpr std::string_view kUsage =
    "usage: kelvane-export [--name TEXT] [--colour TEXT] [--language english|japanese] [FILE...]\n"
    "       kelvane-export --index [--language english|japanese]\n"
    "       kelvane-export --find PATTERN";

// Printed after kUsage for --help; the raw string starts with a newline, so a blank line separates
// the two.
constexpr std::string_view kHelp = R"(
Writes each game record as ./SGF/NAME.sgf, byte for byte, and a viewer page
./HTML/TavlioEng/NAME.htm (or ./HTML/TavlioJpn/NAME.htm for the Japanese viewer)
in the current directory. The page folders must exist; ./SGF is made when missing.
When the folder ./HTML/Board exists, each record also gets a board page,
./HTML/Board/NAME.htm: one file that today's browsers show without anything else
(make the folder once to turn this on, remove it to turn it off).
Then, once the records are written, ./HTML/Board/index.htm lists every game of
every record in ./SGF (also those put there by hand), in the language chosen, each
linked to its board page, or to its record when it has none, with a small picture
of its last position (of its first, when ./HTML/Board holds a file named
index-first-position). What was read of each record is kept in
./HTML/Board/.index-cache, which may be deleted at any time, and the games'
moves, which the index searches for positions, in ./HTML/Board/index-search.js.

  FILE                  a record to export; none, or "-", reads standard input
  --name TEXT           the file name; NAME is the text before its first full stop,
                        NoTitle when empty (default: the FILE's own name, or empty
                        for standard input); only with a single record
  --colour TEXT         the page's background colour, six hex digits (default f8e0e0)
  --language LANG       english or japanese: the viewer variant (default english)
  --index               write ./HTML/Board/index.htm alone, without a record
  --find PATTERN        print each game of ./SGF where the position PATTERN stands
                        after some move (in any of its turnings), one line each:
                        FILE, the game in the record (from 1) and the move, between
                        tabs; PATTERN is SIZE:COLUMN,ROW:ROWS[:swap], e.g.
                        19:0,0:..../..x./.o../.... (x black, o white, . empty, - any;
                        the rectangle's top left point from 0,0; :swap the colours
                        either way round); writes nothing
  --help, --version     print this help or the version and exit

Exit status: 0 all written (an empty record is skipped, with a note), 1 a file
could not be written, 2 bad arguments or a record that could not be read.
)";

// An unset name means each title comes from its file; a set find selects the search and excludes
// everything else.
struct Options {
    std::optional<std::string> name;
    std::string colour = "f8e0e0";
    ViewerLanguage language = ViewerLanguage::English;
    std::vector<std::string> files;
    bool help = false;
    bool version = false;
    bool indexOnly = false;
    std::optional<std::string> find;
};

// Thrown only by ParseOptions and caught in RunExportCommand, which prints the message and kUsage
// and returns 2.
struct UsageError {
    std::string message;
};

Options ParseOptions(const std::vector<std::string>& args)
{
    Options options;
    bool onlyFiles = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // "-", an empty argument, anything not starting with '-', and everything after "--" count
        // as files, so "-" survives as the standard input marker.
        if (onlyFiles || arg == "-" || arg.empty() || arg[0] != '-') {
            options.files.push_back(arg);
            continue;
        }
        if (arg == "--") {
            onlyFiles = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            continue;
        }
        if (arg == "--version") {
            options.version = true;
            continue;
        }
        if (arg == "--index") {
            options.indexOnly = true;
            continue;
        }

        // --option VALUE or --option=VALUE
        std::string key = arg;
        std::optional<std::string> value;
        // "--name=a.b" gives key "--name" and value "a.b"; "--colour=" gives an empty value and
        // does not take the next argument.
        if (auto eq = arg.find('='); eq != std::string::npos) {
            key = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        }
        // "--color" passes this check and falls through to the last branch below, setting the
        // colour.
        if (key != "--name" && key != "--colour" && key != "--color" && key != "--language" && key != "--find")
            throw UsageError{"unknown option " + arg};
        if (!value) {
            if (i + 1 == args.size())
                throw UsageError{key + " needs a value"};
            // The next argument is taken even when it starts with '-': "--name --index" names the
            // record "--index".
            value = args[++i];
        }
        // A repeated option keeps its last value.
        if (key == "--name")
            options.name = *value;
        else if (key == "--find")
            options.find = *value;
        else if (key == "--language") {
            if (*value == "english")
                options.language = ViewerLanguage::English;
            else if (*value == "japanese")
                options.language = ViewerLanguage::Japanese;
            else
                throw UsageError{"--language takes english or japanese, not " + *value};
        } else
            options.colour = *value;
    }
    // Patterns are expanded before the checks, so "--name X *.sgf" is rejected when the pattern
    // matches two files.
    options.files = ExpandFileArguments(options.files);
    if (options.name && options.files.size() > 1)
        throw UsageError{"--name goes with a single record, not " + std::to_string(options.files.size())};
    if (options.indexOnly && (!options.files.empty() || options.name))
        throw UsageError{"--index goes without a record"};
    if (options.find && (!options.files.empty() || options.name || options.indexOnly))
        throw UsageError{"--find goes alone"};
    // With no file and neither --index nor --find, the record is read from standard input.
    if (options.files.empty() && !options.indexOnly && !options.find)
        options.files.push_back("-");
    return options;
}

RecordInput ReadRecord(const std::string& file)
{
    return file == "-" ? ReadStandardInput() : ReadRecordFile(file);
}

// The title the window's user would have typed for this record.
std::string TitleFor(const std::string& file, const Options& options)
{
    // Applies to every file, but the checks above allow only one with --name.
    if (options.name)
        return *options.name;
    if (file == "-")
        return "";
    return std::string(FileNamePart(file));
}

// --find: the games of the current directory's site where the position stands.
int RunFind(const std::string& text, std::ostream& out, std::ostream& err)
{
    std::string error;
    // On failure the pattern is empty and `error` holds the reason.
    const std::optional<PositionPattern> pattern = ParsePositionPattern(text, error);
    if (!pattern) {
        err << kProgram << ": --find " << text << ": " << error << '\n';
        return 2;
    }
    const SiteSearchResult found = FindInSite(*pattern);
    for (const SiteHit& hit : found.hits)
        out << hit.file << '\t' << hit.game << '\t' << hit.hit.move << '\n';
    for (const std::string& name : found.unreadable)
        err << kProgram << ": cannot read " << name << '\n';
    // Any unreadable record makes the status 2, even when hits were printed.
    return found.unreadable.empty() ? 0 : 2;
}

} // namespace

// Parsing comes first, so bad arguments are reported even alongside --help; help then wins over
// version, and both win over --find.
int RunExportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    Options options;
    try {
        options = ParseOptions(args);
    } catch (const UsageError& e) {
        err << kProgram << ": " << e.message << '\n' << kUsage << '\n';
        return 2;
    }
    if (options.help) {
        out << kUsage << '\n' << kHelp;
        return 0;
    }
    if (options.version) {
        out << kProgram << ' ' << KELVANE_VERSION << '\n';
        return 0;
    }

    if (options.find)
        return RunFind(*options.find, out, err);

    int status = 0;
    // Many records wait for the disk together; a single one is saved as the window saves.
    SaveBatch batch;
    // A null batch makes MakeFiles save the single record at once; the batch then stays unused.
    SaveBatch* const shared = options.files.size() > 1 ? &batch : nullptr;
    // Moves the batch's failed paths into error lines; status only rises, so an earlier 2 is kept.
    const auto reportCommitFailures = [&] {
        for (const std::string& path : batch.TakeFailures()) {
            err << kProgram << ": " << FileCreateError(path).message() << '\n';
            status = std::max(status, 1);
        }
    };
    for (const std::string& file : options.files) {
        const std::string shownName = file == "-" ? "standard input" : file;
        // After expansion, a name still holding * or ? matched no file.
        if (IsUnmatchedPattern(file)) {
            err << kProgram << ": no file matches " << file << '\n';
            status = 2;
            continue;
        }
        RecordInput record = ReadRecord(file);
        // A read failure leaves the record unwritten, sets status 2, and goes on to the next file.
        if (!record.ok) {
            err << kProgram << ": cannot read " << shownName << ": " << record.reason << '\n';
            status = 2;
            continue;
        }
        try {
            // The bytes are moved into the request; `record` is not used after this line.
            ExportRequest request{std::move(record.bytes), TitleFor(file, options), options.colour, options.language};
            const MakeFilesResult made = MakeFiles(request, shared);
            // Skipped writes nothing; WrittenWithoutBoardPage means the record's name would clash
            // with the site index page.
            if (made == MakeFilesResult::Skipped)
                err << kProgram << ": " << shownName << " is empty, nothing written\n";
            else if (made == MakeFilesResult::WrittenWithoutBoardPage)
                err << kProgram << ": " << shownName
                    << ": no board page, as HTML/Board/index.htm is the site's index; its row links to the record\n";
            // A problem: the marks of its answers that were found, or a warning (the files
            // are written all the same).
            if (made != MakeFilesResult::Skipped)
                if (const std::string note = ProblemNote(ReadProblem(request.RecordText)); !note.empty())
                    err << kProgram << ": " << shownName << ": " << note << '\n';
        } catch (const FileError& e) {
            // max keeps a 2 from an earlier unreadable record.
            err << kProgram << ": " << e.message() << '\n';
            status = std::max(status, 1);
        } catch (const std::exception& e) {
            // Anything else (no memory for the page, a file system error): this record
            // is not written, the next ones are still tried.
            err << kProgram << ": " << shownName << ": " << e.what() << '\n';
            status = std::max(status, 1);
        }
        // Done after each record so a batched failure appears near that record's own messages.
        reportCommitFailures();
    }
    // Flushes the writes still held for the last records; their failures are reported just after.
    batch.Commit();
    reportCommitFailures();
    // A single record's Make Files writes the index itself; a batch's comes once, now.
    if (shared || options.indexOnly) {
        try {
            // The result's written flag is false when there is no ./HTML/Board folder; only
            // --index reports that.
            const SiteIndexResult index = WriteSiteIndex(options.language);
            if (options.indexOnly && !index.written)
                err << kProgram << ": there is no folder ./HTML/Board, so no index was written\n";
        } catch (const FileError& e) {
            err << kProgram << ": " << e.message() << '\n';
            status = std::max(status, 1);
        } catch (const std::exception& e) {
            err << kProgram << ": the index: " << e.what() << '\n';
            status = std::max(status, 1);
        }
    }
    return status;
}
