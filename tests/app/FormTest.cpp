#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/platform/Clipboard.h"
#include "app/recordbox/gtk/DrawnRecordBox.h"
#include "app/Unit1.h"
#include "tests/app/WindowTestSupport.h"

using namespace std::string_literals;

namespace {

// Sees every modal dialog as the user would: the dialog is shown, looked at once it is on
// screen (its text, caption, style and whether an image stands beside the text), and
// answered with OK.
class DialogRecorder : public wxModalDialogHook {
public:
    DialogRecorder() { Register(); }
    ~DialogRecorder() override { Unregister(); }

    struct Seen {
        wxString message, caption;
        long style;
        bool icon;
    };
    std::vector<Seen> seen;

protected:
    int Enter(wxDialog* dialog) override
    {
        // A dialog class may pass through here twice on its way to the screen.
        if (dialog == entered_)
            return wxID_NONE;
        entered_ = dialog;
        wxTheApp->CallAfter([this, dialog] {
            entered_ = nullptr;
            bool icon = false;
            for (wxWindow* child : dialog->GetChildren())
                if (auto* image = dynamic_cast<wxStaticBitmap*>(child))
                    icon = icon || image->GetBitmap().IsOk();
            if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog))
                seen.push_back({box->GetMessage(), box->GetTitle(), box->GetMessageDialogStyle(), icon});
            else
                seen.push_back({"(not a message box)", dialog->GetTitle(), 0, icon});
            dialog->EndModal(wxID_OK);
        });
        return wxID_NONE; // shown for real
    }
    void Exit(wxDialog*) override { }

private:
    wxDialog* entered_ = nullptr;
};

class Form : public ::testing::Test {
protected:
    // Builds the window as the program does, with `clipboard` on the clipboard first.
    void Open(const std::string& clipboard)
    {
        SetClipboard(clipboard);
        Open();
    }
    void Open()
    {
        form.reset(new TForm1());
        form->Show();
        Pump();
    }

    // Presses a button the way a click does, so a failure travels to the event loop's
    // handler and its dialog.
    void Press(wxButton* button)
    {
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->GetEventHandler()->SafelyProcessEvent(click);
    }

    ScratchFolder scratch;
    std::unique_ptr<TForm1> form;
};

// The window's controls as the program's form gives them, written out by hand.
struct ExpectedControl {
    const char* name;
    int left, top, width, height;
    const char* text;
    int fontHeight;
    unsigned long colour; // 0xRRGGBB
};

const ExpectedControl kExpected[] = {
    {"Label1", 360, 335, 122, 19, "html bgcolor", 19, 0x808000},
    {"Label2", 360, 300, 90, 19, "File Name", 19, 0x800080},
    {"Label3", 124, 384, 247, 37, "", 37, 0xFF0000},
    {"Memo1", 15, 12, 565, 263, nullptr, 16, 0x000000},
    {"Button1", 142, 326, 200, 38, "Make Files", 27, 0x008080},
    {"RadioButton1", 15, 300, 113, 25, "English", 21, 0x008080},
    {"RadioButton2", 15, 330, 113, 29, "Japanese", 21, 0x0000FF},
    {"Edit1", 488, 330, 91, 27, "f8e0e0", 19, 0x000000},
    {"Edit2", 458, 296, 121, 27, "", 19, 0x000000},
    {"Button2", 212, 280, 62, 23, "Reset", 16, 0x000000},
};

unsigned long Rgb(const wxColour& c)
{
    return (static_cast<unsigned long>(c.Red()) << 16) | (static_cast<unsigned long>(c.Green()) << 8) | c.Blue();
}

// A font's character height in pixels at 96 pixels per inch.
double PixelHeight(const wxFont& font)
{
    return font.GetFractionalPointSize() * 96.0 / 72.0;
}

