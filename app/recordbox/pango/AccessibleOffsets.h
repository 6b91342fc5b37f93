#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/recordbox/pango/CharacterIndex.h"

// Between the record box's bytes and a screen reader's characters: offsets converted
// both ways, and the box's edits, caret and selection moves turned into what a screen
// reader is to be told, in characters. Plain C++ over the box's bytes, so the toolkit's
// accessible object only passes questions and answers on.
//
// Nothing is counted, and nothing told but selection changes, until a screen reader has
// asked something (Asked): a box that none reads costs nothing more per edit.
class AccessibleOffsets {
public:
    // Characters [start, start + count).
    struct Span {
        std::size_t start = 0, count = 0;
    };

    // A screen reader has asked the text something: from now on, changes are told.
    void Asked() { reading_ = true; }

    // How many characters start before `byte` of `bytes`; where character `character`
    // starts (one below zero is the first, one past the last the text's end).
    std::size_t CharacterAt(std::string_view bytes, std::size_t byte) { return index_.CharacterAt(bytes, byte); }
    std::size_t ByteAt(std::string_view bytes, long long character);
    std::size_t Count(std::string_view bytes) { return CharacterAt(bytes, bytes.size()); }
    // Bytes [from, to) of characters [start, end); an end below zero is the text's end.
    std::pair<std::size_t, std::size_t> Range(std::string_view bytes, long long start, long long end);
    // What a screen reader reads of bytes [from, to): one code point a character.
    static std::string TextOf(std::string_view bytes, std::size_t from, std::size_t to);

    // Bytes [at, at + removed) of `bytes` are about to be replaced: the characters that go,
    // to be told before they do (none while no screen reader reads).
    std::optional<Span> Replacing(std::string_view bytes, std::size_t at, std::size_t removed);
    // They were replaced by `inserted` bytes, now in `bytes`: the characters that came.
    std::optional<Span> Replaced(std::string_view bytes, std::size_t at, std::size_t inserted);
    // The selection is now bytes [start, end): whether that is a change to tell.
    bool SelectionIs(std::size_t start, std::size_t end);
    // The caret is now at `byte`: its character, when it moved and a screen reader reads.
    std::optional<std::size_t> CaretIs(std::string_view bytes, std::size_t byte);

private:
    struct Pending {
        std::size_t from = 0, oldEnd = 0; // bytes
        Span characters;
    };

    CharacterIndex index_;
    bool reading_ = false;
    std::optional<Pending> pending_;
    std::size_t caret_ = static_cast<std::size_t>(-1);
    std::size_t selectionStart_ = 0, selectionEnd_ = 0;
};
