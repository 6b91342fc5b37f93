// The record box in a real window on the test's own display, driven through the X server
// (xdotool) where the toolkit's own handling matters: scroll bars, the mouse held down.
#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "app/recordbox/gtk/DrawnRecordBox.h"
#include "tests/app/RecordBoxWindow.h"
#include "tests/app/WindowTestSupport.h"

namespace {

// With a selection on screen the box once drew the lines after it over the scroll bars
// (and anything else around it): the scroll bars hold none of the text's black and none
// of the selection's colour.
TEST_F(RecordBoxWindow, NothingIsDrawnOverTheScrollBars)
{
    box->SetBytes(Record(200));
    box->SetFocus();
    Key(WXK_END);
    Key(WXK_DOWN, wxMOD_SHIFT);
    Key(WXK_DOWN, wxMOD_SHIFT);
    box->Update();
    Pump(std::chrono::milliseconds(300));
    const wxColour selection = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    const auto foreign = [&](const guchar* p) {
        const auto near = [](int a, int b) { return std::abs(a - b) < 24; };
        const bool text = p[0] < 64 && p[1] < 64 && p[2] < 64;
        return text || (near(p[0], selection.Red()) && near(p[1], selection.Green()) && near(p[2], selection.Blue()));
    };
    for (GtkWidget* bar :
         {gtk_scrolled_window_get_vscrollbar(Scrolled()), gtk_scrolled_window_get_hscrollbar(Scrolled())}) {
        const std::vector<guchar> pixels = Screen(OnScreen(bar));
        std::size_t drawnOver = 0;
        for (std::size_t i = 0; i + 2 < pixels.size(); i += 3)
            drawnOver += foreign(&pixels[i]);
        EXPECT_EQ(drawnOver, 0u) << (bar == gtk_scrolled_window_get_vscrollbar(Scrolled()) ? "vertical" : "horizontal")
                                 << " scroll bar: pixels of text or selection";
    }
}

// A click in the vertical scroll bar's trough, at 80% of its length, goes where GTK's
// own text view goes: a page towards the click, or straight there when the desktop's
// setting says the first button warps the slider; the same click always to the same line.
TEST_F(RecordBoxWindow, TroughClicksPageOrJumpAsTheDesktopSays)
{
    box->SetBytes(Record(200));
    GtkWidget* bar = gtk_scrolled_window_get_vscrollbar(Scrolled());
    GtkSettings* settings = gtk_widget_get_settings(bar);
    gboolean warps = FALSE;
    g_object_get(settings, "gtk-primary-button-warps-slider", &warps, nullptr);
    const std::size_t page =
        box->GetClientSize().y / static_cast<std::size_t>(box->PointFromPosition(Record(1).size()).y);
    ASSERT_GT(page, 5u);

    struct Case {
        gboolean warps;
        std::size_t low, high; // where the top line may be
    };
    // Jumping puts the thumb under the pointer: the thumb's lines about 80% down the
    // record (GTK reckons the thumb's length and the trough's ends in).
    const Case cases[] = {{FALSE, page, page}, {TRUE, 140 - page, 180 - page}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warps ? "warps" : "pages");
        g_object_set(settings, "gtk-primary-button-warps-slider", c.warps, nullptr);
        std::vector<std::size_t> tops;
        for (int click = 0; click < 3; ++click) {
            box->GotoPos(0);
            Pump();
            ASSERT_EQ(box->GetFirstVisibleLine(), 0u);
            Click(bar, gtk_widget_get_allocated_width(bar) / 2, gtk_widget_get_allocated_height(bar) * 8 / 10);
            Settled(bar);
            tops.push_back(box->GetFirstVisibleLine());
            EXPECT_EQ(std::lround(gtk_range_get_value(GTK_RANGE(bar))), static_cast<long>(tops.back()))
                << "the view is not where the scroll bar is";
        }
        EXPECT_EQ(tops, std::vector<std::size_t>(3, tops.front()));
        EXPECT_GE(tops.front(), c.low);
        EXPECT_LE(tops.front(), c.high);
    }
    g_object_set(settings, "gtk-primary-button-warps-slider", warps, nullptr);
}