TEST_F(Form, ControlsAreBuiltAsTheFormDescribesThem)
{
    Open("(;)");
    wxWindow* panel = form->Memo1->Window().GetParent();
    for (const ExpectedControl& e : kExpected) {
        SCOPED_TRACE(e.name);
        wxWindow* control = panel->FindWindow(e.name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->GetPosition(), wxPoint(e.left, e.top));
        EXPECT_EQ(control->GetSize(), wxSize(e.width, e.height));
        EXPECT_TRUE(control->IsShown());
        if (auto* memo = dynamic_cast<DrawnRecordBox*>(control)) {
            EXPECT_EQ(PixelHeight(memo->GetTextFont()), e.fontHeight);
            EXPECT_EQ(Rgb(memo->GetTextColour()), e.colour);
            EXPECT_TRUE(memo->CanScroll(wxHORIZONTAL) && memo->CanScroll(wxVERTICAL));
            continue;
        }
        const wxString text =
            dynamic_cast<wxTextCtrl*>(control) ? static_cast<wxTextCtrl*>(control)->GetValue() : control->GetLabel();
        EXPECT_EQ(text, wxString::FromUTF8(e.text));
        EXPECT_EQ(PixelHeight(control->GetFont()), e.fontHeight);
        EXPECT_EQ(Rgb(control->GetForegroundColour()), e.colour);
    }
    EXPECT_TRUE(dynamic_cast<wxStaticText*>(form->Label3));
    EXPECT_TRUE(dynamic_cast<wxButton*>(form->Button1));
    EXPECT_TRUE(dynamic_cast<wxTextCtrl*>(form->ColourField));

    // Tab order: the focusable controls, in the order Tab visits them.
    std::vector<std::string> tabOrder;
    for (wxWindow* child : panel->GetChildren())
        if (!dynamic_cast<wxStaticText*>(child))
            tabOrder.push_back(child->GetName().ToStdString());
    EXPECT_EQ(tabOrder, (std::vector<std::string>{"Memo1", "Button1", "RadioButton1", "RadioButton2", "Edit1", "Edit2",
                                                  "Button2"}));

    // The window: outer size, centred on the 1280 x 1024 screen, its fonts' faces. Under
    // GTK's own scaling (GDK_SCALE=2 on a screen twice as large) all of this stays the
    // same in the toolkit's pixels: GTK draws the whole window at the scale.
    const char* scale = std::getenv("GDK_SCALE");
    EXPECT_EQ(gtk_widget_get_scale_factor(form->GetHandle()), scale ? std::atoi(scale) : 1);
    EXPECT_EQ(form->GetSize(), wxSize(600, 460));
    EXPECT_NEAR(form->GetPosition().x, (1280 - 600) / 2, 1);
    EXPECT_NEAR(form->GetPosition().y, (1024 - 460) / 2, 1);
    EXPECT_EQ(form->Button1->GetFont().GetFaceName(), "IPAMincho");
    EXPECT_EQ(form->GetFont().GetFaceName(), "IPAPGothic");

    // The radio buttons are one group.
    form->RadioButton2->SetValue(true);
    EXPECT_FALSE(form->RadioButton1->GetValue());
}

TEST_F(Form, StartsWithTheClipboardsBytesAndEmptyNameAndLabel)
{
    const std::string cases[] = {
        "(;GM[1]\r\n;B[pd]\r\n;W[dp])\r\n",
        "(;GM[1]\n;B[pd]\n)",
        "(;GM[1]\r;B[pd]\r)",
        "(;C[trailing blanks]   \r\n  \r\n)   ",
        "(;PB[\xe6\x9c\xac\xe5\x9d\x8a\xe7\xae\x97\xe7\xa0\x82]C[\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e])",
        "(;PB[\x95\x5C\x82\xA0]C[\xff\xfe not UTF-8 \x80])", // Shift-JIS and stray bytes
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(::testing::PrintToString(bytes));
        Open(bytes);
        EXPECT_EQ(form->Memo1->GetBytes(), bytes);
        EXPECT_EQ(form->GetTitle(), " Kelvane");
        EXPECT_EQ(wxTheApp->GetAppDisplayName(), "Kelvane");
        EXPECT_EQ(form->NameField->GetValue(), "");
        EXPECT_EQ(form->Label3->GetLabel(), "");
        EXPECT_EQ(form->ColourField->GetValue(), "f8e0e0");
        EXPECT_TRUE(form->RadioButton1->GetValue());
        EXPECT_FALSE(form->RadioButton2->GetValue());
        form.reset();
    }
}

