/*
 * Reads answer words in comments for ProblemRecord. English phrases are matched in a lowercased
 * copy of the first 2000 bytes, as whole words; the CJK byte sequences are matched anywhere.
 * CommentVerdict looks for the earliest right and earliest wrong phrase and lets the earlier one
 * decide, while HasRightToken and SaysToPlay answer yes or no.
 */
#include "export/ProblemWords.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

bool IsWordByte(unsigned char c)
{
    // Only lowercase letters are needed, the text being lowered; bytes of 0x80 and up are not word
    // bytes, so a UTF-8 letter beside a word counts as a boundary.
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

std::string Lower(std::string_view text)
{
    std::string out(text.substr(0, 2000));
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The first place `phrase` occurs in `text` as words (not inside a longer word; `left`
// false lets it follow a letter, as "n't correct" does), or npos.
std::size_t FindWords(const std::string& text, std::string_view phrase, bool left = true)
{
    // A match that fails the boundary test is retried one byte on: in "incorrect, correct" the
    // second one is found.
    for (std::size_t at = text.find(phrase); at != std::string::npos; at = text.find(phrase, at + 1)) {
        const std::size_t end = at + phrase.size();
        const bool leftOk = !left || at == 0 || !IsWordByte(static_cast<unsigned char>(text[at - 1]));
        const bool rightOk = end >= text.size() || !IsWordByte(static_cast<unsigned char>(text[end]));
        if (leftOk && rightOk)
            return at;
    }
    return std::string::npos;
}

// Where the text starts after any punctuation and spaces, when `word` is its first word.
std::size_t AtStart(const std::string& text, std::string_view word)
{
    std::size_t i = 0;
    // Skips ASCII punctuation and spaces only; a first byte of 0x80 or above stops here, so a
    // non-ASCII start never matches.
    while (i < text.size() && !IsWordByte(static_cast<unsigned char>(text[i])) &&
           static_cast<unsigned char>(text[i]) < 0x80)
        ++i;
    // Example: in "-- fail." the word starts at 3 and '.' ends it, giving 3.
    return text.compare(i, word.size(), word) == 0 &&
                   (i + word.size() >= text.size() || !IsWordByte(static_cast<unsigned char>(text[i + word.size()])))
               ? i
               : std::string::npos;
}

constexpr std::array<std::string_view, 11> kWrongWords{
    "incorrect",      "not correct",    "not quite correct", "not entirely correct",
    "almost correct", "nearly correct", "not right",         "not quite right",
    "wrong",          "failure",        "can do better"};
constexpr std::array<std::string_view, 2> kWrongMore{"not the best", "not good enough"};
// In UTF-8, with no word boundaries: 不正解 正解ではな 正解ではあり 正解じゃ 失敗 間違い 不正确 不正確 错误 錯誤
// 失败 不是正解 不对 不對 오답 실패 정답이 아 정답은 아 정답 아 틀렸 틀린
constexpr std::array<std::string_view, 21> kWrongCjk{
    "\xE4\xB8\x8D\xE6\xAD\xA3\xE8\xA7\xA3",
    "\xE6\xAD\xA3\xE8\xA7\xA3\xE3\x81\xA7\xE3\x81\xAF\xE3\x81\xAA",
    "\xE6\xAD\xA3\xE8\xA7\xA3\xE3\x81\xA7\xE3\x81\xAF\xE3\x81\x82\xE3\x82\x8A",
    "\xE6\xAD\xA3\xE8\xA7\xA3\xE3\x81\x98\xE3\x82\x83",
    "\xE5\xA4\xB1\xE6\x95\x97",
    "\xE9\x96\x93\xE9\x81\x95\xE3\x81\x84",
    "\xE4\xB8\x8D\xE6\xAD\xA3\xE7\xA1\xAE",
    "\xE4\xB8\x8D\xE6\xAD\xA3\xE7\xA2\xBA",
    "\xE9\x94\x99\xE8\xAF\xAF",
    "\xE9\x8C\xAF\xE8\xAA\xA4",
    "\xE5\xA4\xB1\xE8\xB4\xA5",
    "\xE4\xB8\x8D\xE6\x98\xAF\xE6\xAD\xA3\xE8\xA7\xA3",
    "\xE4\xB8\x8D\xE5\xAF\xB9",
    "\xE4\xB8\x8D\xE5\xB0\x8D",
    "\xEC\x98\xA4\xEB\x8B\xB5",
    "\xEC\x8B\xA4\xED\x8C\xA8",
    "\xEC\xA0\x95\xEB\x8B\xB5\xEC\x9D\xB4 \xEC\x95\x84",
    "\xEC\xA0\x95\xEB\x8B\xB5\xEC\x9D\x80 \xEC\x95\x84",
    "\xEC\xA0\x95\xEB\x8B\xB5 \xEC\x95\x84",
    "\xED\x8B\x80\xEB\xA0\xB8",
    "\xED\x8B\x80\xEB\xA6\xB0"};
// 正解 正确 正確 成功 정답 성공
constexpr std::array<std::string_view, 6> kRightCjk{"\xE6\xAD\xA3\xE8\xA7\xA3", "\xE6\xAD\xA3\xE7\xA1\xAE",
                                                    "\xE6\xAD\xA3\xE7\xA2\xBA", "\xE6\x88\x90\xE5\x8A\x9F",
                                                    "\xEC\xA0\x95\xEB\x8B\xB5", "\xEC\x84\xB1\xEA\xB3\xB5"};

} // namespace

bool HasRightToken(std::string_view comment)
{
    // Matched on the raw comment and case-sensitive: "right" or "Right" is not the token.
    for (std::size_t at = comment.find("RIGHT"); at != std::string_view::npos; at = comment.find("RIGHT", at + 1)) {
        const auto word = [](char c) {
            return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        };
        // 5 is the length of RIGHT; both neighbours must be non-word bytes, letters of either case
        // included.
        if ((at == 0 || !word(comment[at - 1])) && (at + 5 >= comment.size() || !word(comment[at + 5])))
            return true;
    }
    return false;
}

bool SaysToPlay(std::string_view text)
{
    const std::string lower = Lower(text.substr(0, 4000));
    // Example: "black to live" matches, "black to lives" does not, the 's' continuing the word.
    for (std::string_view side : {"black to ", "white to "})
        for (std::string_view verb : {"play", "move", "live", "kill", "win", "capture", "connect", "save"})
            if (FindWords(lower, std::string(side) + std::string(verb)) != std::string::npos)
                return true;
    // 黒先 白先 黑先 흑선 백선
    for (std::string_view s : {"\xE9\xBB\x92\xE5\x85\x88", "\xE7\x99\xBD\xE5\x85\x88", "\xE9\xBB\x91\xE5\x85\x88",
                               "\xED\x9D\x91\xEC\x84\xA0", "\xEB\xB0\xB1\xEC\x84\xA0"})
        if (lower.find(s) != std::string::npos)
            return true;
    return false;
}

char CommentVerdict(std::string_view comment)
{
    if (comment.empty())
        return 0;
    // Only the first 2000 bytes are searched.
    const std::string text = Lower(comment);
    std::size_t wrong = std::string::npos, right = std::string::npos;
    const auto earliest = [](std::size_t& best, std::size_t at) { best = std::min(best, at); };
    for (std::string_view w : kWrongWords)
        earliest(wrong, FindWords(text, w));
    for (std::string_view w : kWrongMore)
        earliest(wrong, FindWords(text, w));
    earliest(wrong, FindWords(text, "n't correct", false));
    earliest(wrong, FindWords(text, "n't right", false));
    // fail and its forms count only as the comment's first word.
    for (std::string_view w : {"fail", "failed", "fails"})
        earliest(wrong, AtStart(text, w));
    // CJK words have no boundary test; each counts wherever it occurs.
    for (std::string_view w : kWrongCjk)
        earliest(wrong, text.find(w));
    earliest(right, FindWords(text, "correct"));
    // right counts only as the first word, as in "Right! ..." but not "black to the right".
    earliest(right, AtStart(text, "right"));
    for (std::string_view w : {"that's right", "is right", "also right", "all right", "well done", "success"})
        earliest(right, FindWords(text, w));
    for (std::string_view w : kRightCjk)
        earliest(right, text.find(w));
    // The earlier phrase wins: in "not correct" the wrong phrase starts at 0 and "correct" at 4,
    // giving 'w'; with neither found the result is 0.
    if (right != std::string::npos && (wrong == std::string::npos || right < wrong))
        return 'r';
    return wrong != std::string::npos ? 'w' : 0;
}