// A drag held still below the box keeps scrolling and extending the selection, as long
// as the button is down; it stops when the button comes up.
TEST_F(RecordBoxWindow, ADragHeldBelowTheBoxKeepsScrolling)
{
    const std::string line = Record(1);
    box->SetBytes(Record(400));
    GtkWidget* text = box->m_wxwindow;
    Pointer(text, 30, 5, "mousedown 1");
    const std::size_t anchor = box->GetCurrentPos();
    EXPECT_LT(anchor, line.size());
    Pointer(text, 30, gtk_widget_get_allocated_height(text) + 30);

    // No motion from here on: only the held button moves the view.
    const auto lineOfCaret = [&] { return box->GetCurrentPos() / line.size(); };
    const std::size_t reached = lineOfCaret();
    EXPECT_TRUE(PumpUntil([&] { return lineOfCaret() >= reached + 40; })) << "stopped at line " << lineOfCaret();
    EXPECT_EQ(box->GetSelectionStart(), anchor);
    EXPECT_TRUE(wxRect(box->GetClientSize()).Contains(box->PointFromPosition(box->GetCurrentPos())))
        << "the caret is out of sight";

    ASSERT_EQ(ShellWhilePumping("xdotool mouseup 1"), 0);
    Pump(std::chrono::milliseconds(300));
    const std::size_t released = box->GetCurrentPos();
    Pump(std::chrono::milliseconds(500));
    EXPECT_EQ(box->GetCurrentPos(), released) << "still scrolling with the button up";
}

