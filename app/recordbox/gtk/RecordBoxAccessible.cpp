// The record box's accessible object under GTK 3. The box is a wx window whose focus
// widget (wx's drawing area) GTK would show to screen readers as a bare panel. The box
// makes an object of this class when it is made and gives it to its widget; the widget
// class's get_accessible hands it out (see AnswerWithOwnAccessible). The class derives
// from GTK's own widget accessible (focus, visibility, position and the focus events
// stay GTK's) and adds ATK's Text and EditableText, in characters (code points), over
// the box's bytes.
//
// Offsets are converted by a CharacterIndex, which counts only when asked. Until a
// screen reader has asked the text anything, an edit or a caret move costs nothing more
// than before; from then on, the box's changes are told as text-changed::delete and
// ::insert (the removed text is told before it goes, as GTK's text view does),
// text-caret-moved and text-selection-changed.
#include "app/recordbox/gtk/RecordBoxAccessible.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <gtk/gtk-a11y.h>
#include <gtk/gtk.h>

#include "app/platform/Clipboard.h"
#include "app/recordbox/gtk/DrawnRecordBox.h"
#include "app/recordbox/core/RecordCharacterIndex.h"

namespace {

// The box's accessible name: the form has no label for it.
constexpr const char* kName = "Record";

gint ToInt(std::size_t n)
{
    return static_cast<gint>(std::min<std::size_t>(n, INT_MAX));
}

// A coordinate worked out in 64 bits (a client's point less an origin, an x plus a
// width), brought back into an int's range.
gint Clamped(long long n)
{
    return static_cast<gint>(std::clamp<long long>(n, INT_MIN, INT_MAX));
}

// Between the box and its accessible object.
class Link : public RecordBoxObserver {
public:
    Link(DrawnRecordBox& box, AtkObject* accessible) : box_(&box), accessible_(accessible) {}

    // The box, while it lives; from the first question on, its changes are told.
    DrawnRecordBox* Box()
    {
        reading_ = box_ != nullptr;
        return box_;
    }

    std::string_view Bytes() const { return box_->Text().Bytes(); }
    std::size_t CharacterAt(std::size_t byte) { return index_.CharacterAt(Bytes(), byte); }
    std::size_t ByteAt(gint character) { return index_.ByteAt(Bytes(), static_cast<std::size_t>(std::max(0, character))); }
    std::size_t Count() { return CharacterAt(Bytes().size()); }

    // Bytes [from, to) of characters [start, end); an end below zero is the text's end.
    std::pair<std::size_t, std::size_t> Range(gint start, gint end)
    {
        const std::size_t from = ByteAt(start);
        const std::size_t to = end < 0 ? Bytes().size() : ByteAt(end);
        return {from, std::max(from, to)};
    }

    std::string TextOf(std::size_t from, std::size_t to) { return AccessibleText(Bytes().substr(from, to - from)); }

    void TextReplacing(std::size_t at, std::size_t removed) override
    {
        pending_.reset();
        if (!reading_)
            return;
        const std::string_view bytes = Bytes();
        Pending span;
        span.from = CharacterIndex::SpanStart(bytes, at);
        span.oldEnd = CharacterIndex::SpanEnd(bytes, at + removed);
        span.start = index_.CharacterAt(bytes, span.from);
        span.count = index_.CharacterAt(bytes, span.oldEnd) - span.start;
        pending_ = span;
        if (span.count > 0)
            g_signal_emit_by_name(accessible_, "text-changed::delete", ToInt(span.start), ToInt(span.count));
    }

    void TextReplaced(std::size_t at, std::size_t, std::size_t inserted) override
    {
        if (!pending_) {
            index_.Clear();
            return;
        }
        const Pending span = *pending_;
        pending_.reset();
        const std::size_t newEnd = CharacterIndex::SpanEnd(Bytes(), at + inserted);
        const std::size_t count = index_.Replaced(Bytes(), span.from, span.oldEnd, newEnd, span.count);
        if (count > 0)
            g_signal_emit_by_name(accessible_, "text-changed::insert", ToInt(span.start), ToInt(count));
    }

