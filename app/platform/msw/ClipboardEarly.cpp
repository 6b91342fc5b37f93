// Windows gives the clipboard at once, from its own memory: the window reads it itself.
#include "app/platform/Clipboard.h"

namespace Clipboard {

void StartReadingEarly()
{
}

std::optional<std::string> TextReadEarly()
{
    return ReadText();
}

} // namespace Clipboard
