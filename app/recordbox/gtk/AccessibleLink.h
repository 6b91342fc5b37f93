#pragma once

#include <algorithm>
#include <climits>
#include <string>
#include <string_view>
#include <utility>

#include <atk/atk.h>

#include "app/recordbox/pango/RecordView.h"
#include "app/recordbox/pango/AccessibleOffsets.h"
#include "app/recordbox/gtk/DrawnRecordBox.h"

// Between the drawn record box and its accessible object: the object's questions reach
// the box through it, in characters converted by AccessibleOffsets, and the box's
// changes come back through it as ATK's signals (text-changed::delete, told before the
// text goes, as GTK's text view tells it, ::insert, text-caret-moved and
// text-selection-changed).
class AccessibleLink : public RecordChanges {
public:
    AccessibleLink(DrawnRecordBox& box, AtkObject* accessible) : box_(&box), accessible_(accessible) { }

    // The box, or null once it has gone.
    DrawnRecordBox* Box() const { return box_; }
    // A screen reader asked something: from now on the box's changes are told.
    void Asked() { offsets_.Asked(); }

    std::string_view Bytes() const { return box_->Text().Bytes(); }
    std::size_t CharacterAt(std::size_t byte) { return offsets_.CharacterAt(Bytes(), byte); }
    std::size_t ByteAt(gint character) { return offsets_.ByteAt(Bytes(), character); }
    std::size_t Count() { return offsets_.Count(Bytes()); }
    std::pair<std::size_t, std::size_t> Range(gint start, gint end) { return offsets_.Range(Bytes(), start, end); }
    std::string TextOf(std::size_t from, std::size_t to) const { return AccessibleOffsets::TextOf(Bytes(), from, to); }

    void TextReplacing(std::size_t at, std::size_t removed) override
    {
        if (const auto gone = offsets_.Replacing(Bytes(), at, removed))
            g_signal_emit_by_name(accessible_, "text-changed::delete", ToInt(gone->start), ToInt(gone->count));
    }
    void TextReplaced(const RecordText::Change& change) override
    {
        if (change.removed > 0 || change.inserted > 0) {
            if (const auto came = offsets_.Replaced(Bytes(), change.at, change.inserted))
                g_signal_emit_by_name(accessible_, "text-changed::insert", ToInt(came->start), ToInt(came->count));
        }
        SelectionMoved();
    }
    void SelectionMoved() override
    {
        if (offsets_.SelectionIs(box_->GetSelectionStart(), box_->GetSelectionEnd()))
            g_signal_emit_by_name(accessible_, "text-selection-changed");
        if (const auto caret = offsets_.CaretIs(Bytes(), box_->GetCurrentPos()))
            g_signal_emit_by_name(accessible_, "text-caret-moved", ToInt(*caret));
    }
    // The box is going away; nothing more is told.
    void BoxDestroyed() { box_ = nullptr; }

    static gint ToInt(std::size_t n) { return static_cast<gint>(std::min<std::size_t>(n, INT_MAX)); }

private:
    DrawnRecordBox* box_;
    AtkObject* accessible_;
    AccessibleOffsets offsets_;
};

// The link of a live box's accessible object (a RecordBoxAccessible), else null; marks
// that a screen reader has asked.
AccessibleLink* LinkOf(void* accessible);

// ATK's Text interface of the box's accessible object (RecordBoxAccessibleText.cpp).
void InitAccessibleText(AtkTextIface* iface);
