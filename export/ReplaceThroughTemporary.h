#pragma once

#include <functional>
#include <string>

#include "export/ByteSink.h"
#include "export/SaveBatch.h"

// The system's own part of a safe replacement (posix/SafeReplace.cpp,
// windows/SafeReplace.cpp): the temporary written beside the target and moved over it, as
// SafeReplace.h describes. `path` has been checked to hold no NUL byte.
void ReplaceThroughTemporary(const std::string& path, const std::function<void(ByteSink&)>& writeContent,
                             SaveBatch* batch, bool waitForDisk);
