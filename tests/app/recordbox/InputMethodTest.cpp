// The record box with input methods, driven through the X server (xdotool) on the test's
// own display: GTK's own ("simple") context, which every GTK program has, whose hex entry
// (Ctrl+Shift+U, hex digits, Space) composes "u3042" before it commits あ, and whose dead
// keys and Compose sequences compose too; and a converting input method of the tests'
// own (tests/app/TestInputMethod.cpp), which highlights its conversion as the Japanese
// ones do.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/frame.h>

#include "app/recordbox/gtk/DrawnRecordBox.h"
#include "tests/app/WindowTestSupport.h"

namespace {

// GTK reads its list of input method modules once, when the program's first context
// wants one: the tests' own is listed from the start.
const bool kTestInputMethodListed = ::setenv("GTK_IM_MODULE_FILE", TEST_INPUT_METHODS, 1) == 0;

class InputMethodWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "input method", wxPoint(40, 40), wxSize(600, 320));
        box = new DrawnRecordBox(frame, wxPoint(15, 12), wxSize(565, 200), "Memo1");
        other = new wxButton(frame, wxID_ANY, "other", wxPoint(15, 230));
        box->SetLook(wxFont(wxFontInfo(16).FaceName("IPAGothic")), *wxBLACK);
        frame->Show();
        ASSERT_TRUE(kTestInputMethodListed);
        ASSERT_TRUE(PumpUntil([this] { return gtk_widget_get_mapped(box->m_wxwindow) && box->m_imContext; }));
        Use("gtk-im-context-simple"); // whatever the environment asks for
        box->SetBytes("ab");
        box->SetFocus();
        box->GotoPos(1);
        ASSERT_TRUE(PumpUntil([this] { return box->HasFocus(); }));
    }
    void TearDown() override
    {
        if (frame)
            frame->Destroy();
        Pump();
    }

    void Use(const char* inputMethod)
    {
        gtk_im_multicontext_set_context_id(GTK_IM_MULTICONTEXT(box->m_imContext), inputMethod);
    }

    // Keys through the X server, as xdotool names them ("ctrl+shift+u", "BackSpace").
    static void Keys(const std::string& keys)
    {
        ASSERT_EQ(ShellWhilePumping("xdotool key --delay 40 " + keys), 0);
        Pump();
    }

    // What the screen shows of the box in `area` (client coordinates), row by row.
    std::vector<std::vector<wxColour>> Picture(const wxRect& area) const
    {
        box->Update();
        Pump();
        GtkWidget* widget = box->m_wxwindow;
        GtkWidget* top = gtk_widget_get_toplevel(widget);
        int left = 0, topY = 0, originX = 0, originY = 0;
        gtk_widget_translate_coordinates(widget, top, 0, 0, &left, &topY);
        gdk_window_get_origin(gtk_widget_get_window(top), &originX, &originY);
        GdkPixbuf* picture = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), originX + left + area.x,
                                                        originY + topY + area.y, area.width, area.height);
        std::vector<std::vector<wxColour>> rows(static_cast<std::size_t>(area.height));
        const int channels = gdk_pixbuf_get_n_channels(picture), stride = gdk_pixbuf_get_rowstride(picture);
        for (int y = 0; y < area.height; ++y)
            for (int x = 0; x < area.width; ++x) {
                const guchar* pixel = gdk_pixbuf_get_pixels(picture) + y * stride + x * channels;
                rows[static_cast<std::size_t>(y)].emplace_back(pixel[0], pixel[1], pixel[2]);
            }
        g_object_unref(picture);
        return rows;
    }

    // Where the box last told the tests' input method its caret is: where the candidate
    // window goes.
    wxPoint Candidates() const
    {
        box->Refresh();
        box->Update();
        Pump();
        const auto* area = static_cast<const GdkRectangle*>(
            g_object_get_data(G_OBJECT(gtk_widget_get_window(box->m_wxwindow)), "kelvane-test-im-cursor"));
        return area ? wxPoint(area->x, area->y) : wxDefaultPosition;
    }

    static bool Dark(const wxColour& colour) { return colour.Red() + colour.Green() + colour.Blue() < 3 * 128; }

    wxFrame* frame = nullptr;
    DrawnRecordBox* box = nullptr;
    wxButton* other = nullptr;
};

