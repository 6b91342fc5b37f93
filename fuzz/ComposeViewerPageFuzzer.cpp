// Any base name, colour and record: the page parses back into its fourteen items, the
// only quotes and angle brackets in it are the page's own, and un-escaping each inserted
// value gives back exactly the input. The board page made of the same inputs holds the
// record's length and its base64 in two parts, which decode to the record, a title with
// no markup, and a colour only when it is one.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "export/BoardPage.h"
#include "export/ViewerPage.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// Takes `literal` from the front of `page`.
void Expect(std::string_view& page, std::string_view literal)
{
    Check(page.substr(0, literal.size()) == literal);
    page.remove_prefix(literal.size());
}

// Takes an inserted value from the front of `page`, up to `end`, and un-escapes it.
std::string Value(std::string_view& page, char end)
{
    const std::size_t stop = page.find(end);
    Check(stop != std::string_view::npos);
    std::string_view escaped = page.substr(0, stop);
    page.remove_prefix(stop);

    std::string value;
    while (!escaped.empty()) {
        const char c = escaped.front();
        Check(c != '"' && c != '<' && c != '>');
        if (c != '&') {
            value += c;
            escaped.remove_prefix(1);
            continue;
        }
        bool known = false;
        for (auto [entity, byte] : {std::pair{"&amp;", '&'}, {"&quot;", '"'}, {"&lt;", '<'}, {"&gt;", '>'}}) {
            if (escaped.starts_with(entity)) {
                value += byte;
                escaped.remove_prefix(std::string_view(entity).size());
                known = true;
                break;
            }
        }
        Check(known);
    }
    return value;
}

std::string FromBase64(std::string_view text)
{
    constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    Check(text.size() % 4 == 0);
    std::string bytes;
    unsigned bits = 0, count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '=') {
            Check(i + 2 >= text.size());
            continue;
        }
        const std::size_t value = alphabet.find(text[i]);
        Check(value != std::string_view::npos);
        bits = (bits << 6 | static_cast<unsigned>(value)) & 0xFFFFFF;
        count += 6;
        if (count >= 8) {
            count -= 8;
            bytes += static_cast<char>(bits >> count & 0xFF);
        }
    }
    return bytes;
}

void CheckBoardPage(std::string_view baseName, std::string_view colour, std::string_view record,
                    ViewerLanguage language)
{
    const std::string page = ComposeBoardPage("{{KELVANE_TITLE}}<{{KELVANE_LANG}}<{{KELVANE_COLOUR}}<{{KELVANE_RECORD_"
                                              "LENGTH}}<{{KELVANE_RECORD_HEAD}}<{{KELVANE_RECORD}}",
                                              baseName, colour, record, language);
    // The title escapes '<', and the others cannot hold one.
    std::size_t bar[5];
    for (std::size_t i = 0, from = 0; i < 5; from = bar[i++] + 1) {
        bar[i] = page.find('<', from);
        Check(bar[i] != std::string::npos);
    }
    const std::string_view text = page;
    const auto between = [&](std::size_t i) {
        return text.substr(bar[i] + 1, (i + 1 < 5 ? bar[i + 1] : text.size()) - bar[i] - 1);
    };
    const std::string_view title = text.substr(0, bar[0]);
    Check(title.find_first_of(">\"'") == std::string_view::npos);
    Check(between(0) == (language == ViewerLanguage::English ? "en" : "ja"));
    Check(between(1) == (IsHexColour(colour) ? colour : ""));
    Check(between(2) == std::to_string(record.size()));
    // The first part and the rest, each decoded, are the record.
    const std::string head = FromBase64(between(3));
    Check(head.size() == RecordHeadLength(record) && head.size() <= kRecordHeadBytes);
    Check(head + FromBase64(between(4)) == record);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    // Two bytes of lengths and one of language, then base name, colour and record.
    std::string_view input(reinterpret_cast<const char*>(data) + 3, size - 3);
    const std::size_t nameLength = std::min<std::size_t>(data[0] % 64, input.size());
    const std::string_view baseName = input.substr(0, nameLength);
    input.remove_prefix(nameLength);
    const std::size_t colourLength = std::min<std::size_t>(data[1] % 16, input.size());
    const std::string_view colour = input.substr(0, colourLength);
    const std::string_view record = input.substr(colourLength);
    const ViewerLanguage language = data[2] & 1 ? ViewerLanguage::Japanese : ViewerLanguage::English;

    const std::string composed = ComposeViewerPage(baseName, colour, record, language);
    std::string_view page = composed;
    Expect(page, "<HTML>\r\n<HEAD>\r\n<TITLE>");
    Check(Value(page, '<') == baseName);
    Expect(page, "</TITLE>\r\n</HEAD>\r\n<BODY BGCOLOR=\"#");
    Check(Value(page, '"') == colour);
    Expect(page, "\" TOPMARGIN=1 MARGINHEIGHT=1 >\r\n<CENTER>\r\n");
    Expect(page, language == ViewerLanguage::English
                     ? "<APPLET CODEBASE=\"Quorin\" CODE=\"Tavlio.Tavlio.class\" WIDTH=399 HEIGHT=492 >\r\n"
                     : "<APPLET CODEBASE=\"Quorin\" CODE=\"Tavlio.TavlioJpn.class\" WIDTH=399 HEIGHT=545 >\r\n");
    Expect(page, "<PARAM NAME=\"moves\" VALUE=\"\r\n");
    std::string value = Value(page, '"');
    Check(value.ends_with("\r\n"));
    value.resize(value.size() - 2);
    Check(value == record);
    Expect(page, "\">\r\n</APPLET>\r\n</CENTER>\r\n</BODY>\r\n</HTML>\r\n");
    Check(page.empty());

    // Written in pieces through a buffered sink, as a page file is, it is the same bytes.
    struct SmallPieces : BufferedSink {
        std::string written;
        bool WriteThrough(std::string_view bytes) override
        {
            written.append(bytes);
            return true;
        }
    } sink;
    WriteViewerPage(sink, baseName, colour, record, language);
    Check(sink.Finish() && sink.written == composed);

    CheckBoardPage(baseName, colour, record, language);
    return 0;
}