TEST_F(Form, ClipboardWithoutTextLeavesTheRecordBoxEmpty)
{
    Open(); // nothing on this display's clipboard yet
    EXPECT_EQ(form->Memo1->GetBytes(), "");
    form.reset();

    SetClipboard("\x89PNG\r\n\x1a\n", "clipboard", "image/png");
    Open();
    EXPECT_EQ(form->Memo1->GetBytes(), "");
}

TEST_F(Form, MakeFilesWritesSkipsAndFails)
{
    const std::string record = "(;GM[1]C[\"quoted\" & <b>]\r\n;B[pd])\r\n";
    Open(record);
    ScratchFolder::MakePageFolders();
    DialogRecorder dialogs;

    // Skipped: an empty record changes nothing, not even an earlier success.
    form->Label3->SetLabel("Make Files OK");
    form->Memo1->SetBytes("");
    Press(form->Button1);
    EXPECT_EQ(form->Label3->GetLabel(), "Make Files OK");
    EXPECT_FALSE(std::filesystem::exists("SGF"));

    // Written.
    form->Label3->SetLabel("");
    form->Memo1->SetBytes(record);
    form->NameField->ChangeValue(wxString::FromUTF8("棋聖 7.sgf"));
    form->ColourField->ChangeValue("ffffff");
    form->RadioButton2->SetValue(true);
    Press(form->Button1);
    EXPECT_EQ(form->Label3->GetLabel(), "Make Files OK");
    EXPECT_EQ(ReadBytes("SGF/棋聖 7.sgf"), record);
    EXPECT_NE(ReadBytes("HTML/TavlioJpn/棋聖 7.htm").find("<BODY BGCOLOR=\"#ffffff\""), std::string::npos);
    EXPECT_TRUE(dialogs.seen.empty());

    // Failed: the dialog shows the message, and the earlier success no longer shows.
    std::filesystem::remove_all("HTML/TavlioJpn");
    Press(form->Button1);
    ASSERT_EQ(dialogs.seen.size(), 1u);
    EXPECT_EQ(dialogs.seen[0].message, wxString::FromUTF8("ﾌｧｲﾙ ./HTML/TavlioJpn/棋聖 7.htm を作成できません."));
    EXPECT_EQ(dialogs.seen[0].caption, "Kelvane");
    EXPECT_EQ(dialogs.seen[0].style & (wxOK | wxCANCEL | wxYES_NO | wxICON_MASK), wxOK | wxICON_ERROR);
    EXPECT_TRUE(dialogs.seen[0].icon) << "the stop icon is shown";
    EXPECT_EQ(form->Label3->GetLabel(), "");
    EXPECT_EQ(form->Memo1->GetBytes(), record) << "the window keeps its state";
    EXPECT_EQ(form->NameField->GetValue(), wxString::FromUTF8("棋聖 7.sgf"));
}

// A problem's record is written as any other; what was found of its answers, or the
// warning that none is marked right, is the label's tooltip, as the label's own place
// holds only its few words. A game after it, or Reset, takes the note away.
TEST_F(Form, MakeFilesNotesAProblemsAnswersBesideTheLabel)
{
    Open("(;GM[1]SZ[9]AB[cc]AW[dc]C[Black to play];B[ed]C[Correct])");
    ScratchFolder::MakePageFolders();
    form->NameField->ChangeValue("problem");
    Press(form->Button1);
    EXPECT_EQ(form->Label3->GetLabel(), "Make Files OK");
    ASSERT_NE(form->Label3->GetToolTip(), nullptr);
    EXPECT_NE(form->Label3->GetToolTipText().find("comments"), wxString::npos) << form->Label3->GetToolTipText();

    form->Memo1->SetBytes("(;GM[1]SZ[9]AB[cc]AW[dc]C[Black to play];B[ed];W[ee])");
    Press(form->Button1);
    EXPECT_NE(form->Label3->GetToolTipText().find("no line"), wxString::npos) << form->Label3->GetToolTipText();

    form->Memo1->SetBytes("(;GM[1];B[pd];W[dp])");
    Press(form->Button1);
    EXPECT_EQ(form->Label3->GetLabel(), "Make Files OK");
    EXPECT_EQ(form->Label3->GetToolTip(), nullptr);
}

