/*
 * Converts between a code page's bytes and UTF-16 through lookup tables built once by the
 * constructor. The constructor asks Windows for each single byte and each lead/trail pair, keeping
 * only characters that turn back into exactly the same bytes. Decode and Encode then read only
 * those tables. Bytes with no exact character map to U+F700 plus the byte, and Encode turns those
 * back into the byte.
 */
#include "app/recordbox/msw/CodePageText.h"

#include "export/windows/WindowsApi.h"

namespace {

// The one character `bytes` make in the code page, only when it turns back into the
// very same bytes (no best fit, no default character); else kNone.
wchar_t ExactCharacter(unsigned codePage, const char* bytes, int length, wchar_t none)
{
    wchar_t wide[2];
    if (MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes, length, wide, 2) != 1)
        return none;
    char back[4];
    BOOL usedDefault = FALSE;
    // Windows requires the used-default flag to be null for CP_UTF8, so for UTF-8 the byte
    // comparison below is the only check.
    const BOOL* const askDefault = codePage == CP_UTF8 ? nullptr : &usedDefault;
    const int backLength = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide, 1, back, sizeof back, nullptr,
                                               const_cast<BOOL*>(askDefault));
    // Turning the character back into bytes rejects best-fit and default-character mappings, whose
    // bytes would differ from the ones given.
    if (usedDefault || backLength != length || std::string_view(back, backLength) != std::string_view(bytes, length))
        return none;
    // Excluding this block keeps every decoded character in it a kept byte, so Encode never
    // mistakes a real character there for one.
    if (wide[0] >= CodePageText::kKeptByte && wide[0] <= CodePageText::kKeptByte + 0xFF)
        return none; // that block stands for kept bytes
    return wide[0];
}

} // namespace

CodePageText::CodePageText(unsigned codePage)
    : lead_(256, false), single_(256, kNone), pair_(65536, kNone), bytesOf_(65536, kNone)
{
    if (codePage == 0)
        codePage = GetACP();
    CPINFO info{};
    // LeadByte holds inclusive ranges in pairs, ended by a zero byte, and is only read for
    // double-byte code pages.
    if (GetCPInfo(codePage, &info) && info.MaxCharSize == 2)
        for (int i = 0; i + 1 < MAX_LEADBYTES && info.LeadByte[i] != 0; i += 2)
            for (int b = info.LeadByte[i]; b <= info.LeadByte[i + 1]; ++b)
                lead_[static_cast<std::size_t>(b)] = true;

    for (int b = 0; b < 256; ++b) {
        // Lead bytes keep kNone in single_, so a lead byte that cannot pair decodes as a kept
        // byte.
        if (lead_[static_cast<std::size_t>(b)])
            continue;
        const char one = static_cast<char>(b);
        const wchar_t c = ExactCharacter(codePage, &one, 1, kNone);
        single_[static_cast<std::size_t>(b)] = c;
        // The first byte sequence for a character wins, and singles are tried before pairs, so
        // Encode prefers the single byte.
        if (c != kNone && bytesOf_[c] == kNone)
            bytesOf_[c] = static_cast<std::uint16_t>(b);
    }
    for (int lead = 0; lead < 256; ++lead) {
        if (!lead_[static_cast<std::size_t>(lead)])
            continue;
        for (int trail = 1; trail < 256; ++trail) {
            const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            const wchar_t c = ExactCharacter(codePage, bytes, 2, kNone);
            // For example, lead 0x81 and trail 0x40 give index 0x8140.
            const std::size_t index = static_cast<std::size_t>(lead << 8 | trail);
            pair_[index] = c;
            if (c != kNone && bytesOf_[c] == kNone)
                bytesOf_[c] = static_cast<std::uint16_t>(index);
        }
    }
}

std::wstring CodePageText::Decode(std::string_view bytes) const
{
    std::wstring text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // A lead byte at the end of the input, or one whose pair is unassigned, falls through to
        // single_ and becomes a kept byte.
        if (lead_[b] && i + 1 < bytes.size()) {
            const auto trail = static_cast<unsigned char>(bytes[i + 1]);
            const wchar_t c = pair_[static_cast<std::size_t>(b << 8 | trail)];
            if (c != kNone) {
                text += c;
                ++i;
                continue;
            }
        }
        const wchar_t c = single_[b];
        // For example, an unassigned byte 0x80 becomes U+F780.
        text += c != kNone ? c : static_cast<wchar_t>(kKeptByte + b);
    }
    return text;
}

bool CodePageText::Encode(std::wstring_view text, std::string& bytes, std::size_t* failedAt) const
{
    bytes.clear();
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c >= kKeptByte && c <= kKeptByte + 0xFF) {
            bytes += static_cast<char>(c - kKeptByte);
            continue;
        }
        const std::uint16_t code = bytesOf_[static_cast<std::uint16_t>(c)];
        if (code == kNone) {
            if (failedAt)
                *failedAt = i;
            return false;
        }
        // Codes above 0xFF are pairs, written lead byte first: 0x8140 gives 0x81 then 0x40.
        if (code > 0xFF)
            bytes += static_cast<char>(code >> 8);
        bytes += static_cast<char>(code & 0xFF);
    }
    return true;
}
