// The record box's editor without a window: every key binding, from the text, caret and
// selection before to the text, caret and selection after, and what Undo takes back.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/recordbox/pango/RecordDocument.h"
#include "app/recordbox/pango/RecordEditor.h"
#include "tests/support/FakeMeasure.h"

namespace {

// A window of two lines a page, with a clipboard and the focus's moves of its own.
class FakeView : public RecordView {
public:
    // The same six bytes as Case::clipboard's default, so a case that neither copies nor cuts
    // expects the clipboard unchanged, and each paste case inserts exactly "PASTED".
    std::string clipboard = "PASTED";
    std::vector<int> pages;  // the view's page steps
    std::vector<bool> focus; // the focus's moves: backward or not
    // Counts of the editor's calls into the view; overwriteSwitched is checked after Insert
    // switches to typing over.
    int replacing = 0, replaced = 0, overwriteSwitched = 0;

    void TextReplacing(std::size_t, std::size_t) override { ++replacing; }
    void TextReplaced(const RecordText::Change&) override { ++replaced; }
    void SelectionMoved() override { }
    void OverwriteSwitched() override { ++overwriteSwitched; }
    // Two lines a page gives the Page Up case its numbers: in "a\nb\nc\nd", from byte 6 on the
    // fourth line, two lines up is the second line at byte 2; Page Down from byte 0 reaches byte
    // 4.
    std::size_t PageLines() const override { return 2; }
    void ScrollPage(int direction) override { pages.push_back(direction); }
    void WriteClipboard(const std::string& bytes) override { clipboard = bytes; }
    // Always returns a value, so every paste here finds text on the clipboard.
    std::optional<std::string> ReadClipboard() override { return clipboard; }
    void FocusNext(bool backward) override { focus.push_back(backward); }
};

using K = EditKey;
// Plain ints rather than the enum type, so cases can combine them as ctrl | shift.
constexpr int none = EditModifier::kNone, shift = EditModifier::kShift, ctrl = EditModifier::kCtrl,
              alt = EditModifier::kAlt;

struct Press {
    EditKey key;
    int modifiers;
};

struct Case {
    const char* name;
    std::string before;
    // Byte offsets. The anchor is the end that stays and the caret the end that moves: Shift+Left
    // from 3 leaves anchor 3 and caret 2.
    std::size_t anchor, caret;      // before
    // Each string is typed before any key; two pieces typed in a row are taken back by a single
    // Ctrl+Z, as the "c", "d" case shows.
    std::vector<std::string> typed; // typed at the caret first, one step
    std::vector<Press> keys;        // the last is the binding tested
    std::string after;
    std::size_t anchorAfter, caretAfter;
    // An empty list means the binding left nothing for Undo to take back.
    std::vector<std::string> undone; // the text after each Undo, until none is left
    std::string clipboard = "PASTED";
};

// Three bytes: "e" and then two bytes for U+0301. Left from 4 stops at 3, and from 3 crosses the
// whole cluster to 0. Backspace at 3, though, removes only the two-byte mark and leaves "ex".
const std::string kAcute = "e\xcc\x81"; // e and a combining acute: one character

// Each column case relies on line starts. In "abc\r\ndef" the caret at 7 is column 2, since the
// line starts at 5, so Up lands on 2. In "abcd\nx\nabcd", Down twice from column 3 passes the
// short line and returns to column 3 at byte 10.
const Case kCases[] = {
    // Moving the caret.
    {"Left steps back a character", kAcute + "x", 4, 4, {}, {{K::Left, none}}, kAcute + "x", 3, 3, {}},
    {"Left over a cluster", kAcute + "x", 3, 3, {}, {{K::Left, none}}, kAcute + "x", 0, 0, {}},
    {"Left with a selection goes to its start", "abcd", 1, 3, {}, {{K::Left, none}}, "abcd", 1, 1, {}},
    {"Shift+Left extends", "abcd", 3, 3, {}, {{K::Left, shift}}, "abcd", 3, 2, {}},
    {"Ctrl+Left to the word's start", "ab cd", 5, 5, {}, {{K::Left, ctrl}}, "ab cd", 3, 3, {}},
    {"Ctrl+Shift+Left extends by a word", "ab cd", 5, 5, {}, {{K::Left, ctrl | shift}}, "ab cd", 5, 3, {}},
    {"Right over a cluster", kAcute + "x", 0, 0, {}, {{K::Right, none}}, kAcute + "x", 3, 3, {}},
    {"Right with a selection goes to its end", "abcd", 3, 1, {}, {{K::Right, none}}, "abcd", 3, 3, {}},
    {"Shift+Right extends", "abcd", 1, 1, {}, {{K::Right, shift}}, "abcd", 1, 2, {}},
    {"Ctrl+Right to the next word", "ab cd", 0, 0, {}, {{K::Right, ctrl}}, "ab cd", 3, 3, {}},
    {"Up keeps to the column", "abc\r\ndef", 7, 7, {}, {{K::Up, none}}, "abc\r\ndef", 2, 2, {}},
    {"Shift+Up extends", "abc\r\ndef", 7, 7, {}, {{K::Up, shift}}, "abc\r\ndef", 7, 2, {}},
    {"Down keeps to the column", "abc\r\ndef", 1, 1, {}, {{K::Down, none}}, "abc\r\ndef", 6, 6, {}},
    {"Down to a shorter line and on keeps the column",
     "abcd\nx\nabcd",
     3,
     3,
     {},
     {{K::Down, none}, {K::Down, none}},
     "abcd\nx\nabcd",
     10,
     10,
     {}},
    {"Page Up goes a page of lines up", "a\nb\nc\nd", 6, 6, {}, {{K::PageUp, none}}, "a\nb\nc\nd", 2, 2, {}},
    {"Page Down goes a page of lines down", "a\nb\nc\nd", 0, 0, {}, {{K::PageDown, shift}}, "a\nb\nc\nd", 0, 4, {}},
    {"Home to the line's start", "ab\r\ncd", 5, 5, {}, {{K::Home, none}}, "ab\r\ncd", 4, 4, {}},
    {"Shift+Home extends", "ab\r\ncd", 5, 5, {}, {{K::Home, shift}}, "ab\r\ncd", 5, 4, {}},
    {"Ctrl+Home to the text's start", "ab\r\ncd", 5, 5, {}, {{K::Home, ctrl}}, "ab\r\ncd", 0, 0, {}},
    {"End to the line's end, before its break", "ab\r\ncd", 0, 0, {}, {{K::End, none}}, "ab\r\ncd", 2, 2, {}},
    {"Ctrl+End to the text's end", "ab\r\ncd", 0, 0, {}, {{K::End, ctrl}}, "ab\r\ncd", 6, 6, {}},

    // Deleting.
    {"Backspace takes back a code point", kAcute + "x", 3, 3, {}, {{K::Backspace, none}}, "ex", 1, 1, {kAcute + "x"}},
    {"Backspace takes a CR LF whole", "a\r\nb", 3, 3, {}, {{K::Backspace, none}}, "ab", 1, 1, {"a\r\nb"}},
    {"Backspaces in a row are one step",
     "abcd",
     4,
     4,
     {},
     {{K::Backspace, none}, {K::Backspace, shift}},
     "ab",
     2,
     2,
     {"abcd"}},
    {"Backspace deletes a selection", "abcd", 1, 3, {}, {{K::Backspace, none}}, "ad", 1, 1, {"abcd"}},
    {"Ctrl+Backspace deletes to the word's start", "ab cd", 5, 5, {}, {{K::Backspace, ctrl}}, "ab ", 3, 3, {"ab cd"}},
    {"Delete takes a cluster whole", kAcute + "x", 0, 0, {}, {{K::Delete, none}}, "x", 0, 0, {kAcute + "x"}},
    {"Delete deletes a selection", "abcd", 3, 1, {}, {{K::Delete, none}}, "ad", 1, 1, {"abcd"}},
    {"Ctrl+Delete deletes to the next word", "ab cd", 0, 0, {}, {{K::Delete, ctrl}}, "cd", 0, 0, {"ab cd"}},
    {"Shift+Delete cuts", "abcd", 0, 2, {}, {{K::Delete, shift}}, "cd", 0, 0, {"abcd"}, "ab"},

    // Typing keys.
    {"Return types CR LF over the selection", "abc", 1, 2, {}, {{K::Return, none}}, "a\r\nc", 3, 3, {"abc"}},
    {"Return joins the typing before it", "ab", 1, 1, {"x"}, {{K::Return, shift}}, "ax\r\nb", 4, 4, {"ab"}},
    {"Tab moves the focus on", "ab", 1, 1, {}, {{K::Tab, none}}, "ab", 1, 1, {}},
    {"Shift+Tab moves the focus back", "ab", 1, 1, {}, {{K::Tab, shift}}, "ab", 1, 1, {}},
    {"Ctrl+Tab types a tab", "ab", 1, 1, {}, {{K::Tab, ctrl}}, "a\tb", 2, 2, {"ab"}},
    {"Insert switches to typing over", "abc", 0, 0, {}, {{K::Insert, none}}, "abc", 0, 0, {}},
    {"Ctrl+Insert copies", "abcd", 1, 3, {}, {{K::Insert, ctrl}}, "abcd", 1, 3, {}, "bc"},
    {"Shift+Insert pastes over the selection", "abcd", 1, 3, {}, {{K::Insert, shift}}, "aPASTEDd", 7, 7, {"abcd"}},

    // Letters with Ctrl.
    {"Ctrl+A selects all", "ab\r\ncd", 2, 2, {}, {{K::A, ctrl}}, "ab\r\ncd", 0, 6, {}},
    {"Ctrl+C copies", "abcd", 3, 1, {}, {{K::C, ctrl}}, "abcd", 3, 1, {}, "bc"},
    {"Ctrl+C without a selection keeps the clipboard", "abcd", 2, 2, {}, {{K::C, ctrl}}, "abcd", 2, 2, {}},
    {"Ctrl+X cuts", "abcd", 1, 3, {}, {{K::X, ctrl}}, "ad", 1, 1, {"abcd"}, "bc"},
    {"Ctrl+V pastes", "ab", 1, 1, {}, {{K::V, ctrl}}, "aPASTEDb", 7, 7, {"ab"}},
    {"Ctrl+Z undoes the typing as one step", "ab", 2, 2, {"c", "d"}, {{K::Z, ctrl}}, "ab", 2, 2, {}},
    {"Ctrl+Shift+Z redoes", "ab", 2, 2, {"c"}, {{K::Z, ctrl}, {K::Z, ctrl | shift}}, "abc", 3, 3, {"ab"}},
    {"Ctrl+Y redoes", "ab", 2, 2, {"c"}, {{K::Z, ctrl}, {K::Y, ctrl}}, "abc", 3, 3, {"ab"}},
};

TEST(RecordEditor, EveryKeyDoesWhatItsBindingSays)
{
    // Each case builds its own measure, document, view and editor, so no undo history or clipboard
    // carries over from one case to the next.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        CodePointMeasure measure;
        RecordDocument document(measure);
        document.Layout().Reset(64);
        FakeView view;
        RecordEditor editor(document, view);
        editor.Assign(c.before);
        editor.Select(c.anchor, c.caret);
        for (const std::string& typed : c.typed)
            editor.Type(typed);
        for (const Press& press : c.keys)
            EXPECT_TRUE(editor.Key(press.key, press.modifiers));
        EXPECT_EQ(editor.Text().Bytes(), c.after);
        EXPECT_EQ(editor.Anchor(), c.anchorAfter);
        EXPECT_EQ(editor.Caret(), c.caretAfter);
        EXPECT_EQ(view.clipboard, c.clipboard);
        std::vector<std::string> undone;
        // Undo runs until nothing is left, with a bound of eight so that a history that never
        // empties still ends the loop. The text after each step is then compared with the case's
        // list.
        while (editor.Text().CanUndo() && undone.size() < 8) {
            editor.Undo();
            undone.push_back(editor.Text().Bytes());
        }
        EXPECT_EQ(undone, c.undone);
    }
}