    void CaretMoved() override
    {
        const std::size_t start = box_->GetSelectionStart(), end = box_->GetSelectionEnd();
        if ((start != end || selectionStart_ != selectionEnd_) && (start != selectionStart_ || end != selectionEnd_))
            g_signal_emit_by_name(accessible_, "text-selection-changed");
        selectionStart_ = start;
        selectionEnd_ = end;
        if (!reading_)
            return;
        const std::size_t caret = CharacterAt(box_->GetCurrentPos());
        if (caret != caret_) {
            caret_ = caret;
            g_signal_emit_by_name(accessible_, "text-caret-moved", ToInt(caret));
        }
    }

    void BoxDestroyed() override { box_ = nullptr; }

private:
    struct Pending {
        std::size_t from = 0, oldEnd = 0; // bytes
        std::size_t start = 0, count = 0; // characters
    };

    DrawnRecordBox* box_;
    AtkObject* accessible_;
    CharacterIndex index_;
    bool reading_ = false;
    std::optional<Pending> pending_;
    std::size_t caret_ = static_cast<std::size_t>(-1);
    std::size_t selectionStart_ = 0, selectionEnd_ = 0;
};

struct RecordBoxAccessible {
    GtkWidgetAccessible parent;
    Link* link;
};

struct RecordBoxAccessibleClass {
    GtkWidgetAccessibleClass parent_class;
};

void TextInit(AtkTextIface* iface);
void EditableTextInit(AtkEditableTextIface* iface);

G_DEFINE_TYPE_WITH_CODE(RecordBoxAccessible, record_box_accessible, GTK_TYPE_WIDGET_ACCESSIBLE,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_TEXT, TextInit)
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_EDITABLE_TEXT, EditableTextInit))

void record_box_accessible_init(RecordBoxAccessible* self)
{
    self->link = nullptr;
}

// The link of a live box's accessible object, else null.
template <typename Object> Link* LinkOf(Object* object)
{
    auto* self = reinterpret_cast<RecordBoxAccessible*>(object);
    if (!self->link || !gtk_accessible_get_widget(GTK_ACCESSIBLE(self)) || !self->link->Box())
        return nullptr;
    return self->link;
}

void Finalize(GObject* object)
{
    delete reinterpret_cast<RecordBoxAccessible*>(object)->link;
    G_OBJECT_CLASS(record_box_accessible_parent_class)->finalize(object);
}

AtkStateSet* RefStateSet(AtkObject* object)
{
    AtkStateSet* states = ATK_OBJECT_CLASS(record_box_accessible_parent_class)->ref_state_set(object);
    if (reinterpret_cast<RecordBoxAccessible*>(object)->link && gtk_accessible_get_widget(GTK_ACCESSIBLE(object))) {
        atk_state_set_add_state(states, ATK_STATE_EDITABLE);
        atk_state_set_add_state(states, ATK_STATE_MULTI_LINE);
        atk_state_set_add_state(states, ATK_STATE_SELECTABLE_TEXT);
    }
    return states;
}

void record_box_accessible_class_init(RecordBoxAccessibleClass* type)
{
    G_OBJECT_CLASS(type)->finalize = Finalize;
    ATK_OBJECT_CLASS(type)->ref_state_set = RefStateSet;
}

// Text -------------------------------------------------------------------------------

gchar* Duplicate(const std::string& text)
{
    return g_strndup(text.data(), text.size());
}

gchar* GetText(AtkText* text, gint start, gint end)
{
    Link* link = LinkOf(text);
    if (!link)
        return g_strdup("");
    const auto [from, to] = link->Range(start, end);
    return Duplicate(link->TextOf(from, to));
}

gint GetCharacterCount(AtkText* text)
{
    Link* link = LinkOf(text);
    return link ? ToInt(link->Count()) : 0;
}