// A triple click selects the line, its line break with it; a double click selects a word,
// and dragging on from it selects whole words, either way.
TEST_F(RecordBoxWindow, TripleClickSelectsTheLineAndDoubleClickDragSelectsWords)
{
    const std::string record = "(;B[pd]C[first line])\r\n(;W[dp]C[second line of words])\r\n(;B[qq])";
    box->SetBytes(record);
    GtkWidget* text = box->m_wxwindow;
    const auto screen = [&](std::size_t position) {
        const GdkRectangle origin = OnScreen(text);
        const wxPoint at = box->PointFromPosition(position);
        return std::to_string(origin.x + at.x + 3) + " " + std::to_string(origin.y + at.y + 5);
    };
    const auto selected = [&] {
        return record.substr(box->GetSelectionStart(), box->GetSelectionEnd() - box->GetSelectionStart());
    };
    const std::size_t second = record.find("second"), words = record.find("words"), first = record.find("first");

    struct Case {
        const char* name;
        std::string actions;
        std::string selection;
    };
    const Case cases[] = {
        {"triple click", "mousemove " + screen(second + 1) + " click --repeat 3 --delay 60 1",
         "(;W[dp]C[second line of words])\r\n"},
        {"double click, drag forward",
         "mousemove " + screen(second + 2) + " click 1 mousedown 1 sleep 0.2 mousemove " + screen(words + 1) +
             " sleep 0.2 mouseup 1",
         "second line of words"},
        {"double click, drag back",
         "mousemove " + screen(words + 2) + " click 1 mousedown 1 sleep 0.2 mousemove " + screen(first + 2) +
             " sleep 0.2 mouseup 1",
         "first line])\r\n(;W[dp]C[second line of words"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box->GotoPos(0);
        Pump(std::chrono::milliseconds(600)); // no double click with the case before
        ASSERT_EQ(ShellWhilePumping("xdotool " + c.actions), 0);
        Pump(std::chrono::milliseconds(300));
        EXPECT_EQ(selected(), c.selection);
    }
}

// A selection dragged elsewhere in the box moves there (with Ctrl, a copy goes there),
// as one step that one undo takes back, and stays selected; let go on itself, or only
// clicked, it stays where it is.
TEST_F(RecordBoxWindow, ASelectionDraggedElsewhereMovesThere)
{
    const std::string record = "(;B[pd];W[dp]C[move me];B[qq])";
    GtkWidget* text = box->m_wxwindow;
    const auto screen = [&](std::size_t position) {
        const GdkRectangle origin = OnScreen(text);
        const wxPoint at = box->PointFromPosition(position);
        return std::to_string(origin.x + at.x + 1) + " " + std::to_string(origin.y + at.y + 5);
    };
    const std::size_t start = record.find("C["), end = record.find(";B[qq]");
    struct Case {
        const char* name;
        std::size_t to;    // where it is let go
        const char* keys;  // held meanwhile
        std::string after; // the record then
        std::string selected;
    };
    const Case cases[] = {
        {"back", 2, "", "(;C[move me]B[pd];W[dp];B[qq])", "C[move me]"},
        {"forward", record.size() - 1, "", "(;B[pd];W[dp];B[qq]C[move me])", "C[move me]"},
        {"copied with Ctrl", 2, "ctrl", "(;C[move me]B[pd];W[dp]C[move me];B[qq])", "C[move me]"},
        {"on itself", start + 4, "", record, "C[move me]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box->SetBytes(record);
        box->SetSelection(start, end);
        Pump(std::chrono::milliseconds(600)); // no double click with the case before
        const std::string hold = *c.keys ? std::string(" keydown ") + c.keys : "";
        const std::string release = *c.keys ? std::string(" keyup ") + c.keys : "";
        ASSERT_EQ(ShellWhilePumping("xdotool mousemove " + screen(start + 3) + " mousedown 1 sleep 0.2 mousemove " +
                                    screen(start + 6) + " sleep 0.1 mousemove " + screen(c.to) + hold +
                                    " sleep 0.2 mouseup 1" + release),
                  0);
        Pump(std::chrono::milliseconds(200));
        EXPECT_EQ(box->GetBytes(), c.after);
        EXPECT_EQ(box->GetSelectedBytes(), c.selected);
        box->Undo();
        EXPECT_EQ(box->GetBytes(), record) << "one undo puts it back";
    }

    // A click inside the selection, without a drag, puts the caret there.
    box->SetBytes(record);
    box->SetSelection(start, end);
    Pump(std::chrono::milliseconds(600));
    ASSERT_EQ(ShellWhilePumping("xdotool mousemove " + screen(start + 4) + " click 1"), 0);
    Pump(std::chrono::milliseconds(200));
    EXPECT_EQ(box->GetBytes(), record);
    EXPECT_EQ(box->GetSelectionStart(), box->GetSelectionEnd());
    EXPECT_EQ(box->GetCurrentPos(), start + 4);
}

// Text dragged between the box and a GTK text view beside it, which GTK drags to and
// from as it does with any other program: what is dropped on the box goes in where it is
// dropped, byte for byte, as one undo step; the box's selection dropped on the text view
// goes there, and from the box when the drop moves it (Shift held, as GTK has it) but not
// when it copies it (by default, between different text boxes); dragged out and back in,
// it moves within the box as one step.
TEST_F(RecordBoxWindow, TextIsDraggedToAndFromOtherTextBoxes)
{
    box->SetSize(15, 12, 300, 263);
    auto* other = new wxTextCtrl(frame, wxID_ANY, "", wxPoint(330, 12), wxSize(250, 263), wxTE_MULTILINE);
    GtkTextView* view = GTK_TEXT_VIEW(gtk_bin_get_child(GTK_BIN(other->m_widget)));
    ASSERT_TRUE(PumpUntil([&] { return gtk_widget_get_mapped(GTK_WIDGET(view)); }));
    Pump();

    const std::string record = "(;B[pd];W[dp]C[move me];B[qq])";
    const std::string others = "0123 \xce\xa9\xcf\x88 56789"; // with an omega and a psi
    const std::size_t start = record.find("C["), end = record.find(";B[qq]");
    const auto inBox = [&](std::size_t position, int dx = 1) {
        const GdkRectangle origin = OnScreen(box->m_wxwindow);
        const wxPoint at = box->PointFromPosition(position);
        return std::to_string(origin.x + at.x + dx) + " " + std::to_string(origin.y + at.y + 5);
    };
    const auto inView = [&](long character, int dx = 1) {
        GtkTextIter iter;
        gtk_text_buffer_get_iter_at_offset(gtk_text_view_get_buffer(view), &iter, static_cast<gint>(character));
        GdkRectangle location;
        gtk_text_view_get_iter_location(view, &iter, &location);
        int x = 0, y = 0, originX = 0, originY = 0;
        gtk_text_view_buffer_to_window_coords(view, GTK_TEXT_WINDOW_TEXT, location.x, location.y, &x, &y);
        gdk_window_get_origin(gtk_text_view_get_window(view, GTK_TEXT_WINDOW_TEXT), &originX, &originY);
        return std::to_string(originX + x + dx) + " " + std::to_string(originY + y + location.height / 2);
    };
    // GTK follows a drag only in steps: a few moves, each given time.
    const auto moves = [](const std::vector<std::string>& path) {
        std::string command;
        for (const std::string& point : path)
            command += " mousemove " + point + " sleep 0.2";
        return command;
    };
    // A drag pressed at the path's first point and let go at its last; `keys` are held
    // from the first move on.
    const auto drag = [&](const std::vector<std::string>& path, const std::string& keys) {
        std::string command = "xdotool mousemove " + path.front() + " mousedown 1 sleep 0.2";
        if (!keys.empty())
            command += " keydown " + keys;
        command += moves(std::vector<std::string>(path.begin() + 1, path.end())) + " mouseup 1";
        if (!keys.empty())
            command += " keyup " + keys;
        ASSERT_EQ(ShellWhilePumping(command), 0);
    };

    // From the text view onto the box (its characters counted as characters, the box's as
    // bytes). While the drag is over the box, the drop caret shows where the text would go
    // (here after the record's end, where nothing else is drawn), and it goes when the drag
    // leaves the box.
    box->SetBytes(record);
    other->ChangeValue(wxString::FromUTF8(others));
    other->SetSelection(5, 7); // the omega and the psi
    other->SetFocus();
    Pump(std::chrono::milliseconds(600));
    const GdkRectangle origin = OnScreen(box->m_wxwindow);
    const wxPoint after = box->PointFromPosition(record.size());
    const auto caretInk = [&] {
        const std::vector<guchar> pixels =
            Screen(GdkRectangle{origin.x + after.x, origin.y + after.y, 1, box->GetLineHeight()});
        return std::count_if(pixels.begin(), pixels.end(), [](guchar level) { return level < 128; });
    };
    ASSERT_EQ(caretInk(), 0);
    ASSERT_EQ(ShellWhilePumping("xdotool mousemove " + inView(5) + " mousedown 1 sleep 0.2" +
                                moves({inView(7), inBox(record.size(), 20), inBox(record.size(), 15)})),
              0);
    EXPECT_TRUE(PumpUntil([&] { return caretInk() >= box->GetLineHeight(); })) << "the drop caret shows";
    ASSERT_EQ(ShellWhilePumping("xdotool" + moves({inView(2), inView(1)})), 0);
    EXPECT_TRUE(PumpUntil([&] { return caretInk() == 0; })) << "the drop caret goes";
    ASSERT_EQ(ShellWhilePumping("xdotool" + moves({inBox(start, 6), inBox(start)}) + " mouseup 1"), 0);
    const std::string dropped = record.substr(0, start) + "\xce\xa9\xcf\x88" + record.substr(start);
    EXPECT_TRUE(PumpUntil([&] { return box->GetBytes() == dropped; })) << box->GetBytes();
    EXPECT_EQ(other->GetValue().utf8_string(), others) << "copied, as GTK drags between text boxes";
    box->Undo();
    EXPECT_EQ(box->GetBytes(), record) << "one undo takes it out";

    struct Case {
        const char* name;
        const char* keys; // held once the drag has begun
        bool moved;       // whether the box loses the selection
    };
    for (const Case& c : {Case{"moved with Shift", "shift", true}, Case{"copied", "", false}}) {
        SCOPED_TRACE(c.name);
        box->SetBytes(record);
        box->SetSelection(start, end);
        other->ChangeValue(wxString::FromUTF8(others));
        Pump(std::chrono::milliseconds(600));
        drag({inBox(start + 3), inBox(start + 6), inView(4, 6), inView(4)}, c.keys);
        const std::string taken = others.substr(0, 4) + "C[move me]" + others.substr(4);
        EXPECT_TRUE(PumpUntil([&] { return other->GetValue().utf8_string() == taken; })) << other->GetValue();
        const std::string left = c.moved ? record.substr(0, start) + record.substr(end) : record;
        EXPECT_TRUE(PumpUntil([&] { return box->GetBytes() == left; })) << box->GetBytes();
        box->Undo();
        EXPECT_EQ(box->GetBytes(), record) << "one undo puts it back";
    }

    // Out of the box (over the text view) and back: moved within the box, one step.
    box->SetBytes(record);
    box->SetSelection(start, end);
    other->ChangeValue(wxString::FromUTF8(others));
    Pump(std::chrono::milliseconds(600));
    drag({inBox(start + 3), inBox(start + 6), inView(4), inView(2), inBox(2, 6), inBox(2)}, "");
    const std::string moved = "(;C[move me]B[pd];W[dp];B[qq])";
    EXPECT_TRUE(PumpUntil([&] { return box->GetBytes() == moved; })) << box->GetBytes();
    EXPECT_EQ(box->GetSelectedBytes(), "C[move me]");
    EXPECT_EQ(other->GetValue().utf8_string(), others);
    box->Undo();
    EXPECT_EQ(box->GetBytes(), record) << "one undo puts it back";

    // The box changed while the drag lasted (by a screen reader, say): the drop moves the
    // bytes that were dragged, from where they were, and only while they are still there;
    // otherwise they go in where they are dropped and nothing else goes.
    struct During {
        const char* name;
        std::function<void()> change; // made as the drag leaves the box
        bool back;                    // dropped on the box again (else moved to the text view)
        std::string left;             // what the box then holds
    };
    const During changes[] = {
        {"the text replaced, moved away", [&] { box->ReplaceBytes(0, box->GetLength(), "x"); }, false, "x"},
        {"the selection changed, dropped back", [&] { box->SetSelection(0, 2); }, true, moved},
        {"the text replaced, dropped back", [&] { box->ReplaceBytes(0, box->GetLength(), "x"); }, true, "xC[move me]"},
    };
    for (const During& c : changes) {
        SCOPED_TRACE(c.name);
        box->SetBytes(record);
        box->SetSelection(start, end);
        other->ChangeValue(wxString::FromUTF8(others));
        Pump(std::chrono::milliseconds(600));
        const std::function<void()>* change = &c.change;
        const gulong handler =
            g_signal_connect(box->m_wxwindow, "drag-begin", G_CALLBACK(+[](GtkWidget*, GdkDragContext*, gpointer made) {
                                 (*static_cast<const std::function<void()>*>(made))();
                             }),
                             const_cast<std::function<void()>*>(change));
        if (c.back)
            drag({inBox(start + 3), inBox(start + 6), inView(4), inView(2), inBox(2, 6), inBox(2)}, "");
        else
            drag({inBox(start + 3), inBox(start + 6), inView(4, 6), inView(4)}, "shift");
        g_signal_handler_disconnect(box->m_wxwindow, handler);
        EXPECT_TRUE(PumpUntil([&] { return box->GetBytes() == c.left; })) << box->GetBytes();
        if (!c.back) {
            const std::string taken = others.substr(0, 4) + "C[move me]" + others.substr(4);
            EXPECT_TRUE(PumpUntil([&] { return other->GetValue().utf8_string() == taken; })) << other->GetValue();
        }
    }
}

// A program that takes the drop and then never asks for the data nor says it is done (it
// hangs, or died): the box waits no longer than it waits for a clipboard's owner, then
// the drag is over, nothing has moved, and the box takes keys again.
TEST_F(RecordBoxWindow, ADropThatNeverEndsGivesTheBoxBack)
{
    const GdkRectangle origin = OnScreen(box->m_wxwindow);
    const int targetX = origin.x + origin.width + 40, targetY = origin.y;
    FILE* target = ::popen(
        (std::string(X11_HELPER) + " hang-drop " + std::to_string(targetX) + " " + std::to_string(targetY) + " 150 150")
            .c_str(),
        "r");
    ASSERT_NE(target, nullptr);
    char line[16] = {};
    ASSERT_NE(std::fgets(line, sizeof line, target), nullptr);

    const std::string record = "(;B[pd];W[dp]C[move me];B[qq])";
    const std::size_t start = record.find("C["), end = record.find(";B[qq]");
    box->SetBytes(record);
    box->SetSelection(start, end);
    box->SetFocus();
    Pump(std::chrono::milliseconds(600));
    const auto inBox = [&](std::size_t position) {
        const wxPoint at = box->PointFromPosition(position);
        return std::to_string(origin.x + at.x + 1) + " " + std::to_string(origin.y + at.y + 5);
    };
    const std::string onTarget = std::to_string(targetX + 60) + " " + std::to_string(targetY + 60);
    ASSERT_EQ(ShellWhilePumping("xdotool mousemove " + inBox(start + 3) + " mousedown 1 sleep 0.2 mousemove " +
                                inBox(start + 6) + " sleep 0.2 mousemove " + onTarget + " sleep 0.2 mousemove " +
                                std::to_string(targetX + 70) + " " + std::to_string(targetY + 70) +
                                " sleep 0.2 mouseup 1"),
              0);
    EXPECT_TRUE(PumpUntil([&] { return box->GetSelectionStart() == start && box->GetSelectionEnd() == end; }));
    box->GotoPos(record.size());
    ASSERT_EQ(ShellWhilePumping("xdotool mousemove " + inBox(record.size()) + " click 1 sleep 0.2 type x"), 0);
    EXPECT_TRUE(PumpUntil([&] { return box->GetBytes() == record + "x"; })) << box->GetBytes();

    ::kill(std::stoi(line), SIGTERM);
    ::pclose(target);
}

// A control character is drawn as its name in a frame, by the box itself: the same
// picture whatever the font has, each name its own, and no blank where a font has no
// picture of controls.
TEST_F(RecordBoxWindow, ControlCharactersShowTheirNames)
{
    const std::string record = "(;C[a\x01"
                               "b\x1b"
                               "c\x7f"
                               "d\x01"
                               "e])";
    box->SetBytes(record);
    box->SetCaretWidth(0);
    box->SetLook(wxFont(wxFontInfo(16).FaceName("IPAGothic")), *wxBLACK);
    const auto cell = [&](std::size_t position) {
        const wxPoint from = box->PointFromPosition(position), to = box->PointFromPosition(position + 1);
        const GdkRectangle origin = OnScreen(box->m_wxwindow);
        box->Refresh();
        box->Update();
        Pump();
        return Screen(GdkRectangle{origin.x + from.x, origin.y + from.y, to.x - from.x, 16});
    };
    const auto ink = [](const std::vector<guchar>& pixels) {
        return std::count_if(pixels.begin(), pixels.end(), [](guchar level) { return level < 128; });
    };
    const std::size_t soh = record.find('\x01'), esc = record.find('\x1b'), del = record.find('\x7f');
    const std::vector<guchar> sohCell = cell(soh);
    EXPECT_GT(ink(sohCell), 20) << "nothing drawn for SOH";
    EXPECT_NE(sohCell, cell(esc));
    EXPECT_NE(sohCell, cell(del));
    EXPECT_EQ(sohCell, cell(record.rfind('\x01'))) << "the same control drawn differently";
}

// A character of several code points moves what follows by its width as the font draws
// it, and no more. After End and Shift+Left four times in "C[caf?]X Y" the selection is
// "]X Y" and its highlight starts where the character drawn whole ends (where the same
// text written precomposed puts "]", when there is such a form); a click anywhere on the
// character puts the caret at one of its ends.
TEST_F(RecordBoxWindow, CharactersOfSeveralCodePointsAreMeasuredAsDrawn)
{
    struct Case {
        const char* name;
        std::string character, precomposed; // none when there is no such form
    };
    const Case cases[] = {
        {"e and a combining acute", "e\xcc\x81", "\xc3\xa9"},
        {"ka and a combining voicing mark", "\xe3\x81\x8b\xe3\x82\x99", "\xe3\x81\x8c"},
        {"a flag of two regional indicators", "\xf0\x9f\x87\xaf\xf0\x9f\x87\xb5", ""},
        {"a family joined by joiners", "\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7", ""},
    };
    box->SetLook(wxFont(wxFontInfo(16).FaceName("IPAGothic")), *wxBLACK);
    box->SetFocus();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The character drawn whole, alone.
        box->SetBytes(c.character);
        const int width = box->PointFromPosition(c.character.size()).x - box->PointFromPosition(0).x;
        ASSERT_GT(width, 0);

        const std::string record = "C[caf" + c.character + "]X Y";
        const std::size_t start = record.find(c.character), bracket = record.find(']');
        box->SetBytes(record);
        Key(WXK_END);
        for (int i = 0; i < 4; ++i)
            Key(WXK_LEFT, wxMOD_SHIFT);
        EXPECT_EQ(box->GetSelectionStart(), bracket);
        EXPECT_EQ(box->GetSelectionEnd(), record.size());
        const int highlight = box->PointFromPosition(bracket).x;
        EXPECT_NEAR(highlight, box->PointFromPosition(start).x + width, 1);
        if (!c.precomposed.empty()) {
            box->SetBytes("C[caf" + c.precomposed + "]X Y");
            EXPECT_NEAR(highlight, box->PointFromPosition(start + c.precomposed.size()).x, 1);
            box->SetBytes(record);
        }
        // Key steps and clicks: the caret before or after the character, never inside.
        Key(WXK_HOME);
        for (int i = 0; i < 6; ++i)
            Key(WXK_RIGHT);
        EXPECT_EQ(box->GetCurrentPos(), bracket);
        Key(WXK_LEFT);
        EXPECT_EQ(box->GetCurrentPos(), start);
        const wxPoint left = box->PointFromPosition(start);
        for (int x = left.x; x <= highlight; ++x) {
            const std::size_t hit = box->PositionFromPoint(wxPoint(x, left.y + 2));
            EXPECT_TRUE(hit == start || hit == bracket) << "at x " << x << ": " << hit;
        }
    }
}

// Ctrl+Tab types a tab (Tab alone moves on to the next control); Insert toggles typing
// over the character after the caret, up to the line's end, undone as one step.
TEST_F(RecordBoxWindow, CtrlTabTypesATabAndInsertTogglesOverwrite)
{
    box->SetBytes("(;C[ab\xcc\x81"
                  "c]\r\n)");
    box->SetFocus();
    box->GotoPos(4);
    Key(WXK_TAB, wxMOD_CONTROL);
    EXPECT_EQ(box->GetBytes(), "(;C[\tab\xcc\x81"
                               "c]\r\n)");

    Key(WXK_INSERT);
    for (const int typed : {'x', 'y', 'z', 'w', 'v'})
        Key(typed, wxMOD_NONE, wxEVT_CHAR);
    EXPECT_EQ(box->GetBytes(), "(;C[\txyzwv\r\n)") << "b with its mark is one character; the line break stays";
    Key('Z', wxMOD_CONTROL);
    EXPECT_EQ(box->GetBytes(), "(;C[\tab\xcc\x81"
                               "c]\r\n)");
    box->GotoPos(5);
    Key(WXK_INSERT); // back to putting in
    Key('q', wxMOD_NONE, wxEVT_CHAR);
    EXPECT_EQ(box->GetBytes(), "(;C[\tqab\xcc\x81"
                               "c]\r\n)");
}

// A scroll bar with nothing to scroll looks disabled, as GTK's own text view's does.
TEST_F(RecordBoxWindow, ScrollBarsWithNothingToScrollLookDisabled)
{
    struct Case {
        const char* name;
        std::string record;
        bool vertical, horizontal; // whether each can scroll
    };
    const Case cases[] = {
        {"short", "(;GM[1])", false, false},
        {"many lines", Record(60), true, true},
        {"many short lines", std::string(200, '\n'), true, false},
        {"one wide line", std::string(400, 'w'), false, true},
        {"short again", "", false, false},
    };
    GtkWidget* vertical = gtk_scrolled_window_get_vscrollbar(Scrolled());
    GtkWidget* horizontal = gtk_scrolled_window_get_hscrollbar(Scrolled());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box->SetBytes(c.record);
        Pump();
        EXPECT_EQ(gtk_widget_is_sensitive(vertical), c.vertical);
        EXPECT_EQ(gtk_widget_is_sensitive(horizontal), c.horizontal);
        EXPECT_TRUE(gtk_widget_get_visible(vertical) && gtk_widget_get_visible(horizontal)) << "a scroll bar went away";
    }
}

