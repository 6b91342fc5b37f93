#include "app/Kelvane.h"

#include <cstdlib>
#include <iostream>

#include <wx/filefn.h>
#include <wx/log.h>

#include "app/ErrorDialog.h"
#include "app/platform/Clipboard.h"
#include "export/FileErrors.h"
#include "app/platform/TextConversion.h"
#include "app/platform/ToolkitStart.h"
#include "app/Unit1.h"

KelvaneApp::KelvaneApp()
{
    ReportFileSizeLimitAsWriteError();
    SetAppDisplayName("Kelvane");
}

bool KelvaneApp::Initialize(int& count, wxChar** arguments)
{
    // Before the toolkit starts, so that these answer without a display.
    for (int i = 1; i < count; ++i) {
        const wxString argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            std::cout << "usage: kelvane [FOLDER]\n\n"
                         "Puts the game record on the clipboard on a web page: the window shows it,\n"
                         "and Make Files writes SGF/NAME.sgf and HTML/TavlioEng/NAME.htm (or\n"
                         "HTML/TavlioJpn/NAME.htm) in FOLDER, or in the current directory without one.\n"
                         "The page folders must exist there; SGF is made when missing. When the folder\n"
                         "HTML/Board exists there, each record also gets a board page that today's\n"
                         "browsers show, HTML/Board/NAME.htm, and the site's index, HTML/Board/index.htm,\n"
                         "is written anew with every game of every record in SGF.\n";
            std::exit(0);
        }
        if (argument == "--version") {
            std::cout << "kelvane " KELVANE_VERSION "\n";
            std::exit(0);
        }
    }
    PrepareToolkitStart();
    // The record may take the clipboard's owner longer to hand over than the window takes
    // to build: where it can, the read starts now and goes on meanwhile.
    Clipboard::StartReadingEarly();
    return wxApp::Initialize(count, arguments);
}

bool KelvaneApp::OnInit()
{
    // No settings: the window and the clipboard are the only inputs, and the one
    // argument, the folder to work in (a desktop's "Open With" gives it).
    if (argc > 2) {
        ShowErrorDialog("usage: kelvane [FOLDER]");
        exitWithoutWindow_ = 2;
        return true;
    }
    bool entered = true;
    if (argc == 2) {
        wxLogNull quiet; // the dialog below says it, once
        entered = wxSetWorkingDirectory(argv[1]);
    }
    if (!entered) {
        ShowErrorDialog("Cannot open the folder " + argv[1]);
        exitWithoutWindow_ = 1;
        return true;
    }
    auto* form = new TForm1();
    SetTopWindow(form);
    form->Show();
    return true;
}

int KelvaneApp::OnRun()
{
    return exitWithoutWindow_ ? *exitWithoutWindow_ : wxApp::OnRun();
}

bool KelvaneApp::OnExceptionInMainLoop()
{
    ShowErrorDialog(FailureMessage(), GetTopWindow());
    return true; // the window keeps its state and the loop goes on
}

void KelvaneApp::OnUnhandledException()
{
    // A failure at start-up: say why on standard error too, as there may be no window.
    const wxString message = FailureMessage();
    std::cerr << "kelvane: " << ToSystemBytes(message) << '\n';
    ShowErrorDialog(message);
}