TEST_F(Form, ResetTakesTheNewClipboardAndEmptiesNameAndLabel)
{
    Open("(;C[first])");
    form->NameField->ChangeValue("game");
    form->ColourField->ChangeValue("ffffff");
    form->RadioButton2->SetValue(true);
    form->Label3->SetLabel("Make Files OK");
    form->Memo1->Window().SetFocus();

    SetClipboard("(;C[second]\r\n)");
    Press(form->Button2);
    Pump();
    EXPECT_EQ(form->Memo1->GetBytes(), "(;C[second]\r\n)");
    EXPECT_EQ(form->NameField->GetValue(), "");
    EXPECT_EQ(form->Label3->GetLabel(), "");
    EXPECT_EQ(form->ColourField->GetValue(), "ffffff");
    EXPECT_TRUE(form->RadioButton2->GetValue());
    EXPECT_EQ(wxWindow::FindFocus(), form->NameField);
}

TEST_F(Form, TimerMovesTheFocusOnceOnly)
{
    Open("(;)");
    EXPECT_TRUE(form->Timer1.IsRunning());
    EXPECT_EQ(form->Timer1.GetInterval(), 1000);

    form->Memo1->Window().SetFocus();
    Pump();
    ASSERT_EQ(wxWindow::FindFocus(), &form->Memo1->Window());
    ASSERT_TRUE(PumpUntil([&] { return form->FocusFlag == 1; }, std::chrono::seconds(5))) << "no tick";
    Pump();
    EXPECT_EQ(wxWindow::FindFocus(), form->NameField);

    form->Memo1->Window().SetFocus();
    Pump(std::chrono::milliseconds(1300)); // a later tick changes nothing
    EXPECT_EQ(wxWindow::FindFocus(), &form->Memo1->Window());
    EXPECT_EQ(form->FocusFlag, 1);
}

TEST_F(Form, PasteGoesInByteForByte)
{
    Open("(;)");
    const std::string pasted = "C[a\r\nb\rc\nd]  ";
    SetClipboard(pasted);
    auto* memo = static_cast<DrawnRecordBox*>(form->Memo1); // on GTK the box is drawn
    memo->SetFocus();
    memo->GotoPos(2); // between "(;" and ")"

    wxKeyEvent ctrlV(wxEVT_KEY_DOWN);
    ctrlV.m_keyCode = 'V';
    ctrlV.SetControlDown(true);
    memo->GetEventHandler()->ProcessEvent(ctrlV);
    EXPECT_EQ(form->Memo1->GetBytes(), "(;" + pasted + ")");

    // A middle click pastes the primary selection where it lands.
    SetClipboard("B[\r\n]", "primary");
    form->Memo1->SetBytes("(;)");
    wxMouseEvent middle(wxEVT_MIDDLE_UP);
    middle.SetPosition(memo->PointFromPosition(3));
    memo->GetEventHandler()->ProcessEvent(middle);
    EXPECT_EQ(form->Memo1->GetBytes(), "(;)B[\r\n]");
}

