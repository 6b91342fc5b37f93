#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

// The platform's clipboard as plain text bytes: opened, read or written and closed
// within one call. The bytes are the clipboard's own, with nothing converted but what
// the platform's text format demands (see each platform's implementation).
namespace Clipboard {

// How long an owner of the clipboard may take to hand over its text. One that does
// not answer in time is treated as an empty clipboard. While a read waits, the window
// takes no input, runs no timer and does not close: those wait until the read is over.
inline constexpr std::chrono::milliseconds kOwnerTimeout{2000};

// The clipboard's text, or nothing when it holds none (only a picture, say, or nothing
// at all), when it cannot be opened, or when its owner does not answer in time.
std::optional<std::string> ReadText(std::chrono::milliseconds timeout = kOwnerTimeout);

// The clipboard's text as the program starts, as ReadText() gives it. Where the platform
// allows (X), StartReadingEarly(), called before the toolkit starts, reads it on a thread
// of its own while the window is built; TextReadEarly() then waits for what that read
// found, or reads it itself where none was started. Once each, in that order.
void StartReadingEarly();
std::optional<std::string> TextReadEarly();

// Asks whether the clipboard holds text that ReadText would give (not only a picture,
// say), for enabling Paste, without waiting for the answer: `answered` is called once,
// from the main loop, when the owner has said (at once where the system knows by itself,
// on Windows), with false when it gives no answer. It may come after whatever asked is
// gone: the caller sees to it that `answered` then does nothing.
void AskOffersText(std::function<void(bool offered)> answered);

// Some desktops offer the clipboard to a program only once one of its windows has the
// keyboard focus (a Wayland compositor; an X server run by one, to its X programs), so a
// read made before the window is shown finds nothing. Calls `offered` once, from the main
// loop (never inside a handler or a clipboard wait), when the clipboard's owner first
// changes within `within` from now: on such a desktop, when the clipboard is first offered
// to the newly focused window. Where the clipboard can be read from the start (Windows)
// it is never called.
void WhenFirstOffered(std::function<void()> offered, std::chrono::milliseconds within = kOwnerTimeout);

// Puts `bytes` on the clipboard as text, exactly: what ReadText gives back is the same
// bytes, line ends and all.
void WriteText(const std::string& bytes);

} // namespace Clipboard
