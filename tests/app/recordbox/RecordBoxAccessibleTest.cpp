// The record box's accessible object inside the program, through ATK itself: what the
// AT-SPI test (tests/app/accessibility) cannot see from outside: offsets out of range,
// the box going away under a screen reader, and signals only once someone reads.
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/frame.h>

#include "app/recordbox/gtk/DrawnRecordBox.h"
#include "tests/app/WindowTestSupport.h"

namespace {

// "本因坊" in UTF-8, two Shift-JIS bytes (no UTF-8), CR LF, an ESC.
const std::string kRecord = "(;PB[\xe6\x9c\xac\xe5\x9b\xa0\xe5\x9d\x8a]C[\x96\x7b]\r\n;B[pd]\x1b)";
const char* const kShown = "(;PB[\xe6\x9c\xac\xe5\x9b\xa0\xe5\x9d\x8a]C[\xef\xbf\xbd{]\r\n;B[pd]\xe2\x90\x9b)";

class RecordBoxAccessible : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "record box", wxPoint(40, 40), wxSize(600, 320));
        box = new DrawnRecordBox(frame, wxPoint(15, 12), wxSize(565, 263), "Memo1");
        box->SetBytes(kRecord);
        frame->Show();
        ASSERT_TRUE(PumpUntil([this] { return gtk_widget_get_mapped(box->m_wxwindow); }));
        accessible = gtk_widget_get_accessible(box->m_wxwindow);
        ASSERT_TRUE(ATK_IS_TEXT(accessible) && ATK_IS_EDITABLE_TEXT(accessible));
        text = ATK_TEXT(accessible);
    }
    void TearDown() override
    {
        if (frame)
            frame->Destroy();
        Pump();
    }

    std::string Text(gint start, gint end)
    {
        gchar* got = atk_text_get_text(text, start, end);
        std::string result = got;
        g_free(got);
        return result;
    }

    // Each signal as "name start length" (or "name offset"), with the text it names as
    // the box held it when the signal came.
    void Record(const char* name)
    {
        if (std::string(name) == "text-caret-moved")
            g_signal_connect(accessible, name, G_CALLBACK(+[](AtkText*, gint offset, gpointer self) {
                                 static_cast<RecordBoxAccessible*>(self)->told.push_back("caret " +
                                                                                         std::to_string(offset));
                             }),
                             this);
        else
            g_signal_connect(accessible, name, G_CALLBACK(+[](AtkText* object, gint start, gint length, gpointer self) {
                                 gchar* now = atk_text_get_text(object, start, start + length);
                                 static_cast<RecordBoxAccessible*>(self)->told.push_back(
                                     std::to_string(start) + " " + std::to_string(length) + " " + now);
                                 g_free(now);
                             }),
                             this);
    }

    wxFrame* frame = nullptr;
    DrawnRecordBox* box = nullptr;
    AtkObject* accessible = nullptr;
    AtkText* text = nullptr;
    std::vector<std::string> told;
};

TEST_F(RecordBoxAccessible, AnswersInCharactersWhateverTheOffsets)
{
    EXPECT_EQ(atk_object_get_role(accessible), ATK_ROLE_TEXT);
    EXPECT_STREQ(atk_object_get_name(accessible), "Record");
    const std::string shown = kShown;
    const gint count = static_cast<gint>(g_utf8_strlen(kShown, -1));
    EXPECT_EQ(atk_text_get_character_count(text), count);
    const struct {
        gint start, end;
        std::string expected;
    } ranges[] = {
        {0, -1, shown},
        {5, 8, "\xe6\x9c\xac\xe5\x9b\xa0\xe5\x9d\x8a"},
        {count - 2, count + 40, "\xe2\x90\x9b)"},
        {count + 3, -1, ""},
    };
    for (const auto& r : ranges)
        EXPECT_EQ(Text(r.start, r.end), r.expected) << r.start << " " << r.end;
    EXPECT_EQ(atk_text_get_character_at_offset(text, 6), gunichar{0x56E0});
    EXPECT_EQ(atk_text_get_character_at_offset(text, 11), gunichar{0xFFFD});
    EXPECT_EQ(atk_text_get_character_at_offset(text, count), gunichar{0});

    // The caret and the selection, both ways.
    box->GotoPos(kRecord.find('{'));
    EXPECT_EQ(atk_text_get_caret_offset(text), 12);
    ASSERT_TRUE(atk_text_set_selection(text, 0, 5, 9));
    EXPECT_EQ(box->GetSelectionStart(), 5u);
    EXPECT_EQ(box->GetSelectionEnd(), kRecord.find("C["));
    EXPECT_FALSE(atk_text_add_selection(text, 0, 1)); // one selection
    EXPECT_TRUE(atk_text_remove_selection(text, 0));
    EXPECT_EQ(atk_text_get_n_selections(text), 0);

    // Lines, with their line breaks.
    gint start = 0, end = 0;
    gchar* line = atk_text_get_string_at_offset(text, 17, ATK_TEXT_GRANULARITY_LINE, &start, &end);
    EXPECT_STREQ(line, ";B[pd]\xe2\x90\x9b)");
    EXPECT_EQ(start, 16);
    EXPECT_EQ(end, count);
    g_free(line);
}

