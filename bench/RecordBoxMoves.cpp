// The record box's long moves on records whose text rarely repeats: Ctrl+End, Ctrl+Home,
// Select All, the view scrolled to the end and a click there, and a screen reader asking
// where the last character lies, each on a box just filled (nothing of the record measured
// but its first screen), on a record on one line against the same record in lines.
#include "bench/RecordBoxMoves.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include <time.h>

#include <atk/atk.h>
#include <wx/event.h>

#include "bench/RecordBoxDriving.h"

namespace {

using namespace bench;

enum class Comments { ShiftJis, RandomBytes };

unsigned Pick(std::mt19937& random, unsigned n)
{
    return static_cast<unsigned>(random() % n);
}

// A comment of Japanese in Shift-JIS (kanji, kana and a few ASCII letters), as a record
// not in UTF-8 has it.
void ShiftJisComment(std::string& record, std::mt19937& random)
{
    const std::size_t length = 8 + Pick(random, 24);
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned kind = Pick(random, 10);
        if (kind < 6) { // a kanji of the first level
            record += static_cast<char>(0x89 + Pick(random, 7));
            unsigned trail = 0x40 + Pick(random, 0xBC);
            record += static_cast<char>(trail == 0x7F ? 0x80 : trail);
        } else if (kind < 9) { // hiragana
            record += static_cast<char>(0x82);
            record += static_cast<char>(0x9F + Pick(random, 0x53));
        } else
            record += static_cast<char>('a' + Pick(random, 26));
    }
}

// A comment of random bytes (no line breaks), with tabs and kanji in UTF-8 among them.
void RandomComment(std::string& record, std::mt19937& random)
{
    const std::size_t length = 8 + Pick(random, 52);
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned kind = Pick(random, 20);
        if (kind < 3)
            record += '\t';
        else if (kind < 6) {
            const unsigned c = 0x4E00 + Pick(random, 0x5000);
            record += static_cast<char>(0xE0 | (c >> 12));
            record += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            record += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            char byte = static_cast<char>(Pick(random, 256));
            record += byte == '\r' || byte == '\n' ? ' ' : byte;
        }
    }
}

// Moves at varied points with a comment after every tenth; `lines` puts a line break after
// every move pair, one line otherwise.
std::string VariedRecord(std::size_t size, Comments comments, bool lines)
{
    std::mt19937 random(38);
    std::string record = "(;GM[1]FF[4]SZ[19]";
    for (std::size_t i = 0; record.size() < size - 1; ++i) {
        record += i % 2 ? ";W[" : ";B[";
        record += static_cast<char>('a' + Pick(random, 19));
        record += static_cast<char>('a' + Pick(random, 19));
        record += ']';
        if (i % 10 == 9) {
            record += "C[";
            (comments == Comments::ShiftJis ? ShiftJisComment : RandomComment)(record, random);
            record += ']';
        }
        if (lines && i % 2 == 1)
            record += "\r\n";
    }
    record.resize(size - 1);
    return record + ")";
}

enum Move { kEnd, kHome, kSelectAll, kScrollEnd, kClick, kReader, kMoves };
const char* const kMoveNames[kMoves] = {"Ctrl+End",      "then Ctrl+Home", "Select All",
                                        "scroll to end", "then a click",   "reader: last char"};

// A box just filled with `record` and drawn, with the keyboard focus.
DrawnRecordBox* Filled(wxWindow* parent, const std::string& record)
{
    DrawnRecordBox* box = NewBox(parent);
    box->SetFocus();
    box->SetBytes(record);
    Drawn(box);
    wxTheApp->Yield();
    return box;
}

