// The record box with long records: a record on one line (as many servers send it)
// against the same record split into lines, in the same run. Prints, for each size,
// the medians of: showing the record (fill and first paint), a keystroke at the end,
// a keystroke in the middle (the mean over a burst of typed keys), and a step of an input
// method's composition in the middle (GTK's hex entry: a digit typed, then taken back,
// each step the mean over a burst), each as one-line time / split time; and a keystroke in
// the middle of a record of varied text on one line with tabs, as time with tabs / time
// without. Each step counts until the X server has drawn it. Then the resident memory of
// the program after Select All on a record of 100 MB on one line, against before it.
// Then long moves on records that rarely repeat (RecordBoxMoves.cpp).
//   kelvane_record_box_bench [keys|moves] [SIZE_MB...]   (default both, 1 10; needs a display)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include <gdk/gdk.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/panel.h>

#include "app/recordbox/gtk/DrawnRecordBox.h"
#include "bench/RecordBoxDriving.h"
#include "bench/RecordBoxMoves.h"

namespace {

using namespace bench;

// Moves and a comment now and then, as in a commented game; `lines` puts a line break
// after every move pair, one line otherwise.
std::string Record(std::size_t size, bool lines)
{
    const char* moves[] = {";B[pd]", ";W[dp]", ";B[pp]", ";W[dd]", ";B[fc]", ";W[cf]", ";B[jd]", ";W[qf]"};
    std::string record = "(;GM[1]FF[4]SZ[19]";
    for (std::size_t i = 0; record.size() < size - 1; ++i) {
        record += moves[i % 8];
        if (i % 40 == 39)
            record += "C[Black's \"good\" move & White's answer <here>]";
        if (lines && i % 2 == 1)
            record += "\r\n";
    }
    record.resize(size - 1);
    return record + ")";
}

// One line of moves at varied points with varied comments, so that few runs repeat; with
// `tabs`, a tab in place of a blank now and then (the same bytes otherwise).
std::string VariedRecord(std::size_t size, bool tabs)
{
    std::string record = "(;GM[1]FF[4]SZ[19]";
    unsigned seed = 12345;
    const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (std::size_t i = 0; record.size() < size - 1; ++i) {
        record += i % 2 ? ";W[" : ";B[";
        record += static_cast<char>('a' + next() % 19);
        record += static_cast<char>('a' + next() % 19);
        record += "]";
        if (i % 10 == 9)
            record += "C[move " + std::to_string(next() % 100000) + (tabs ? "\t" : " ") + "here]";
    }
    record.resize(size - 1);
    return record + ")";
}

struct Figures {
    double show, typeEnd, typeMiddle, compose;
};

constexpr int kBurst = 20; // keys typed in a row

// One repetition: a fresh box, filled and painted, then keys typed at the end and in the
// middle, each followed by the repaint a key press brings.
Figures Measure(wxWindow* parent, const std::string& record)
{
    // On screen first, as the window's box is when a record comes in.
    DrawnRecordBox* box = NewBox(parent);
    Figures f{};
    auto start = Clock::now();
    box->SetBytes(record);
    box->Refresh();
    Drawn(box);
    f.show = Seconds(Clock::now() - start);

    // A key typed at `position`: the view follows the caret there first, as when typing.
    const auto keyAt = [box](std::size_t position) {
        box->GotoPos(position);
        Drawn(box);
        const auto keyStart = Clock::now();
        for (int key = 0; key < kBurst; ++key) {
            box->InsertBytes("x");
            Drawn(box);
        }
        return Seconds(Clock::now() - keyStart) / kBurst;
    };
    f.typeEnd = keyAt(box->GetLength());
    f.typeMiddle = keyAt(box->GetLength() / 2);

    // GTK's own input method: Ctrl+Shift+U starts a hex number, shown at the caret.
    gtk_im_multicontext_set_context_id(GTK_IM_MULTICONTEXT(box->m_imContext), "gtk-im-context-simple");
    box->SetFocus();
    box->GotoPos(box->GetLength() / 2);
    Drawn(box);
    const guint ctrlShift = GDK_CONTROL_MASK | GDK_SHIFT_MASK;
    Key(box, GDK_KEY_Control_L, 0, true);
    Key(box, GDK_KEY_Shift_L, GDK_CONTROL_MASK, true);
    Stroke(box, GDK_KEY_U, ctrlShift);
    Key(box, GDK_KEY_Shift_L, ctrlShift, false);
    Key(box, GDK_KEY_Control_L, GDK_CONTROL_MASK, false);
    Drawn(box);
    const auto composeStart = Clock::now();
    for (int key = 0; key < kBurst; ++key) {
        Stroke(box, key % 2 == 0 ? GDK_KEY_3 : GDK_KEY_BackSpace);
        Drawn(box);
    }
    f.compose = Seconds(Clock::now() - composeStart) / kBurst;
    // U+0041 ends it: one byte, "A", where three would be typed without the input method.
    for (const guint keyval : {GDK_KEY_4, GDK_KEY_1, GDK_KEY_space})
        Stroke(box, keyval);
    if (box->GetLength() != record.size() + 2 * kBurst + 1)
        std::fprintf(stderr, "record box bench: the keys did not compose\n");
    box->Destroy();
    if (std::getenv("KELVANE_BENCH_SECONDS"))
        std::fprintf(stderr, "%zu bytes: show %.4f s, key at end %.4f s, key in middle %.4f s, composing %.4f s\n",
                     record.size(), f.show, f.typeEnd, f.typeMiddle, f.compose);
    return f;
}

// The program's resident memory, in bytes.
double Resident()
{
    std::ifstream statm("/proc/self/statm");
    double size = 0, resident = 0;
    statm >> size >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// Select All on a record of `mb` MB on one line, shown: the resident memory after it,
// painted and its events handled (the selection offered to other programs as the
// primary selection), and before it.
std::pair<double, double> SelectAllMemory(wxWindow* parent, std::size_t mb)
{
    auto* box = new DrawnRecordBox(parent, wxPoint(15, 12), wxSize(565, 263), "Memo1");
    for (int i = 0; i < 20 && !box->IsShownOnScreen(); ++i)
        wxTheApp->Yield();
    box->SetBytes(Record(mb << 20, false)); // the box's copy alone
    Drawn(box);
    wxTheApp->Yield();
    const double before = Resident();
    box->SelectAll();
    Drawn(box);
    for (int i = 0; i < 5; ++i)
        wxTheApp->Yield();
    Drawn(box);
    const double after = Resident();
    box->Destroy();
    wxTheApp->Yield();
    return {before, after};
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<int> sizes;
    bool keys = true, moves = true;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "keys")
            moves = false;
        else if (std::string(argv[i]) == "moves")
            keys = false;
        else
            sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes = {1, 10};
    int noArguments = 1;
    wxApp::SetInstance(new wxApp());
    if (!wxEntryStart(noArguments, argv)) {
        std::fprintf(stderr, "record box bench: no display\n");
        return 1;
    }
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(600, 460));
    auto* panel = new wxPanel(frame);
    frame->Show();
    wxTheApp->Yield();

