#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <csignal>
#include <sys/resource.h>

#include "app/platform/Clipboard.h"
#include "tests/app/WindowTestSupport.h"

namespace {

// The read in the window's loop, and the read started on a thread of its own before the
// window is built: the same answers.
struct Reader {
    const char* name;
    std::optional<std::string> (*read)();
};
const Reader kReaders[] = {
    {"ReadText", [] { return Clipboard::ReadText(); }},
    {"read early",
     [] {
         Clipboard::StartReadingEarly();
         return Clipboard::TextReadEarly();
     }},
};

TEST(Clipboard, TakesEachTextFormatAsBytes)
{
    struct Case {
        const char* target;
        std::string offered;
        std::string read;
    };
    // Over the X server's largest request, the owner hands it over in pieces (INCR).
    std::string large = "(;C[";
    large.append(3'000'000, 'x');
    large += "\xe7\xa2\x81])";
    const Case cases[] = {
        {"UTF8_STRING", "(;C[\xe6\x97\xa5\r\n])", "(;C[\xe6\x97\xa5\r\n])"},
        {"text/plain;charset=utf-8", "(;C[caf\xc3\xa9]\n)", "(;C[caf\xc3\xa9]\n)"},
        {"STRING", "(;C[caf\xe9]\r)", "(;C[caf\xc3\xa9]\r)"}, // ISO-8859-1 becomes UTF-8
        {"UTF8_STRING", large, large},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        SetClipboard(c.offered, "clipboard", c.target);
        for (const Reader& reader : kReaders) {
            SCOPED_TRACE(reader.name);
            const std::optional<std::string> read = reader.read();
            ASSERT_TRUE(read.has_value());
            EXPECT_EQ(read->size(), c.read.size());
            EXPECT_TRUE(*read == c.read) << "the bytes differ";
        }
    }
}

TEST(Clipboard, NoTextIsNothing)
{
    // Nobody owns the clipboard: the answer comes at once, never at the owner's time.
    int deadlineHits = 0;
    for (int read = 0; read < 20; ++read) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(Clipboard::ReadText(), std::nullopt) << "no owner";
        deadlineHits += std::chrono::steady_clock::now() - start >= Clipboard::kOwnerTimeout;
    }
    EXPECT_EQ(deadlineHits, 0) << "reads that waited for the owner's time, out of 20";
    SetClipboard("GIF89a", "clipboard", "image/gif");
    for (const Reader& reader : kReaders)
        EXPECT_EQ(reader.read(), std::nullopt) << "a picture only, " << reader.name;
}

// An owner that never answers must not freeze the window: the read gives up after its
// timeout, sleeping meanwhile, and a second read does the same.
TEST(Clipboard, OwnerThatNeverAnswersIsAnEmptyClipboard)
{
    FILE* owner = ::popen(X11_HELPER " hang-clipboard", "r");
    ASSERT_NE(owner, nullptr);
    char line[16] = {};
    ASSERT_NE(std::fgets(line, sizeof line, owner), nullptr);

    for (int attempt = 0; attempt < 3; ++attempt) {
        const Reader& reader = kReaders[attempt % 2];
        SCOPED_TRACE(reader.name);
        rusage before{}, after{};
        ::getrusage(RUSAGE_SELF, &before);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(reader.read(), std::nullopt);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ::getrusage(RUSAGE_SELF, &after);
        const double cpu = static_cast<double>(after.ru_utime.tv_sec - before.ru_utime.tv_sec) +
                           static_cast<double>(after.ru_utime.tv_usec - before.ru_utime.tv_usec) / 1e6;
        RecordProperty("wait_ms_" + std::to_string(attempt), static_cast<int>(seconds * 1000));
        RecordProperty("cpu_ms_" + std::to_string(attempt), static_cast<int>(cpu * 1000));
        // Hang detectors, far from the 2 s timeout: a freeze takes 30 s or more, at full CPU.
        EXPECT_LT(seconds, 10.0);
        EXPECT_LT(cpu, seconds / 2);
    }
    ::kill(std::stoi(line), SIGTERM);
    ::pclose(owner);
}

} // namespace
