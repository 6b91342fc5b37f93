// Where the clipboard can be read from the start (Windows, other toolkits), there is no
// first offer to wait for.
#include "app/platform/Clipboard.h"

namespace Clipboard {

void WhenFirstOffered(std::function<void()>, std::chrono::milliseconds)
{
}

} // namespace Clipboard