gunichar GetCharacterAtOffset(AtkText* text, gint offset)
{
    Link* link = LinkOf(text);
    if (!link)
        return 0;
    const std::size_t at = link->ByteAt(offset);
    if (at >= link->Bytes().size())
        return 0;
    const std::string character = link->TextOf(at, at + CharacterLength(link->Bytes(), at));
    return g_utf8_get_char(character.c_str());
}

// The unit of text at byte `at` in bytes: a character, a word with the blanks after it,
// or a line with its line break (sentences and paragraphs are lines too: records have
// no sentences to speak of).
std::pair<std::size_t, std::size_t> UnitAt(Link& link, std::size_t at, AtkTextGranularity unit)
{
    const RecordText& text = link.Box()->Text();
    switch (unit) {
    case ATK_TEXT_GRANULARITY_CHAR:
        return {at, at < text.Size() ? at + CharacterLength(text.Bytes(), at) : at};
    case ATK_TEXT_GRANULARITY_WORD: {
        const std::size_t start = text.PreviousWord(text.NextWord(at));
        return {start, text.NextWord(start)};
    }
    default: {
        const std::size_t line = text.LineOf(at);
        return {text.LineStart(line), line + 1 < text.LineCount() ? text.LineStart(line + 1) : text.Size()};
    }
    }
}

AtkTextGranularity GranularityOf(AtkTextBoundary boundary)
{
    switch (boundary) {
    case ATK_TEXT_BOUNDARY_CHAR: return ATK_TEXT_GRANULARITY_CHAR;
    case ATK_TEXT_BOUNDARY_WORD_START:
    case ATK_TEXT_BOUNDARY_WORD_END: return ATK_TEXT_GRANULARITY_WORD;
    case ATK_TEXT_BOUNDARY_SENTENCE_START:
    case ATK_TEXT_BOUNDARY_SENTENCE_END: return ATK_TEXT_GRANULARITY_SENTENCE;
    default: return ATK_TEXT_GRANULARITY_LINE;
    }
}

// The unit at character `offset`, or the one before (`step` -1) or after it (1).
gchar* UnitText(AtkText* text, gint offset, AtkTextGranularity unit, int step, gint* startOffset, gint* endOffset)
{
    *startOffset = *endOffset = 0;
    Link* link = LinkOf(text);
    if (!link)
        return g_strdup("");
    const std::size_t size = link->Bytes().size();
    std::pair<std::size_t, std::size_t> range = UnitAt(*link, link->ByteAt(offset), unit);
    if (step < 0)
        range = range.first == 0 ? std::pair<std::size_t, std::size_t>{0, 0}
                                 : UnitAt(*link, link->Box()->Text().PreviousCodePoint(range.first), unit);
    else if (step > 0)
        range = range.second >= size ? std::pair<std::size_t, std::size_t>{size, size} : UnitAt(*link, range.second, unit);
    *startOffset = ToInt(link->CharacterAt(range.first));
    *endOffset = ToInt(link->CharacterAt(range.second));
    return Duplicate(link->TextOf(range.first, range.second));
}

gchar* GetStringAtOffset(AtkText* text, gint offset, AtkTextGranularity unit, gint* start, gint* end)
{
    return UnitText(text, offset, unit, 0, start, end);
}

gchar* GetTextAtOffset(AtkText* text, gint offset, AtkTextBoundary boundary, gint* start, gint* end)
{
    return UnitText(text, offset, GranularityOf(boundary), 0, start, end);
}

gchar* GetTextBeforeOffset(AtkText* text, gint offset, AtkTextBoundary boundary, gint* start, gint* end)
{
    return UnitText(text, offset, GranularityOf(boundary), -1, start, end);
}

gchar* GetTextAfterOffset(AtkText* text, gint offset, AtkTextBoundary boundary, gint* start, gint* end)
{
    return UnitText(text, offset, GranularityOf(boundary), 1, start, end);
}