// The horizontal range follows a line that grows wider, at once, whether the caret moves
// past the edge or the line's end is pushed past it, so that the end can be scrolled to;
// when the wide line narrows again, the range narrows with it, as in GTK's own text view.
TEST_F(RecordBoxWindow, TheHorizontalRangeFollowsALineGrownWiderOrNarrower)
{
    // A line whose end lies just inside the box.
    std::string line = ";C[";
    for (;;) {
        box->SetBytes("(;GM[1]\r\n" + line + "m]\r\n)");
        if (box->PointFromPosition(box->Text().LineEnd(1)).x > box->GetClientSize().x - 60)
            break;
        line += 'm';
    }
    const std::size_t lineStart = box->Text().LineStart(1);
    const std::string wide(300, 'w');
    struct Step {
        const char* name;
        std::function<void()> edit;
        bool scrolls; // whether the text is wider than the box
    };
    const Step steps[] = {
        {"nothing past the edge", [] {}, false},
        {"typed at a line's start, its end pushed past the edge",
         [&] {
             box->SetFocus();
             box->GotoPos(lineStart + 3);
             for (int key = 0; key < 12; ++key)
                 Key('x', wxMOD_NONE, wxEVT_CHAR);
         },
         true},
        {"a wide line pasted above", [&] { box->ReplaceBytes(0, 0, wide + "\r\n"); }, true},
        {"the pasted line taken away", [&] { box->ReplaceBytes(0, wide.size() + 2, ""); }, true},
        {"the typed keys taken away",
         [&] {
             const std::size_t start = box->Text().LineStart(1) + 3;
             box->ReplaceBytes(start, start + 12, "");
         },
         false},
        {"one wide line, made narrow by a break",
         [&] {
             box->SetBytes(wide);
             box->GotoPos(wide.size());
             Pump();
             box->ReplaceBytes(20, 20, "\r\n");
             box->GotoPos(0);
         },
         true}, // the second line is still wide
        {"every line short", [&] { box->ReplaceBytes(0, box->GetLength(), "(;GM[1])\n;B[pd]"); }, false},
    };
    GtkWidget* horizontal = gtk_scrolled_window_get_hscrollbar(Scrolled());
    GtkAdjustment* range = gtk_range_get_adjustment(GTK_RANGE(horizontal));
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.edit();
        Pump();
        const double offset = gtk_adjustment_get_value(range);
        double widest = 0;
        for (std::size_t l = 0; l < box->Text().LineCount(); ++l)
            widest = std::max(widest, box->PointFromPosition(box->Text().LineEnd(l)).x + offset);
        EXPECT_GE(gtk_adjustment_get_upper(range) + 2, widest) << "the widest line's end cannot be scrolled to";
        EXPECT_EQ(gtk_widget_is_sensitive(horizontal), step.scrolls);
        const int caretX = box->PointFromPosition(box->GetCurrentPos()).x;
        EXPECT_GE(caretX, 0);
        EXPECT_LE(caretX, box->GetClientSize().x) << "the caret out of view";
    }
}