// What the keys ask of the view, and keys that are no binding.
TEST(RecordEditor, KeysAskTheViewAndOthersAreLeftAlone)
{
    CodePointMeasure measure;
    RecordDocument document(measure);
    FakeView view;
    RecordEditor editor(document, view);
    editor.Assign("a\nb\nc\nd");
    // Tab moves the focus forward and Shift+Tab moves it back, recorded as false and then true.
    EXPECT_TRUE(editor.Key(K::Tab, none));
    EXPECT_TRUE(editor.Key(K::Tab, shift));
    EXPECT_EQ(view.focus, (std::vector<bool>{false, true}));
    // Page Down scrolls with +1; Page Up with Ctrl still scrolls, with -1.
    EXPECT_TRUE(editor.Key(K::PageDown, none));
    EXPECT_TRUE(editor.Key(K::PageUp, ctrl));
    EXPECT_EQ(view.pages, (std::vector<int>{1, -1}));
    // A letter without Ctrl, Shift+Z, anything with Alt, and Ctrl+Shift on Insert or Tab are no
    // bindings. Key returns false for each, and the text must stay as it was.
    for (const Press& press : {Press{K::A, none}, Press{K::Z, shift}, Press{K::Left, alt},
                               Press{K::Insert, ctrl | shift}, Press{K::Delete, alt}, Press{K::Tab, ctrl | shift}})
        EXPECT_FALSE(editor.Key(press.key, press.modifiers)) << static_cast<int>(press.key);
    EXPECT_EQ(editor.Text().Bytes(), "a\nb\nc\nd");
}

