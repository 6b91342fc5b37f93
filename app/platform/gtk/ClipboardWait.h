#pragma once

// Waiting for a clipboard owner's answer on GTK, under X and under Wayland, without
// letting anything else of the program run meanwhile.
#include <chrono>
#include <functional>

#include <gtk/gtk.h>

namespace Clipboard {

using Clock = std::chrono::steady_clock;

// Makes a clipboard request in the wait's own setting: whatever GTK starts for it (on
// Wayland, the read of the pipe that the owner writes into) runs only inside
// WaitForClipboard, never among the window's events.
void StartRequest(const std::function<void()>& request);

// Handles the display's clipboard traffic until `done` holds or the deadline passes.
// Every other event (clicks, keys, a close request, focus, drawing) is kept and put back,
// in order, for the main loop; no timer, idle handler or deferred deletion runs.
void WaitForClipboard(const std::function<bool()>& done, Clock::time_point deadline);

// A request given up at its deadline may still be answered: the reads it started go on
// between waits, from the main loop, until the request is settled.
void KeepReadingAbandonedRequest();
void AbandonedRequestSettled();

} // namespace Clipboard