gint GetCaretOffset(AtkText* text)
{
    Link* link = LinkOf(text);
    return link ? ToInt(link->CharacterAt(link->Box()->GetCurrentPos())) : 0;
}

gboolean SetCaretOffset(AtkText* text, gint offset)
{
    Link* link = LinkOf(text);
    if (!link)
        return FALSE;
    link->Box()->GotoPos(link->ByteAt(offset));
    return TRUE;
}

gint GetNSelections(AtkText* text)
{
    Link* link = LinkOf(text);
    return link && link->Box()->GetSelectionStart() != link->Box()->GetSelectionEnd() ? 1 : 0;
}

gchar* GetSelection(AtkText* text, gint selection, gint* start, gint* end)
{
    *start = *end = 0;
    Link* link = LinkOf(text);
    if (!link || selection != 0)
        return nullptr;
    const std::size_t from = link->Box()->GetSelectionStart(), to = link->Box()->GetSelectionEnd();
    *start = ToInt(link->CharacterAt(from));
    *end = ToInt(link->CharacterAt(to));
    return Duplicate(link->TextOf(from, to));
}

gboolean SetSelection(AtkText* text, gint selection, gint start, gint end)
{
    Link* link = LinkOf(text);
    if (!link || selection != 0)
        return FALSE;
    const auto [from, to] = link->Range(start, end);
    link->Box()->SetSelection(from, to);
    return TRUE;
}

gboolean AddSelection(AtkText* text, gint start, gint end)
{
    // The box has one selection.
    return GetNSelections(text) == 0 && SetSelection(text, 0, start, end);
}

gboolean RemoveSelection(AtkText* text, gint selection)
{
    Link* link = LinkOf(text);
    if (!link || selection != 0 || GetNSelections(text) == 0)
        return FALSE;
    link->Box()->GotoPos(link->Box()->GetCurrentPos());
    return TRUE;
}

// Where the box's client area lies in `coords`' terms: on the screen, in its top-level
// window, or in its parent (the scrolled window).
wxPoint ClientOrigin(DrawnRecordBox& box, AtkCoordType coords)
{
    if (coords == ATK_XY_SCREEN)
        return box.ClientToScreen(wxPoint(0, 0));
    if (coords == ATK_XY_PARENT) {
        GtkWidget* widget = box.m_wxwindow;
        int x = 0, y = 0;
        if (GtkWidget* parent = gtk_widget_get_parent(widget))
            gtk_widget_translate_coordinates(widget, parent, 0, 0, &x, &y);
        return wxPoint(x, y);
    }
    int x = 0, y = 0;
    if (GdkWindow* window = gtk_widget_get_window(gtk_widget_get_toplevel(box.m_wxwindow)))
        gdk_window_get_origin(window, &x, &y);
    return box.ClientToScreen(wxPoint(0, 0)) - wxPoint(x, y);
}

// The box's rectangle of the character at byte `at`, in its client coordinates.
wxRect CharacterRect(DrawnRecordBox& box, std::size_t at)
{
    const RecordText& text = box.Text();
    const wxPoint left = box.PointFromPosition(at);
    const std::size_t line = text.LineOf(at);
    int width = 0;
    if (at < text.LineEnd(line))
        width = std::max(0, box.PointFromPosition(text.NextCharacter(at)).x - left.x);
    return wxRect(left.x, left.y, width, box.GetLineHeight());
}

void GetCharacterExtents(AtkText* text, gint offset, gint* x, gint* y, gint* width, gint* height, AtkCoordType coords)
{
    *x = *y = *width = *height = 0;
    Link* link = LinkOf(text);
    if (!link)
        return;
    const wxRect rect = CharacterRect(*link->Box(), link->ByteAt(offset));
    const wxPoint origin = ClientOrigin(*link->Box(), coords);
    *x = Clamped(static_cast<long long>(rect.x) + origin.x);
    *y = Clamped(static_cast<long long>(rect.y) + origin.y);
    *width = rect.width;
    *height = rect.height;
}