// Typing over replaces the character after the caret, a cluster whole, never a line
// break, and is undone as one step.
TEST(RecordEditor, TypingOverReplacesWholeCharactersUpToTheLineEnd)
{
    CodePointMeasure measure;
    RecordDocument document(measure);
    FakeView view;
    RecordEditor editor(document, view);
    // Typed over one at a time: x replaces "a", y replaces the whole three-byte cluster, and z
    // lands before the CR LF instead of replacing it, giving "xyz\r\nb".
    editor.Assign("a" + kAcute + "\r\nb");
    editor.Key(K::Insert, none);
    EXPECT_TRUE(editor.Overwrite());
    EXPECT_EQ(view.overwriteSwitched, 1);
    for (const char* typed : {"x", "y", "z"})
        editor.Type(typed);
    EXPECT_EQ(editor.Text().Bytes(), "xyz\r\nb");
    // A single Undo restores all three replacements together.
    editor.Undo();
    EXPECT_EQ(editor.Text().Bytes(), "a" + kAcute + "\r\nb");
}

// Double and triple clicks select words and lines; dragging on from them selects whole
// units; a selection dropped elsewhere moves or is copied there as one step.
TEST(RecordEditor, UnitsAndDropsOfTheSelection)
{
    CodePointMeasure measure;
    RecordDocument document(measure);
    FakeView view;
    RecordEditor editor(document, view);
    editor.Assign("ab cd ef\r\ngh");
    // Offset 4 lies inside "cd", so the word selection is [3, 5).
    editor.SelectUnit(4, RecordEditor::Unit::Word);
    using Selection = std::pair<std::size_t, std::size_t>;
    EXPECT_EQ(Selection(editor.Anchor(), editor.Caret()), Selection(3, 5));
    // Dragging back to 1 extends by whole words: the anchor moves to the far end of the first
    // word, 5, and the caret to the start of "ab", 0.
    editor.ExtendSelection(1);
    EXPECT_EQ(Selection(editor.Anchor(), editor.Caret()), Selection(5, 0));
    // The line selection runs to 10, past the CR LF, so the break is selected with its line.
    editor.SelectUnit(1, RecordEditor::Unit::Line);
    EXPECT_EQ(Selection(editor.Anchor(), editor.Caret()), Selection(0, 10));

    editor.Select(0, 2); // "ab"
    // The drop offset 8 counts in the text before the move; once "ab" is taken out ahead of it,
    // the bytes land at 6, between "ef" and the CR LF, and stay selected.
    EXPECT_TRUE(editor.DropSelection(8, false));
    EXPECT_EQ(editor.Text().Bytes(), " cd efab\r\ngh");
    EXPECT_EQ(editor.SelectedBytes(), "ab");
    // The selection now spans [6, 8), and 7 falls inside it, so nothing moves and the call returns
    // false.
    EXPECT_FALSE(editor.DropSelection(7, false)) << "dropped within itself";
    EXPECT_TRUE(editor.DropSelection(0, true));
    EXPECT_EQ(editor.Text().Bytes(), "ab cd efab\r\ngh");
    // Two Undos restore the text because the move and the copy were each a single step.
    editor.Undo();
    editor.Undo();
    EXPECT_EQ(editor.Text().Bytes(), "ab cd ef\r\ngh");

    // A drag moves the bytes it took, though the selection changed under it since, and
    // bounds past the text are held to it.
    editor.Select(9, 12);
    // Moves the bytes [3, 5), "cd", to 0 whatever is selected, and the selection follows them.
    EXPECT_TRUE(editor.MoveBytes(3, 5, 0, false));
    EXPECT_EQ(editor.Text().Bytes(), "cdab  ef\r\ngh");
    EXPECT_EQ(editor.SelectedBytes(), "cd");
    // End 99 and target 99 are held to the text's end, 12, so the copy takes "gh" at [10, 12) and
    // appends it.
    EXPECT_TRUE(editor.MoveBytes(10, 99, 99, true));
    EXPECT_EQ(editor.Text().Bytes(), "cdab  ef\r\nghgh");
    EXPECT_EQ(editor.SelectedBytes(), "gh");
}

} // namespace
