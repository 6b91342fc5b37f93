#pragma once

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>
#include <string>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/event.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "tests/support/ScratchFolder.h"
#include "tests/support/Shell.h"

// Lets the toolkit handle what is pending (drawing, focus, clipboard traffic) for a while.
inline void Pump(std::chrono::milliseconds duration = std::chrono::milliseconds(100))
{
    const auto end = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < end) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
}

// Pumps events until `done` holds, or gives up after `limit`; whether it held.
// A key as the toolkit hands it to `window`: its code (and the character it types), with
// Ctrl and Shift as `modifiers` say.
inline void SendKey(wxWindow* window, int code, int modifiers = wxMOD_NONE, wxEventType type = wxEVT_KEY_DOWN)
{
    wxKeyEvent event(type);
    event.m_keyCode = code;
    event.m_uniChar = static_cast<wxChar>(code);
    event.SetControlDown(modifiers & wxMOD_CONTROL);
    event.SetShiftDown(modifiers & wxMOD_SHIFT);
    window->GetEventHandler()->ProcessEvent(event);
}

inline bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    return true;
}

// Runs a shell command while this program keeps handling its events, for a command that
// talks to this program (asks for the clipboard it owns, say); its exit status, or -1
// when it did not end within 10 s.
inline int ShellWhilePumping(const std::string& command)
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    if (!PumpUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; })) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Puts `bytes` on the display's clipboard (or primary selection), owned by xclip as
// another program would own it, and waits until it is there.
inline void SetClipboard(const std::string& bytes, const std::string& selection = "clipboard",
                         const std::string& target = "UTF8_STRING")
{
    const std::string file = std::filesystem::temp_directory_path() / ("kelvane-clip-" + std::to_string(::getpid()));
    WriteBytes(file, bytes);
    ASSERT_EQ(
        Shell("xclip -selection " + selection + " -t " + Quoted(target) + " -i " + Quoted(file) + " >/dev/null 2>&1"),
        0);
    std::filesystem::remove(file);
    ASSERT_TRUE(PumpUntil([&] {
        return Shell("xclip -selection " + selection + " -o -t TARGETS 2>/dev/null | grep -qxF " + Quoted(target)) == 0;
    })) << "xclip did not take the "
        << selection;
}
