// ATK's Text interface of the record box's accessible object: its text, caret,
// selection and where its characters lie, read from the box in characters through the
// AccessibleLink.
#include <algorithm>
#include <climits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtk/gtk.h>

#include "app/recordbox/pango/RecordCharacters.h"
#include "app/recordbox/gtk/AccessibleLink.h"

namespace {

gint ToInt(std::size_t n)
{
    return AccessibleLink::ToInt(n);
}

// A coordinate worked out in 64 bits (a client's point less an origin, an x plus a
// width), brought back into an int's range.
gint Clamped(long long n)
{
    return static_cast<gint>(std::clamp<long long>(n, INT_MIN, INT_MAX));
}

gchar* Duplicate(const std::string& text)
{
    return g_strndup(text.data(), text.size());
}

gchar* GetText(AtkText* text, gint start, gint end)
{
    AccessibleLink* link = LinkOf(text);
    if (!link)
        return g_strdup("");
    const auto [from, to] = link->Range(start, end);
    return Duplicate(link->TextOf(from, to));
}

gint GetCharacterCount(AtkText* text)
{
    AccessibleLink* link = LinkOf(text);
    return link ? ToInt(link->Count()) : 0;
}

gunichar GetCharacterAtOffset(AtkText* text, gint offset)
{
    AccessibleLink* link = LinkOf(text);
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
std::pair<std::size_t, std::size_t> UnitAt(AccessibleLink& link, std::size_t at, AtkTextGranularity unit)
{
    const RecordText& text = link.Box()->Text();
    switch (unit) {
    case ATK_TEXT_GRANULARITY_CHAR: return {at, at < text.Size() ? at + CharacterLength(text.Bytes(), at) : at};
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
    AccessibleLink* link = LinkOf(text);
    if (!link)
        return g_strdup("");
    const std::size_t size = link->Bytes().size();
    std::pair<std::size_t, std::size_t> range = UnitAt(*link, link->ByteAt(offset), unit);
    if (step < 0)
        range = range.first == 0 ? std::pair<std::size_t, std::size_t>{0, 0}
                                 : UnitAt(*link, link->Box()->Text().PreviousCodePoint(range.first), unit);
    else if (step > 0)
        range =
            range.second >= size ? std::pair<std::size_t, std::size_t>{size, size} : UnitAt(*link, range.second, unit);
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
    AccessibleLink* link = LinkOf(text);
    return link ? ToInt(link->CharacterAt(link->Box()->GetCurrentPos())) : 0;
}

gboolean SetCaretOffset(AtkText* text, gint offset)
{
    AccessibleLink* link = LinkOf(text);
    if (!link)
        return FALSE;
    link->Box()->GotoPos(link->ByteAt(offset));
    return TRUE;
}

gint GetNSelections(AtkText* text)
{
    AccessibleLink* link = LinkOf(text);
    return link && link->Box()->GetSelectionStart() != link->Box()->GetSelectionEnd() ? 1 : 0;
}

gchar* GetSelection(AtkText* text, gint selection, gint* start, gint* end)
{
    *start = *end = 0;
    AccessibleLink* link = LinkOf(text);
    if (!link || selection != 0)
        return nullptr;
    const std::size_t from = link->Box()->GetSelectionStart(), to = link->Box()->GetSelectionEnd();
    *start = ToInt(link->CharacterAt(from));
    *end = ToInt(link->CharacterAt(to));
    return Duplicate(link->TextOf(from, to));
}

gboolean SetSelection(AtkText* text, gint selection, gint start, gint end)
{
    AccessibleLink* link = LinkOf(text);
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
    AccessibleLink* link = LinkOf(text);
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
    AccessibleLink* link = LinkOf(text);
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
    AccessibleLink* link = LinkOf(text);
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
    AccessibleLink* link = LinkOf(text);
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
    AccessibleLink* link = LinkOf(text);
    if (link && rect) {
        DrawnRecordBox& box = *link->Box();
        const RecordText& record = box.Text();
        const wxPoint origin = ClientOrigin(box, coords);
        // The rectangle in the box's client coordinates, in 64 bits, and what of it the box shows.
        const long long left = static_cast<long long>(rect->x) - origin.x,
                        top = static_cast<long long>(rect->y) - origin.y;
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
            std::size_t at =
                std::clamp(box.PositionFromPoint(wxPoint(static_cast<int>(shownLeft), y)), lineStart, lineEnd);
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

} // namespace

void InitAccessibleText(AtkTextIface* iface)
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