void GetRangeExtents(AtkText* text, gint start, gint end, AtkCoordType coords, AtkTextRectangle* rect)
{
    *rect = AtkTextRectangle{0, 0, 0, 0};
    Link* link = LinkOf(text);
    if (!link)
        return;
    DrawnRecordBox& box = *link->Box();
    const auto [from, to] = link->Range(start, end);
    wxRect area = CharacterRect(box, from);
    if (to > from) {
        const std::size_t last = box.Text().PreviousCodePoint(to);
        area.Union(CharacterRect(box, last));
        if (box.Text().LineOf(from) != box.Text().LineOf(last)) { // lines: the box's whole width
            area.x = 0;
            area.width = box.GetClientSize().x;
        }
    }
    const wxPoint origin = ClientOrigin(box, coords);
    *rect = AtkTextRectangle{Clamped(static_cast<long long>(area.x) + origin.x),
                             Clamped(static_cast<long long>(area.y) + origin.y), area.width, area.height};
}

gint GetOffsetAtPoint(AtkText* text, gint x, gint y, AtkCoordType coords)
{
    Link* link = LinkOf(text);
    if (!link)
        return -1;
    DrawnRecordBox& box = *link->Box();
    // The client's point may lie anywhere in an int's range: worked out in 64 bits.
    const wxPoint origin = ClientOrigin(box, coords);
    const long long px = static_cast<long long>(x) - origin.x, py = static_cast<long long>(y) - origin.y;
    const wxSize size = box.GetClientSize();
    if (px < 0 || py < 0 || px >= size.x || py >= size.y)
        return -1;
    return ToInt(link->CharacterAt(box.PositionFromPoint(wxPoint(static_cast<int>(px), static_cast<int>(py)))));
}

// Whether [low, high) lies in [from, to) as far as `clip` asks: a side it clips must
// not be crossed, one it does not clip need only be reached past.
bool Within(long long low, long long high, long long from, long long to, AtkTextClipType clip)
{
    const bool clipMin = clip == ATK_TEXT_CLIP_MIN || clip == ATK_TEXT_CLIP_BOTH;
    const bool clipMax = clip == ATK_TEXT_CLIP_MAX || clip == ATK_TEXT_CLIP_BOTH;
    if (clipMin ? low < from : (high <= from && !(low == high && low == from)))
        return false;
    return clipMax ? high <= to : low < to;
}