// Keys move the caret through a record of a megabyte on one line, and the box scrolls
// to keep it in sight; a typed character goes in where the caret is.
TEST_F(Form, TheBoxFollowsTheCaretAlongALongLine)
{
    std::string record = "(;GM[1]";
    while (record.size() < (1u << 20))
        record += ";B[pd];W[dp]";
    record += ")";
    Open(record);
    auto* memo = static_cast<DrawnRecordBox*>(form->Memo1); // on GTK the box is drawn
    memo->SetFocus();
    const auto key = [memo](int code, int modifiers, wxEventType type = wxEVT_KEY_DOWN) {
        SendKey(memo, code, modifiers, type);
    };
    const auto caretInSight = [memo] {
        const wxPoint at = memo->PointFromPosition(memo->GetCurrentPos());
        return wxRect(memo->GetClientSize()).Contains(at);
    };

    key(WXK_END, wxMOD_CONTROL);
    EXPECT_EQ(memo->GetCurrentPos(), record.size());
    EXPECT_TRUE(caretInSight());
    key(WXK_LEFT, wxMOD_NONE);
    key('x', wxMOD_NONE, wxEVT_CHAR);
    EXPECT_EQ(memo->GetBytes().substr(record.size() - 2), "]x)");

    key(WXK_HOME, wxMOD_SHIFT); // selects back to the start of the line
    EXPECT_EQ(memo->GetSelectionStart(), 0u);
    EXPECT_TRUE(caretInSight());
    EXPECT_EQ(memo->PointFromPosition(0).x, 2) << "scrolled back to the left edge";
    key(WXK_DELETE, wxMOD_NONE);
    EXPECT_EQ(memo->GetBytes(), ")");
    key('Z', wxMOD_CONTROL);
    EXPECT_EQ(memo->GetBytes().size(), record.size() + 1);
}

// A picture as grey levels, 0 black to 255 white.
struct Grey {
    int width = 0, height = 0;
    std::vector<int> levels;
    explicit Grey(GdkPixbuf* picture)
        : width(gdk_pixbuf_get_width(picture)), height(gdk_pixbuf_get_height(picture)),
          levels(static_cast<std::size_t>(width * height))
    {
        const int stride = gdk_pixbuf_get_rowstride(picture), channels = gdk_pixbuf_get_n_channels(picture);
        const guchar* pixels = gdk_pixbuf_get_pixels(picture);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const guchar* p = pixels + y * stride + x * channels;
                levels[static_cast<std::size_t>(y * width + x)] = (p[0] + p[1] + p[2]) / 3;
            }
    }
    int At(int x, int y) const
    {
        return x < 0 || y < 0 || x >= width || y >= height ? 255 : levels[static_cast<std::size_t>(y * width + x)];
    }
};

// How far `drawn` differs from the text in `reference`, laid over it where they match
// best: the summed difference of grey levels over the reference's text, as a share of
// the text's own ink. Letters drawn alike differ by a few per cent.
double Difference(const Grey& drawn, const Grey& reference)
{
    int left = reference.width, right = -1, top = reference.height, bottom = -1;
    long ink = 0;
    for (int y = 0; y < reference.height; ++y)
        for (int x = 0; x < reference.width; ++x)
            if (reference.At(x, y) < 250) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
                ink += 255 - reference.At(x, y);
            }
    long best = -1;
    for (int dx = -left; dx < 24; ++dx)
        for (int dy = -top; dy < 24; ++dy) {
            long difference = 0;
            for (int y = top; y <= bottom; ++y)
                for (int x = left; x <= right; ++x)
                    difference += std::abs(drawn.At(x + dx, y + dy) - reference.At(x, y));
            if (best < 0 || difference < best)
                best = difference;
        }
    return ink > 0 ? static_cast<double>(best) / static_cast<double>(ink) : 1.0;
}