// The Menu key and Shift+F10 open the box's menu just below the caret, wherever the
// pointer is; the menu's Undo is disabled with nothing to undo, and its Paste when the
// clipboard holds no text (only a picture).
TEST_F(RecordBoxWindow, TheMenuKeyOpensTheMenuAtTheCaret)
{
    box->SetBytes(Record(40));
    box->SetFocus();
    box->GotoPos(Record(5).size() + 30); // line 5, a little way in
    Pointer(box->m_wxwindow, 500, 240);
    const wxPoint caret = box->ClientToScreen(box->PointFromPosition(box->GetCurrentPos()));

    struct Case {
        const char* key;
        const char* clipboard; // what the clipboard holds: its format
        bool pasteEnabled;
    };
    for (const Case& c : {Case{"Menu", "image/png", false}, Case{"shift+F10", "UTF8_STRING", true}}) {
        SCOPED_TRACE(c.key);
        SetClipboard(std::string(c.clipboard) == "image/png" ? std::string("\x89PNG\r\n\x1a\n", 8) : "B[pd]",
                     "clipboard", c.clipboard);
        // Looked at until Paste is as expected, and a few times more: the clipboard's
        // answer comes while the menu is open.
        std::optional<wxPoint> menuAt;
        std::vector<bool> enabled;
        int looks = 0;
        ASSERT_TRUE(WithMenu(c.key, [&](const wxPoint& at, const std::vector<bool>& items) {
            menuAt = at;
            enabled = items;
            return ++looks >= 3 && items.size() > 5 && items[5] == c.pasteEnabled;
        })) << "no menu opened";
        EXPECT_NEAR(menuAt->x, caret.x, 12);
        EXPECT_NEAR(menuAt->y, caret.y + 16, 12);
        ASSERT_GE(enabled.size(), 6u);
        EXPECT_FALSE(enabled[0]) << "Undo";
        EXPECT_EQ(enabled[5], c.pasteEnabled) << "Paste";
        Pump();
    }
}

