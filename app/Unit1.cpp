#include "app/Unit1.h"

#include <algorithm>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include "app/platform/AppIcon.h"
#include "app/platform/Clipboard.h"
#include "app/platform/FieldLabel.h"
#include "export/MakeFiles.h"
#include "export/ProblemRecord.h"
#include "app/recordbox/RecordBox.h"
#include "app/platform/TextConversion.h"
#include "app/Unit1Form.h"
#include "app/platform/WindowPlacement.h"

namespace {

wxColour ColourOf(std::uint32_t rgb)
{
    return wxColour((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

using Handler = void (TForm1::*)(wxEvent& sender);

Handler HandlerOf(FormHandler name)
{
    switch (name) {
    case FormHandler::Button1Click: return &TForm1::Button1Click;
    case FormHandler::Button2Click: return &TForm1::Button2Click;
    case FormHandler::Timer1Timer: return &TForm1::Timer1Timer;
    case FormHandler::None: break;
    }
    return nullptr;
}

} // namespace

TForm1::TForm1()
    : wxFrame(nullptr, wxID_ANY, kForm1.caption, wxDefaultPosition, wxSize(kForm1.width, kForm1.height),
              wxDEFAULT_FRAME_STYLE, kForm1.name),
      Timer1(this)
{
    BuildFromDescription();
    PlaceControls();
    // Moved to a screen of another scale, the form follows it (wx scales the fonts).
    Bind(wxEVT_DPI_CHANGED, [this](wxDPIChangedEvent& e) {
        PlaceControls();
        e.Skip();
    });
    UseAppIcon(*this);
    OpenCentred(*this);

    // Read, where the platform allows, while the form was being built.
    Memo1->SetBytes(Clipboard::TextReadEarly().value_or(std::string()));
    // A desktop that offers the clipboard only to a focused window (Wayland's) gives the
    // read above nothing: the record comes with the first offer, once the window is shown
    // and focused, within the owner's time.
    if (Memo1->IsEmpty()) {
        wxWeakRef<TForm1> self(this);
        Clipboard::WhenFirstOffered([self] {
            if (self)
                self->CallAfter(&TForm1::ReadFirstOffer);
        });
    }
    NameField->ChangeValue(wxString());
    Label3->SetLabel(wxString());
    wxTheApp->SetAppDisplayName("Kelvane");
    SetTitle(" " + wxTheApp->GetAppDisplayName());
}

void TForm1::BuildFromDescription()
{
    SetFont(MakeFormFont(kForm1.font));
    SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    // Controls sit at fixed positions on a panel, which gives the window its background
    // and moves the focus between them with Tab.
    panel_ = new wxPanel(this, wxID_ANY, wxPoint(0, 0), GetClientSize(), wxTAB_TRAVERSAL, "Form1Panel");

    std::vector<std::pair<int, wxWindow*>> tabOrder;
    bool firstRadio = true;
    for (const ControlDescription& row : kForm1Controls) {
        const wxPoint pos(row.left, row.top);
        const wxSize size(row.width, row.height);
        wxWindow* control = nullptr;
        switch (row.kind) {
        case ControlKind::Label:
            control = new wxStaticText(panel_, wxID_ANY, row.text, pos, size, wxST_NO_AUTORESIZE, row.name);
            break;
        case ControlKind::Memo: {
            RecordBox* memo = RecordBox::Create(panel_, pos, size, row.name);
            memo->SetLook(MakeFormFont(row.font), ColourOf(row.colour));
            control = &memo->Window();
            break;
        }
        case ControlKind::Button:
            control = new wxButton(panel_, wxID_ANY, row.text, pos, size, 0, wxDefaultValidator, row.name);
            if (const Handler h = HandlerOf(row.handler))
                control->Bind(wxEVT_BUTTON, [this, h](wxCommandEvent& e) { (this->*h)(e); });
            break;
        case ControlKind::RadioButton: {
            auto* radio = new wxRadioButton(panel_, wxID_ANY, row.text, pos, size, firstRadio ? wxRB_GROUP : 0,
                                            wxDefaultValidator, row.name);
            radio->SetValue(row.checked);
#ifdef __WXMSW__
            // A radio button in a colour of its own is drawn by wx, on the window's
            // colour unless told the panel's.
            radio->SetBackgroundColour(panel_->GetBackgroundColour());
#endif
            firstRadio = false;
            control = radio;
            break;
        }
        case ControlKind::Edit:
            control = new wxTextCtrl(panel_, wxID_ANY, row.text, pos, size, 0, wxDefaultValidator, row.name);
            break;
        case ControlKind::Timer:
            if (const Handler h = HandlerOf(row.handler))
                Bind(
                    wxEVT_TIMER, [this, h](wxTimerEvent& e) { (this->*h)(e); }, Timer1.GetId());
            Timer1.Start(row.interval);
            continue;
        }
        if (row.kind != ControlKind::Memo) {
            control->SetFont(MakeFormFont(row.font));
            control->SetForegroundColour(ColourOf(row.colour));
        }
        control->Show(row.visible);
        placed_.emplace_back(control, &row);
        if (row.tabOrder >= 0)
            tabOrder.emplace_back(row.tabOrder, control);
    }

    std::stable_sort(tabOrder.begin(), tabOrder.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        tabOrder[i].second->MoveAfterInTabOrder(tabOrder[i - 1].second);

    Memo1 = Find<RecordBox>("Memo1");
    Label1 = Find<wxStaticText>("Label1");
    Label2 = Find<wxStaticText>("Label2");
    Label3 = Find<wxStaticText>("Label3");
    Button1 = Find<wxButton>("Button1");
    Button2 = Find<wxButton>("Button2");
    RadioButton1 = Find<wxRadioButton>("RadioButton1");
    RadioButton2 = Find<wxRadioButton>("RadioButton2");
    ColourField = Find<wxTextCtrl>("Edit1");
    NameField = Find<wxTextCtrl>("Edit2");
    // Screen readers read each field by the label beside it.
    LabelField(*Label1, *ColourField);
    LabelField(*Label2, *NameField);
}

void TForm1::PlaceControls()
{
    // The description is the form at 96 pixels per inch; a screen of another scale
    // gets the whole form scaled, positions, sizes and fonts together (where the
    // toolkit scales everything itself, as GTK does, FromDIP changes nothing).
    SetSize(FromDIP(wxSize(kForm1.width, kForm1.height)));
    panel_->SetSize(GetClientSize());
    for (const auto& [control, row] : placed_) {
        // Fonts change a control's best size: keep the size the description gives.
        const wxSize size = FromDIP(wxSize(row->width, row->height));
        control->SetSize(wxRect(FromDIP(wxPoint(row->left, row->top)), size));
        control->SetMinSize(size);
    }
}

template <typename Control> Control* TForm1::Find(const char* name)
{
    auto* control = dynamic_cast<Control*>(panel_->FindWindow(name));
    wxASSERT_MSG(control, name);
    return control;
}

void TForm1::ReadClipboardIntoRecordBox()
{
    Memo1->SetBytes(Clipboard::ReadText().value_or(std::string()));
}

void TForm1::ReadFirstOffer()
{
    // What the user typed into the box meanwhile is kept.
    if (Memo1->IsEmpty())
        ReadClipboardIntoRecordBox();
}

void TForm1::Button1Click(wxEvent&)
{
    const ExportRequest request{
        Memo1->GetBytes(),
        ToSystemBytes(NameField->GetValue()),
        ToSystemBytes(ColourField->GetValue()),
        RadioButton1->GetValue() ? ViewerLanguage::English : ViewerLanguage::Japanese,
    };
    MakeFilesResult result;
    try {
        result = MakeFiles(request);
    } catch (...) {
        // A failure must not stand beside an earlier run's success; the error dialog
        // shows the failure itself.
        Label3->SetLabel(wxString());
        throw;
    }
    if (result == MakeFilesResult::Skipped)
        return;
    Label3->SetLabel("Make Files OK");
    // A problem's record: which marks of its answers were found, or a warning that no line
    // is marked right. The label keeps its few words in its fixed place, where a longer
    // text would be cut off, so the note is its tooltip and its screen reader description.
    const std::string note = ProblemNote(ReadProblem(request.RecordText));
    if (note.empty())
        Label3->UnsetToolTip();
    else
        Label3->SetToolTip(wxString::FromUTF8(note));
}

void TForm1::Button2Click(wxEvent&)
{
    ReadClipboardIntoRecordBox();
    Label3->SetLabel(wxString());
    Label3->UnsetToolTip();
    NameField->ChangeValue(wxString());
    NameField->SetFocus();
}

void TForm1::Timer1Timer(wxEvent&)
{
    if (FocusFlag != 0)
        return;
    FocusFlag = 1;
    NameField->SetFocus();
}