// The text within a rectangle, one range on each line shown there. Worked out from the
// box's layout over the lines the rectangle covers in the box's client area and the
// characters it covers on them: its cost is what the rectangle shows, however long the
// lines (ATK's own answer measures every character of every line the rectangle touches).
AtkTextRange** GetBoundedRanges(AtkText* text, AtkTextRectangle* rect, AtkCoordType coords, AtkTextClipType xClip,
                                AtkTextClipType yClip)
{
    std::vector<AtkTextRange*> ranges;
    Link* link = LinkOf(text);
    if (link && rect) {
        DrawnRecordBox& box = *link->Box();
        const RecordText& record = box.Text();
        const wxPoint origin = ClientOrigin(box, coords);
        // The rectangle in the box's client coordinates, in 64 bits, and what of it the box shows.
        const long long left = static_cast<long long>(rect->x) - origin.x, top = static_cast<long long>(rect->y) - origin.y;
        const long long right = left + std::max(0, rect->width), bottom = top + std::max(0, rect->height);
        const wxSize client = box.GetClientSize();
        const long long lineHeight = std::max(1, box.GetLineHeight());
        const long long shownTop = std::max(top, 0LL), shownBottom = std::min<long long>(bottom, client.y);
        const long long shownLeft = std::max(left, 0LL), shownRight = std::min<long long>(right, client.x);
        for (long long row = shownTop / lineHeight; shownLeft < shownRight && row * lineHeight < shownBottom; ++row) {
            const std::size_t line = box.GetFirstVisibleLine() + static_cast<std::size_t>(row);
            if (line >= record.LineCount())
                break;
            if (!Within(row * lineHeight, (row + 1) * lineHeight, top, bottom, yClip))
                continue;
            // From the character at the rectangle's left edge (one before, for a clip that
            // takes a character cut there) to the first past its right edge.
            const int y = static_cast<int>(row * lineHeight);
            const std::size_t lineStart = record.LineStart(line), lineEnd = record.LineEnd(line);
            std::size_t at = std::clamp(box.PositionFromPoint(wxPoint(static_cast<int>(shownLeft), y)), lineStart, lineEnd);
            if (at > lineStart)
                at = record.PreviousCharacter(at);
            std::size_t from = lineEnd, to = lineEnd;
            for (long long charLeft = box.PointFromPosition(at).x; at < lineEnd;) {
                const std::size_t next = record.NextCharacter(at);
                const long long charRight = box.PointFromPosition(next).x;
                if (charLeft >= right || charLeft >= client.x)
                    break;
                if (Within(charLeft, charRight, left, right, xClip)) {
                    if (from == lineEnd)
                        from = at;
                    to = next;
                } else if (from != lineEnd)
                    break;
                at = next;
                charLeft = charRight;
            }
            if (from == lineEnd)
                continue;
            auto* range = g_new0(AtkTextRange, 1);
            range->start_offset = ToInt(link->CharacterAt(from));
            range->end_offset = ToInt(link->CharacterAt(to));
            range->content = Duplicate(link->TextOf(from, to));
            GetRangeExtents(text, range->start_offset, range->end_offset, coords, &range->bounds);
            ranges.push_back(range);
        }
    }
    auto** list = g_new0(AtkTextRange*, ranges.size() + 1);
    std::copy(ranges.begin(), ranges.end(), list);
    return list;
}

void TextInit(AtkTextIface* iface)
{
    iface->get_text = GetText;
    iface->get_character_count = GetCharacterCount;
    iface->get_character_at_offset = GetCharacterAtOffset;
    iface->get_string_at_offset = GetStringAtOffset;
    iface->get_text_at_offset = GetTextAtOffset;
    iface->get_text_before_offset = GetTextBeforeOffset;
    iface->get_text_after_offset = GetTextAfterOffset;
    iface->get_caret_offset = GetCaretOffset;
    iface->set_caret_offset = SetCaretOffset;
    iface->get_n_selections = GetNSelections;
    iface->get_selection = GetSelection;
    iface->set_selection = SetSelection;
    iface->add_selection = AddSelection;
    iface->remove_selection = RemoveSelection;
    iface->get_character_extents = GetCharacterExtents;
    iface->get_range_extents = GetRangeExtents;
    iface->get_offset_at_point = GetOffsetAtPoint;
    iface->get_bounded_ranges = GetBoundedRanges;
}

// EditableText: each edit goes through the box as one undo step, as UTF-8 bytes -------

void SetTextContents(AtkEditableText* text, const gchar* string)
{
    if (Link* link = LinkOf(text))
        link->Box()->ReplaceBytes(0, link->Bytes().size(), string ? string : "");
}

void InsertText(AtkEditableText* text, const gchar* string, gint length, gint* position)
{
    Link* link = LinkOf(text);
    if (!link || !string || !position)
        return;
    // The client's length is read as far as its string goes: a length below zero means
    // up to the NUL, and no length reaches past it.
    const std::string bytes(string, length < 0 ? std::strlen(string) : strnlen(string, static_cast<std::size_t>(length)));
    const std::size_t at = link->ByteAt(*position);
    link->Box()->ReplaceBytes(at, at, bytes);
    *position = ToInt(link->CharacterAt(at + bytes.size()));
}

void CopyText(AtkEditableText* text, gint start, gint end)
{
    Link* link = LinkOf(text);
    if (!link)
        return;
    const auto [from, to] = link->Range(start, end);
    if (to > from)
        Clipboard::WriteText(std::string(link->Bytes().substr(from, to - from)));
}

