// Kelvane's form as wx's own stock controls, built from the same table (the record box a
// stock multi-line text control), with nothing read from the clipboard: how long any wx
// window with these eleven controls, their fonts and colours takes to show, against the
// smallest frame. The floor under the form's part of Kelvane's start.
#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/FormFonts.h"
#include "app/Unit1Form.h"

class StockFormApp : public wxApp {
public:
    bool OnInit() override
    {
        auto* frame =
            new wxFrame(nullptr, wxID_ANY, " Stock form", wxDefaultPosition, wxSize(kForm1.width, kForm1.height));
        frame->SetFont(MakeFormFont(kForm1.font));
        auto* panel = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), frame->GetClientSize());
        bool firstRadio = true;
        for (const ControlDescription& row : kForm1Controls) {
            const wxPoint pos(row.left, row.top);
            const wxSize size(row.width, row.height);
            wxWindow* control = nullptr;
            switch (row.kind) {
            case ControlKind::Label:
                control = new wxStaticText(panel, wxID_ANY, row.text, pos, size, wxST_NO_AUTORESIZE);
                break;
            case ControlKind::Memo:
                control = new wxTextCtrl(panel, wxID_ANY, row.text, pos, size, wxTE_MULTILINE | wxHSCROLL);
                break;
            case ControlKind::Button: control = new wxButton(panel, wxID_ANY, row.text, pos, size); break;
            case ControlKind::RadioButton: {
                auto* radio = new wxRadioButton(panel, wxID_ANY, row.text, pos, size, firstRadio ? wxRB_GROUP : 0);
                radio->SetValue(row.checked);
                firstRadio = false;
                control = radio;
                break;
            }
            case ControlKind::Edit: control = new wxTextCtrl(panel, wxID_ANY, row.text, pos, size); break;
            case ControlKind::Timer: continue;
            }
            control->SetFont(MakeFormFont(row.font));
            control->SetForegroundColour(
                wxColour((row.colour >> 16) & 0xFF, (row.colour >> 8) & 0xFF, row.colour & 0xFF));
        }
        frame->Show();
        return true;
    }
};

wxIMPLEMENT_APP(StockFormApp);