// With a clipboard owner that takes its time, the menu opens at once with Paste disabled,
// and Paste becomes enabled, in the open menu, when the owner says it holds text.
TEST_F(RecordBoxWindow, TheMenuOpensBeforeASlowClipboardAnswers)
{
    box->SetBytes("(;GM[1])");
    box->SetFocus();
    FILE* owner = ::popen(X11_HELPER " late-clipboard 'B[pd]'", "r");
    ASSERT_NE(owner, nullptr);
    char line[16] = {};
    ASSERT_NE(std::fgets(line, sizeof line, owner), nullptr);
    const pid_t ownerId = std::stoi(line);

    std::vector<bool> first, last;
    const bool opened = WithMenu("Menu", [&](const wxPoint&, const std::vector<bool>& items) {
        if (first.empty()) {
            first = items;
            ::kill(ownerId, SIGUSR1); // the owner answers now
        }
        last = items;
        return items.size() > 5 && items[5];
    });
    ::kill(ownerId, SIGTERM);
    ::pclose(owner);
    ASSERT_TRUE(opened) << "no menu opened";
    ASSERT_GE(first.size(), 6u);
    EXPECT_FALSE(first[5]) << "Paste enabled before the owner answered";
    ASSERT_GE(last.size(), 6u);
    EXPECT_TRUE(last[5]) << "Paste never enabled once the owner answered";
}

} // namespace

