/*
 * Text for the system is UTF-8 as it stands. Text from the system is made valid UTF-8, with each
 * byte that starts no valid sequence replaced by three fixed bytes.
 */
#include "export/SystemText.h"
#include "export/Utf8Sequence.h"

std::string SystemText(std::string_view utf8)
{
    return std::string(utf8);
}

std::string Utf8FromSystemText(std::string_view text)
{
    std::string utf8;
    utf8.reserve(text.size());
    while (!text.empty()) {
        const std::size_t length = ValidUtf8SequenceLength(text);
        if (length == 0) {
            utf8 += "\xEF\xBF\xBD";
            text.remove_prefix(1);
        } else {
            utf8.append(text.substr(0, length));
            text.remove_prefix(length);
        }
    }
    return utf8;
}