    const int repetitions = std::getenv("REPETITIONS") ? std::atoi(std::getenv("REPETITIONS")) : 5;

    if (keys) {
        std::printf("%-8s %22s %22s %22s %22s %24s\n", "record", "show, 1 line / split", "key at end, 1 / split",
                    "key in middle, 1 / split", "composing, 1 / split", "key in middle, tabs / none");
        for (int mb : sizes) {
            const std::string oneLine = Record(static_cast<std::size_t>(mb) << 20, false);
            const std::string split = Record(static_cast<std::size_t>(mb) << 20, true);
            // Varied text on one line, with tabs and without: a block with tabs is measured again
            // only where it starts elsewhere from a tab stop.
            const std::string tabbed = VariedRecord(static_cast<std::size_t>(mb) << 20, true);
            const std::string untabbed = VariedRecord(static_cast<std::size_t>(mb) << 20, false);
            std::vector<double> show, end, middle, compose, tabs;
            for (int r = 0; r < repetitions; ++r) { // interleaved: one line, then split
                const Figures a = Measure(panel, oneLine);
                const Figures b = Measure(panel, split);
                show.push_back(a.show / b.show);
                end.push_back(a.typeEnd / b.typeEnd);
                middle.push_back(a.typeMiddle / b.typeMiddle);
                compose.push_back(a.compose / b.compose);
                const Figures withTabs = Measure(panel, tabbed);
                const Figures withoutTabs = Measure(panel, untabbed);
                tabs.push_back(withTabs.typeMiddle / withoutTabs.typeMiddle);
            }
            std::printf("%-8s %22.2f %22.2f %22.2f %22.2f %24.2f\n", (std::to_string(mb) + " MB").c_str(), Median(show),
                        Median(end), Median(middle), Median(compose), Median(tabs));
            std::fflush(stdout);
        }
        const auto [before, after] = SelectAllMemory(panel, 100);
        std::printf("Select All, a 100 MB record on one line: resident memory after / before %.3f (%.1f / %.1f MiB)\n",
                    after / before, after / (1 << 20), before / (1 << 20));
    }
    if (moves)
        PrintRecordBoxMoves(panel, sizes, repetitions);
    frame->Destroy();
    wxEntryCleanup();
    return 0;
}