// The record box draws its letters whole. With the X server's default font settings
// (full hinting) B, D, P, R and K lost their left stems at 16 px; the box must draw as
// text drawn with the system's font configuration is drawn.
TEST_F(Form, RecordBoxDrawsLettersWhole)
{
    const std::string letters = "BDPRKBDPRKBDPRK";
    Open(letters);
    auto* memo = static_cast<DrawnRecordBox*>(form->Memo1); // on GTK the box is drawn
    memo->SetCaretWidth(0);
    memo->Refresh();
    memo->Update();
    Pump();
    GdkWindow* drawn = gtk_widget_get_window(memo->m_wxwindow);
    GdkPixbuf* box = gdk_pixbuf_get_from_window(drawn, 0, 0, gdk_window_get_width(drawn), gdk_window_get_height(drawn));
    ASSERT_NE(box, nullptr);

    // The same letters in the same face and size, drawn by Pango with nothing but the
    // font configuration's settings.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 400, 40);
    cairo_t* context = cairo_create(surface);
    cairo_set_source_rgb(context, 1, 1, 1);
    cairo_paint(context);
    cairo_set_source_rgb(context, 0, 0, 0);
    PangoLayout* layout = pango_cairo_create_layout(context);
    const wxFont font = memo->GetTextFont();
    PangoFontDescription* description = pango_font_description_from_string(font.GetFaceName().utf8_str());
    pango_font_description_set_absolute_size(description, 16 * PANGO_SCALE);
    pango_layout_set_font_description(layout, description);
    pango_layout_set_text(layout, letters.c_str(), -1);
    cairo_move_to(context, 4, 4);
    pango_cairo_show_layout(context, layout);
    cairo_surface_flush(surface);
    GdkPixbuf* reference = gdk_pixbuf_get_from_surface(surface, 0, 0, 400, 40);

    // Drawn alike, the two differ by about 3%; with the left stems lost, by over 20%.
    const double difference = Difference(Grey(box), Grey(reference));
    RecordProperty("difference_percent", static_cast<int>(difference * 100));
    EXPECT_LT(difference, 0.10) << "the letters are not drawn as the font configuration has them";

    g_object_unref(reference);
    pango_font_description_free(description);
    g_object_unref(layout);
    cairo_destroy(context);
    cairo_surface_destroy(surface);
    g_object_unref(box);
}

// Copy and cut put the selected bytes on the clipboard exactly, for this program and
// for any other; selecting makes them the primary selection.
TEST_F(Form, CopyCutAndSelectionPutTheBytesAsTheyAre)
{
    const std::string inner = "C[a\r\nb\rc\n\xe6\x97\xa5 \x95\x5C\xff]  ";
    Open("(;" + inner + ")");
    auto* memo = static_cast<DrawnRecordBox*>(form->Memo1); // on GTK the box is drawn
    memo->SetFocus();
    const auto key = [memo](int code, int modifiers) {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = code;
        event.SetControlDown(modifiers & wxMOD_CONTROL);
        event.SetShiftDown(modifiers & wxMOD_SHIFT);
        memo->GetEventHandler()->ProcessEvent(event);
    };
    const auto otherProgramReads = [](const char* selection) {
        const std::string file = "pasted-elsewhere";
        ShellWhilePumping(std::string("xclip -o -selection ") + selection + " -t UTF8_STRING >" + file +
                          " 2>/dev/null");
        return ReadBytes(file);
    };

    struct Case {
        const char* what;
        int code, modifiers;
        bool removes;
    };
    const Case cases[] = {
        {"Ctrl+C", 'C', wxMOD_CONTROL, false},
        {"Ctrl+Insert", WXK_INSERT, wxMOD_CONTROL, false},
        {"Ctrl+X", 'X', wxMOD_CONTROL, true},
        {"Shift+Delete", WXK_DELETE, wxMOD_SHIFT, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        memo->SetBytes("(;" + inner + ")");
        SetClipboard("something else");
        memo->SetSelection(2, 2 + inner.size());
        key(c.code, c.modifiers);
        EXPECT_EQ(memo->GetBytes(), c.removes ? "(;)" : "(;" + inner + ")");
        EXPECT_EQ(Clipboard::ReadText(), inner);
        EXPECT_EQ(otherProgramReads("clipboard"), inner);
    }

    memo->SetBytes("(;" + inner + ")");
    memo->SetSelection(2, 2 + inner.size());
    ASSERT_TRUE(PumpUntil([&] { return otherProgramReads("primary") == inner; }))
        << "primary selection: " << ::testing::PrintToString(otherProgramReads("primary"));
}

} // namespace
