#pragma once

// <windows.h>, included one way everywhere: without its min and max macros, which
// would break std::min and std::max.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
