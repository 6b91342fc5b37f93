#pragma once

#include <wx/app.h>

#include <optional>

// The application: creates the main window and runs the event loop. Every failure
// that reaches the loop is shown in the error dialog, and the loop goes on.
//   kelvane [FOLDER]   starts in FOLDER (a web site's folder) instead of the current one
class KelvaneApp : public wxApp {
public:
    KelvaneApp();
    bool Initialize(int& count, wxChar** arguments) override;
    bool OnInit() override;
    int OnRun() override;
    bool OnExceptionInMainLoop() override;
    void OnUnhandledException() override;

private:
    std::optional<int> exitWithoutWindow_; // the folder could not be entered, say
};