// What is composed goes into the record only when the input method commits it, at the
// caret, as one typing step; keys during the composition edit the composition.
TEST_F(InputMethodWindow, CompositionsCommitAtTheCaretAsOneStep)
{
    struct Case {
        const char* keys;
        std::string bytes;
    };
    const Case cases[] = {
        {"ctrl+shift+u 3 0 4 2 space", "a\xE3\x81\x82"
                                       "b"},
        {"ctrl+shift+u 3 0 4 4 BackSpace 2 Return", "a\xE3\x81\x82"
                                                    "b"}, // Return commits, no line break
        {"ctrl+shift+u 3 0 Left Right Home 4 2 space", "a\xE3\x81\x82"
                                                       "b"},
        {"ctrl+shift+u 1 f 6 0 0 space", "a\xF0\x9F\x98\x80"
                                         "b"},
        {"ctrl+shift+u 3 0 4 2 Escape", "ab"}, // given up: nothing goes in
        {"dead_acute e", "a\xC3\xA9"
                         "b"},
        {"Multi_key o c", "a\xC2\xA9"
                          "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        box->SetBytes("ab");
        box->GotoPos(1);
        Keys(c.keys);
        EXPECT_EQ(box->GetBytes(), c.bytes);
        EXPECT_EQ(box->GetCurrentPos(), c.bytes.size() - 1);
        SendKey(box, 'Z', wxMOD_CONTROL);
        EXPECT_EQ(box->GetBytes(), "ab") << "not one step";
    }
}

// The composition shows at the caret, underlined in the text's colour, and the rest of
// the line moves on past it; the record itself stays as it is until the commit.
TEST_F(InputMethodWindow, TheCompositionShowsUnderlinedAtTheCaret)
{
    const wxPoint caret = box->PointFromPosition(1);
    // The longest dark stretch of a row of the line that starts just after the caret, and
    // its row; and the ink, above that row, of the 12 pixels after the stretch.
    struct Underline {
        long width = 0;
        int row = -1;
        long inkAfter = 0;
    };
    const auto underline = [&] {
        const auto rows = Picture(wxRect(caret.x + 1, caret.y, 200, 40));
        Underline longest;
        for (std::size_t row = 0; row < rows.size(); ++row) {
            const auto dark = std::find_if_not(rows[row].begin(), rows[row].end(), Dark) - rows[row].begin();
            if (dark > longest.width)
                longest = Underline{dark, static_cast<int>(row), 0};
        }
        for (int row = 0; row < longest.row; ++row)
            for (long x = longest.width; x < std::min<long>(longest.width + 12, 200); ++x)
                longest.inkAfter += Dark(rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(x)]);
        return longest;
    };
    EXPECT_LT(underline().width, 12) << "a line under the text before composing";

    Keys("ctrl+shift+u 3 0 4 2");
    EXPECT_EQ(box->GetBytes(), "ab");
    // Under "u3042" (five characters), in the text's colour; "b" after it, not under it.
    const Underline composed = underline();
    EXPECT_GT(composed.width, 5 * 6) << "no underline under the composition";
    EXPECT_LT(composed.width, 5 * 14);
    EXPECT_GT(composed.inkAfter, 10) << "the rest of the line is not after the composition";

    Keys("space");
    EXPECT_EQ(box->GetBytes(), "a\xE3\x81\x82"
                               "b");
    EXPECT_LT(underline().width, 12) << "the underline stayed after the commit";
}

// A converting input method: its highlight shows as it asks (white on blue), its caret
// inside the composition is the box's caret and where the candidate window goes, and
// its keys (the arrows, BackSpace, Return) edit the composition, not the record.
TEST_F(InputMethodWindow, AConversionShowsHighlightedWithTheCaretInside)
{
    Use("kelvane-test");
    const wxPoint caret = box->PointFromPosition(1);
    const auto highlighted = [&] {
        long count = 0;
        for (const auto& row : Picture(wxRect(caret.x, caret.y, 200, 20)))
            count += std::count(row.begin(), row.end(), wxColour(0x34, 0x65, 0xA4));
        return count;
    };

    Keys("n i h o n g o");
    EXPECT_EQ(box->GetBytes(), "ab");
    const wxPoint end = Candidates();
    EXPECT_EQ(end.y, caret.y);
    EXPECT_GT(end.x, caret.x + 7 * 5) << "the candidate window is not at the composition's caret";
    Keys("Left Left");
    const wxPoint inside = Candidates();
    EXPECT_NEAR(inside.x, end.x - 2 * (end.x - caret.x) / 7, 2);
    EXPECT_EQ(highlighted(), 0);

    Keys("BackSpace Right space");
    EXPECT_EQ(box->GetBytes(), "ab");
    EXPECT_GT(highlighted(), 6 * 8 * 8) << "the conversion is not highlighted";
    Keys("Return");
    EXPECT_EQ(box->GetBytes(), "aNIHOGOb");
    EXPECT_EQ(box->GetCurrentPos(), 7u);
    EXPECT_EQ(highlighted(), 0);
    SendKey(box, 'Z', wxMOD_CONTROL);
    EXPECT_EQ(box->GetBytes(), "ab");
}

// A composition that reaches past the right edge takes the view along, so that its caret
// and the candidate window beside it stay in sight.
TEST_F(InputMethodWindow, TheViewFollowsTheCompositionsCaret)
{
    Use("kelvane-test");
    box->SetBytes(std::string(300, 'w'));
    box->GotoPos(box->GetClientSize().x / 12); // the caret well inside the box
    Keys("a b c d e f g h i j k l m n o p q r s t u v w x y z a b c d e f g h i j k l m n o p q r s t u v w x y z");
    const wxPoint at = Candidates();
    EXPECT_GT(at.x, box->GetClientSize().x / 2);
    EXPECT_LE(at.x, box->GetClientSize().x) << "the composition's caret is out of sight";
    EXPECT_EQ(box->GetBytes(), std::string(300, 'w'));
}

// The focus going elsewhere ends the composition without putting it in, and so does a
// click in the box; the box that is destroyed while composing is destroyed cleanly.
TEST_F(InputMethodWindow, LosingTheFocusOrTheBoxEndsTheComposition)
{
    Keys("ctrl+shift+u 3 0");
    other->SetFocus();
    Pump();
    box->SetFocus();
    ASSERT_TRUE(PumpUntil([this] { return box->HasFocus(); }));
    Keys("4 2 space");
    EXPECT_EQ(box->GetBytes(), "a42 b") << "the composition went on after the focus left";

    box->GotoPos(1);
    Keys("ctrl+shift+u 3 0");
    const wxPoint end = box->ClientToScreen(box->PointFromPosition(box->GetLength()) + wxPoint(2, 5));
    ASSERT_EQ(
        ShellWhilePumping("xdotool mousemove " + std::to_string(end.x) + " " + std::to_string(end.y) + " click 1"), 0);
    Pump();
    Keys("4");
    EXPECT_EQ(box->GetBytes(), "a42 b4") << "the composition went on after a click";

    box->GotoPos(1);
    Keys("ctrl+shift+u 3 0");
    frame->Destroy();
    frame = nullptr;
    Pump(std::chrono::milliseconds(300));
}

} // namespace
