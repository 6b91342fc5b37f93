#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A code page's text as UTF-16 and back, losing no byte: what a Windows text control
// needs to hold a record's bytes exactly. Each character of the code page becomes its
// UTF-16 character; a byte that is no character of its own (a lead byte without a
// second byte, a pair the code page does not assign, a byte the code page leaves out)
// becomes one character of the private-use block U+F700..U+F7FF, U+F700 + the byte,
// which a font draws as a box: visible, one character to the caret, and the byte again
// when the text is turned back into bytes.
class CodePageText {
public:
    // The system's ANSI code page when 0.
    explicit CodePageText(unsigned codePage = 0);

    std::wstring Decode(std::string_view bytes) const;

    // The bytes of `text`. A character the code page has no bytes for is not changed
    // into another: Encode stops and gives its position in `*failedAt`, when asked.
    bool Encode(std::wstring_view text, std::string& bytes, std::size_t* failedAt = nullptr) const;

    static constexpr wchar_t kKeptByte = 0xF700; // U+F700 + byte

private:
    static constexpr std::uint16_t kNone = 0xFFFF;
    std::vector<bool> lead_;             // 256: starts a two-byte character
    std::vector<wchar_t> single_;        // 256: the character of a single byte, or kNone
    std::vector<wchar_t> pair_;          // 65536: (lead << 8 | trail) to its character, or kNone
    std::vector<std::uint16_t> bytesOf_; // 65536: a character's byte (< 0x100) or pair, or kNone
};
