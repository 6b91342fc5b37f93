#include "app/platform/ToolkitStart.h"

void PrepareToolkitStart()
{
    // Nothing to set: the system's window classes start as they are.
}