// The horizontal range holds a long line's width as estimated from its start, until the
// rest is placed: the scroll bar taken to the end of its range shows the line's end, on
// a line whose start is moves and whose rest is Shift-JIS (bytes that show wider than
// the moves' letters) or blanks (narrower).
TEST(RecordBoxScroll, TheScrollBarAtItsEndShowsTheLineEnd)
{
    for (const std::string& piece : {std::string("C[\x8d\x95\x94\x92\x97\xc7\x82\xa2]"), std::string(40, ' ')}) {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "record box", wxPoint(40, 40), wxSize(600, 320));
        auto* box = new DrawnRecordBox(frame, wxPoint(15, 12), wxSize(565, 263), "Memo1");
        frame->Show();
        ASSERT_TRUE(PumpUntil([box] { return gtk_widget_get_mapped(box->m_wxwindow); }));
        std::string record = "(;GM[1]";
        while (record.size() < 3000)
            record += ";B[pd];W[dp]";
        while (record.size() < 200000)
            record += piece;
        box->SetBytes(record + ")");
        Pump();
        wxScrollWinEvent event(wxEVT_SCROLLWIN_THUMBRELEASE,
                               box->GetScrollRange(wxHORIZONTAL) - box->GetScrollThumb(wxHORIZONTAL), wxHORIZONTAL);
        event.SetEventObject(box);
        box->ProcessWindowEvent(event);
        Pump();
        const int end = box->PointFromPosition(box->GetLength()).x;
        EXPECT_GT(end, box->GetClientSize().x / 2) << "the view went short of the line's end";
        EXPECT_LE(end, box->GetClientSize().x) << "the view went past the line's end";
        frame->Destroy();
        Pump();
    }
}
