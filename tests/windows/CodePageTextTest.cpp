// The record box's conversion on Windows, run under Wine in code page 932 and 1252:
// any bytes become text and the same bytes again; what the code page reads as text
// shows as that text, and a byte it does not shows as a character of its own.
#include "export/windows/WindowsApi.h"

#include <string>

#include <gtest/gtest.h>

#include "app/recordbox/msw/CodePageText.h"

namespace {

std::wstring Wide(const std::string& bytes)
{
    std::wstring wide(bytes.size(), L'\0');
    wide.resize(static_cast<std::size_t>(MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()),
                                                             wide.data(), static_cast<int>(wide.size()))));
    return wide;
}

wchar_t Kept(unsigned char byte)
{
    return static_cast<wchar_t>(CodePageText::kKeptByte + byte);
}

TEST(CodePageText, AnyBytesComeBackExactly)
{
    const std::string cases[] = {
        "",
        "(;GM[1]C[plain text]\r\n;B[pd])",
        "\x81 \x81",                // lone lead bytes in Shift-JIS: before a blank, at the end
        "C[\x81]\r\n",              // before the bracket, before CR LF
        "\x80\xA0\xFD\xFE\xFF",     // no character in Shift-JIS, or a private one
        "\x95\x5C\x83\x5C",         // 表ソ: a backslash as the second byte
        "\x81\x7F\x85\x40\xEF\xFC", // second bytes that are not, pairs that are not assigned
        "\xE6\x97\xA5\xE6\x9C\xAC", // UTF-8 日本
        "\x81\x8D\x8F\x90\x9D",     // not assigned in 1252
        std::string("a\0b", 3),
    };
    const CodePageText text;
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        std::string back;
        ASSERT_TRUE(text.Encode(text.Decode(bytes), back));
        EXPECT_EQ(back, bytes);
    }
    // Every byte alone, and every pair.
    std::string all;
    for (int lead = 0; lead < 256; ++lead)
        for (int trail = 0; trail < 256; ++trail)
            all += {static_cast<char>(lead), static_cast<char>(trail)};
    std::string back;
    ASSERT_TRUE(text.Encode(text.Decode(all), back));
    EXPECT_TRUE(back == all);
}

TEST(CodePageText, TextShowsAsTheCodePagesTextAndOtherBytesAsTheirOwnCharacters)
{
    const CodePageText text;
    const std::string valid = "(;C[abc \x93\xfa\x96\x7b]\r\n;B[pd])"; // 日本 in Shift-JIS
    EXPECT_EQ(text.Decode(valid), Wide(valid));
    if (GetACP() == 932) {
        EXPECT_EQ(text.Decode("\x81 x"), (std::wstring{Kept(0x81), L' ', L'x'}));
        EXPECT_EQ(text.Decode("x\x81"), (std::wstring{L'x', Kept(0x81)}));
        EXPECT_EQ(text.Decode("\x81\x7F"), (std::wstring{Kept(0x81), L'\x7F'}));
        EXPECT_EQ(text.Decode("\x95\x5C"), L"\u8868"); // 表
    }
}

TEST(CodePageText, ACharacterTheCodePageLacksIsNotChanged)
{
    const CodePageText text;
    struct Case {
        std::wstring text;
        std::size_t failedAt;
    };
    const Case cases[] = {
        {L"ab\u0100", 2},                                    // Ā: in neither code page
        {L"\U0001F600", 0},                                  // beyond the 16-bit characters
        {L"x\u20AC\u4E00\u0100", GetACP() == 932 ? 1u : 2u}, // € is 1252's, 一 932's
    };
    for (const Case& c : cases) {
        std::string bytes;
        std::size_t failedAt = 99;
        EXPECT_FALSE(text.Encode(c.text, bytes, &failedAt));
        EXPECT_EQ(failedAt, c.failedAt);
    }
}

} // namespace