TEST_F(RecordBoxAccessible, TellsEditsOnceReadAndTheRemovedTextBeforeItGoes)
{
    for (const char* name : {"text-changed::insert", "text-changed::delete", "text-caret-moved"})
        Record(name);
    // Nobody has read the box: typing tells nothing that would need counting.
    box->GotoPos(kRecord.find('{'));
    SendKey(box, 'a', wxMOD_NONE, wxEVT_CHAR);
    EXPECT_TRUE(told.empty()) << told.front();

    EXPECT_EQ(atk_text_get_caret_offset(text), 13);
    SendKey(box, 'b', wxMOD_NONE, wxEVT_CHAR);
    SendKey(box, 'Z', wxMOD_CONTROL); // takes "ab" back, one step
    // An edit through EditableText, over bytes that are no text.
    atk_editable_text_delete_text(ATK_EDITABLE_TEXT(accessible), 11, 12);
    const std::vector<std::string> expected = {
        "13 1 b",
        "caret 14", // typed
        "12 2 ab",
        "caret 12", // undone: told while still there
        "11 1 \xef\xbf\xbd",
        "caret 11", // EditableText
    };
    EXPECT_EQ(told, expected);
    EXPECT_EQ(box->GetBytes(), "(;PB[\xe6\x9c\xac\xe5\x9b\xa0\xe5\x9d\x8a]C[{]\r\n;B[pd]\x1b)");
}

TEST_F(RecordBoxAccessible, GoesDefunctWithTheBox)
{
    g_object_ref(accessible); // as a screen reader holds it
    frame->Destroy();
    frame = nullptr;
    Pump();
    AtkStateSet* states = atk_object_ref_state_set(accessible);
    EXPECT_TRUE(atk_state_set_contains_state(states, ATK_STATE_DEFUNCT));
    g_object_unref(states);
    EXPECT_EQ(Text(0, -1), "");
    EXPECT_EQ(atk_text_get_caret_offset(text), 0);
    atk_editable_text_insert_text(ATK_EDITABLE_TEXT(accessible), "x", 1, nullptr);
    g_object_unref(accessible);
}

// A client's string is read no further than it goes, whatever length comes with it (a
// length below zero means "up to the NUL"): bytes past it are no one's text.
TEST_F(RecordBoxAccessible, InsertsNoMoreOfAClientsStringThanItHolds)
{
    // The string, then bytes that are not the client's string but lie after it in memory.
    const std::string memory = std::string("ab") + '\0' + std::string(300, 'z');
    const struct {
        const char* string;
        gint length;
        std::string inserted;
    } cases[] = {
        {memory.c_str(), 100000, "ab"},  {memory.c_str(), 200, "ab"}, {memory.c_str(), -1, "ab"},
        {memory.c_str(), -7, "ab"},      {memory.c_str(), 1, "a"},    {memory.c_str(), 0, ""},
        {"\xe6\x9c\xac", 2, "\xe6\x9c"}, // bytes as they come, even cut short
    };
    for (const auto& c : cases) {
        box->SetBytes(kRecord);
        gint position = 2;
        atk_editable_text_insert_text(ATK_EDITABLE_TEXT(accessible), c.string, c.length, &position);
        const std::string expected = kRecord.substr(0, 2) + c.inserted + kRecord.substr(2);
        EXPECT_TRUE(box->GetBytes() == expected)
            << c.length << ": " << box->GetLength() << " bytes";                   // not the memory past it
        EXPECT_EQ(position, 2 + static_cast<gint>(c.inserted.size())) << c.length; // each byte here a character
    }
}

// Points and rectangles come from the client as it likes: anywhere in the range of an
// int, and a rectangle whose right or bottom edge lies past it.
TEST_F(RecordBoxAccessible, AnswersPointsAndRectanglesAnywhere)
{
    const gint far[] = {INT_MIN, INT_MIN + 1, -1, INT_MAX - 1, INT_MAX};
    for (const AtkCoordType coords : {ATK_XY_SCREEN, ATK_XY_WINDOW, ATK_XY_PARENT}) {
        for (const gint x : far)
            for (const gint y : far)
                EXPECT_EQ(atk_text_get_offset_at_point(text, x, y, coords), -1) << x << " " << y;
        for (const gint x : far) {
            AtkTextRectangle rect{x, x, INT_MAX, INT_MAX};
            AtkTextRange** ranges =
                atk_text_get_bounded_ranges(text, &rect, coords, ATK_TEXT_CLIP_NONE, ATK_TEXT_CLIP_NONE);
            atk_text_free_ranges(ranges);
        }
    }
}