void DeleteText(AtkEditableText* text, gint start, gint end)
{
    Link* link = LinkOf(text);
    if (!link)
        return;
    const auto [from, to] = link->Range(start, end);
    if (to > from)
        link->Box()->ReplaceBytes(from, to, std::string());
}

void CutText(AtkEditableText* text, gint start, gint end)
{
    CopyText(text, start, end);
    DeleteText(text, start, end);
}

void PasteText(AtkEditableText* text, gint position)
{
    Link* link = LinkOf(text);
    if (!link)
        return;
    const std::size_t at = link->ByteAt(position);
    if (std::optional<std::string> bytes = Clipboard::ReadText()) {
        if ((link = LinkOf(text))) // the box may have gone while the clipboard answered
            link->Box()->ReplaceBytes(std::min(at, link->Bytes().size()), std::min(at, link->Bytes().size()), *bytes);
    }
}

void EditableTextInit(AtkEditableTextIface* iface)
{
    iface->set_text_contents = SetTextContents;
    iface->insert_text = InsertText;
    iface->copy_text = CopyText;
    iface->cut_text = CutText;
    iface->delete_text = DeleteText;
    iface->paste_text = PasteText;
}

// GTK keeps a widget's accessible object where nothing else can put one, and makes it
// from the widget's class; the box's widget is of wx's class for every window it draws.
// So that class is asked first whether the widget has an accessible object of its own
// (only the record box's has), and otherwise answers as before.
GQuark OwnAccessibleKey()
{
    static const GQuark key = g_quark_from_static_string("kelvane-own-accessible");
    return key;
}

using GetAccessible = AtkObject* (*)(GtkWidget*);

std::unordered_map<GType, GetAccessible>& ClassAnswers()
{
    static std::unordered_map<GType, GetAccessible> answers;
    return answers;
}

AtkObject* OwnOrClassAccessible(GtkWidget* widget)
{
    if (auto* own = static_cast<AtkObject*>(g_object_get_qdata(G_OBJECT(widget), OwnAccessibleKey())))
        return own;
    // The nearest class (the widget's own, or one it derives from) that was asked to answer.
    for (GType type = G_OBJECT_TYPE(widget); type; type = g_type_parent(type))
        if (const auto found = ClassAnswers().find(type); found != ClassAnswers().end())
            return found->second(widget);
    return nullptr;
}

void AnswerWithOwnAccessible(GtkWidget* widget)
{
    GtkWidgetClass* type = GTK_WIDGET_GET_CLASS(widget);
    if (type->get_accessible == OwnOrClassAccessible)
        return;
    ClassAnswers().emplace(G_OBJECT_TYPE(widget), type->get_accessible);
    type->get_accessible = OwnOrClassAccessible;
}

} // namespace

void MakeAccessible(DrawnRecordBox& box)
{
    GtkWidget* widget = box.m_wxwindow;
    if (!widget)
        return;
    auto* accessible = static_cast<AtkObject*>(g_object_new(record_box_accessible_get_type(), "widget", widget, nullptr));
    auto* link = new Link(box, accessible);
    reinterpret_cast<RecordBoxAccessible*>(accessible)->link = link;
    atk_object_initialize(accessible, widget);
    atk_object_set_role(accessible, ATK_ROLE_TEXT);
    atk_object_set_name(accessible, kName);
    // The widget holds it until it is finalized; when the widget is destroyed, the object
    // goes defunct for anyone who still holds it.
    g_object_set_qdata_full(G_OBJECT(widget), OwnAccessibleKey(), accessible, g_object_unref);
    g_signal_connect(widget, "destroy", G_CALLBACK(+[](GtkWidget* destroyed, gpointer) {
                         if (auto* own = g_object_get_qdata(G_OBJECT(destroyed), OwnAccessibleKey()))
                             gtk_accessible_set_widget(GTK_ACCESSIBLE(own), nullptr);
                     }),
                     nullptr);
    AnswerWithOwnAccessible(widget);
    box.SetObserver(link);
}