// The program's processor time: on a machine shared with other work, what it spent
// itself, beside the time until the X server drew.
double ProcessorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Each move timed until drawn, the long ones each on a box of its own just filled; with
// the processor time each took.
void Time(wxWindow* parent, const std::string& record, double (&seconds)[kMoves], double (&processor)[kMoves])
{
    int move = 0;
    const auto timed = [&](auto&& step) {
        const auto start = Clock::now();
        const double startProcessor = ProcessorSeconds();
        step();
        processor[move++] = ProcessorSeconds() - startProcessor;
        return Seconds(Clock::now() - start);
    };
    DrawnRecordBox* box = Filled(parent, record);
    seconds[kEnd] = timed([&] {
        Stroke(box, GDK_KEY_End, GDK_CONTROL_MASK);
        Drawn(box);
    });
    seconds[kHome] = timed([&] {
        Stroke(box, GDK_KEY_Home, GDK_CONTROL_MASK);
        Drawn(box);
    });
    box->Destroy();

    box = Filled(parent, record);
    seconds[kSelectAll] = timed([&] {
        Stroke(box, GDK_KEY_a, GDK_CONTROL_MASK);
        Drawn(box);
        wxTheApp->Yield(); // the selection offered as the primary selection
    });
    box->Destroy();

    // The scroll bar of the record's length dragged to its end: the horizontal one of a
    // record on one line, the vertical one of a record in lines.
    box = Filled(parent, record);
    const int orientation = box->Text().LineCount() > 1 ? wxVERTICAL : wxHORIZONTAL;
    seconds[kScrollEnd] = timed([&] {
        wxScrollWinEvent event(wxEVT_SCROLLWIN_THUMBRELEASE,
                               box->GetScrollRange(orientation) - box->GetScrollThumb(orientation), orientation);
        event.SetEventObject(box);
        box->ProcessWindowEvent(event);
        Drawn(box);
    });
    seconds[kClick] = timed([&] {
        const wxPoint at(box->GetClientSize().x / 2, box->GetClientSize().y / 2);
        for (const wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
            wxMouseEvent event(type);
            event.SetPosition(at);
            event.SetEventObject(box);
            event.SetLeftDown(type == wxEVT_LEFT_DOWN);
            box->ProcessWindowEvent(event);
        }
        Drawn(box);
    });
    box->Destroy();

    // A screen reader's first questions: how many characters, where the last one lies,
    // and which character is in the middle of the view.
    box = Filled(parent, record);
    seconds[kReader] = timed([&] {
        AtkText* text = ATK_TEXT(gtk_widget_get_accessible(box->m_wxwindow));
        const gint count = atk_text_get_character_count(text);
        gint x = 0, y = 0, width = 0, height = 0;
        atk_text_get_character_extents(text, count - 1, &x, &y, &width, &height, ATK_XY_WINDOW);
        atk_text_get_offset_at_point(text, x - 100, y + height / 2, ATK_XY_WINDOW);
    });
    box->Destroy();
    wxTheApp->Yield();
}

} // namespace

void PrintRecordBoxMoves(wxWindow* parent, const std::vector<int>& sizes, int repetitions)
{
    std::printf("\nLong moves on records that rarely repeat, on a box just filled: one line / in lines\n");
    std::printf("%-22s", "record");
    for (const char* name : kMoveNames)
        std::printf(" %17s", name);
    std::printf("\n");
    const bool seconds = std::getenv("KELVANE_BENCH_SECONDS") != nullptr;
    for (const Comments comments : {Comments::ShiftJis, Comments::RandomBytes})
        for (const int mb : sizes) {
            const std::size_t size = static_cast<std::size_t>(mb) << 20;
            const std::string oneLine = VariedRecord(size, comments, false), split = VariedRecord(size, comments, true);
            std::vector<double> ratios[kMoves], times[kMoves], processorRatios[kMoves], processorTimes[kMoves];
            for (int r = 0; r < repetitions; ++r) {
                double a[kMoves], b[kMoves], pa[kMoves], pb[kMoves];
                Time(parent, oneLine, a, pa);
                Time(parent, split, b, pb);
                for (int m = 0; m < kMoves; ++m) {
                    ratios[m].push_back(a[m] / b[m]);
                    times[m].push_back(a[m]);
                    processorRatios[m].push_back(pa[m] / std::max(pb[m], 1e-6));
                    processorTimes[m].push_back(pa[m]);
                }
            }
            const std::string name =
                std::to_string(mb) + " MB, " + (comments == Comments::ShiftJis ? "Shift-JIS" : "random bytes");
            std::printf("%-22s", name.c_str());
            for (int m = 0; m < kMoves; ++m)
                std::printf(" %17.2f", Median(ratios[m]));
            std::printf("\n%-22s", "  processor time");
            for (int m = 0; m < kMoves; ++m)
                std::printf(" %17.2f", Median(processorRatios[m]));
            std::printf("\n");
            if (seconds) {
                std::fprintf(stderr, "%-22s", (name + ", s").c_str());
                for (int m = 0; m < kMoves; ++m)
                    std::fprintf(stderr, " %17.4f", Median(times[m]));
                std::fprintf(stderr, "\n%-22s", "  processor, s");
                for (int m = 0; m < kMoves; ++m)
                    std::fprintf(stderr, " %17.4f", Median(processorTimes[m]));
                std::fprintf(stderr, "\n");
            }
            std::fflush(stdout);
        }
}