// The text within a rectangle, line by line, as the box shows it: a character cut by the
// rectangle's edge is in it or not as the clip types say.
TEST_F(RecordBoxAccessible, GivesTheTextWithinARectangle)
{
    box->SetBytes("(;B[pd]\n(;B[pd]C[abc]\n;B[qq])"); // the same characters begin both lines
    Pump();
    const auto extents = [&](gint offset) {
        AtkTextRectangle r{};
        atk_text_get_character_extents(text, offset, &r.x, &r.y, &r.width, &r.height, ATK_XY_WINDOW);
        return r;
    };
    // From inside character 2 of the first line to inside character 5 of it, partly
    // covering the second line.
    const AtkTextRectangle from = extents(2), to = extents(5), below = extents(10);
    ASSERT_GT(from.width, 2);
    ASSERT_GT(to.width, 2);
    const AtkTextRectangle rect{from.x + 1, from.y + 1, to.x + 1 - (from.x + 1), below.y + 2 - (from.y + 1)};
    using Range = std::pair<gint, gint>;
    const struct {
        AtkTextClipType x, y;
        std::vector<Range> ranges;
    } cases[] = {
        {ATK_TEXT_CLIP_NONE, ATK_TEXT_CLIP_NONE, {{2, 6}, {10, 14}}},
        {ATK_TEXT_CLIP_MIN, ATK_TEXT_CLIP_NONE, {{3, 6}, {11, 14}}},
        {ATK_TEXT_CLIP_MAX, ATK_TEXT_CLIP_NONE, {{2, 5}, {10, 13}}},
        {ATK_TEXT_CLIP_BOTH, ATK_TEXT_CLIP_NONE, {{3, 5}, {11, 13}}},
        {ATK_TEXT_CLIP_NONE, ATK_TEXT_CLIP_MIN, {{10, 14}}}, // the first line begins above it
        {ATK_TEXT_CLIP_NONE, ATK_TEXT_CLIP_MAX, {{2, 6}}},   // the second ends below it
        {ATK_TEXT_CLIP_NONE, ATK_TEXT_CLIP_BOTH, {}},
    };
    const std::string shown = "(;B[pd]\n(;B[pd]C[abc]\n;B[qq])";
    for (const auto& c : cases) {
        AtkTextRectangle asked = rect;
        AtkTextRange** ranges = atk_text_get_bounded_ranges(text, &asked, ATK_XY_WINDOW, c.x, c.y);
        std::vector<Range> got;
        for (AtkTextRange** range = ranges; range && *range; ++range) {
            got.emplace_back((*range)->start_offset, (*range)->end_offset);
            EXPECT_EQ((*range)->content,
                      shown.substr(static_cast<std::size_t>((*range)->start_offset),
                                   static_cast<std::size_t>((*range)->end_offset - (*range)->start_offset)));
            EXPECT_EQ((*range)->bounds.x, extents((*range)->start_offset).x);
            EXPECT_EQ((*range)->bounds.y, extents((*range)->start_offset).y);
        }
        EXPECT_EQ(got, c.ranges) << c.x << " " << c.y;
        atk_text_free_ranges(ranges);
    }
}

// On a record of one long line, the text within a small rectangle costs what the
// rectangle holds, not what the line does: no character outside it is measured through
// the text interface (as ATK's own answer measures every character of the line).
TEST_F(RecordBoxAccessible, ARectangleCostsWhatItHolds)
{
    std::string record = "(;GM[1]";
    while (record.size() < 60000)
        record += ";B[pd];W[dp]C[\xe7\xa2\x81]";
    box->SetBytes(record + ")");
    Pump();
    static int measured = 0;
    AtkTextIface* iface = ATK_TEXT_GET_IFACE(text);
    const auto extents = iface->get_character_extents;
    static decltype(extents) original = extents;
    iface->get_character_extents = [](AtkText* t, gint offset, gint* x, gint* y, gint* w, gint* h, AtkCoordType c) {
        ++measured;
        original(t, offset, x, y, w, h, c);
    };
    AtkTextRectangle rect{};
    atk_text_get_character_extents(text, 3, &rect.x, &rect.y, &rect.width, &rect.height, ATK_XY_WINDOW);
    rect.width = 200;
    measured = 0;
    AtkTextRange** ranges =
        atk_text_get_bounded_ranges(text, &rect, ATK_XY_WINDOW, ATK_TEXT_CLIP_NONE, ATK_TEXT_CLIP_NONE);
    iface->get_character_extents = extents;
    ASSERT_TRUE(ranges && ranges[0]);
    EXPECT_EQ(ranges[0]->start_offset, 3);
    EXPECT_LT(ranges[0]->end_offset, 200);
    EXPECT_LT(measured, 1000);
    atk_text_free_ranges(ranges);
}

} // namespace
