#pragma once

#include <utility>
#include <vector>

#include <wx/frame.h>
#include <wx/timer.h>

struct ControlDescription;
class RecordBox;
class wxButton;
class wxPanel;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

// The main window: the record box, the file name and colour fields, the viewer
// choice, Make Files and Reset. Built from its form description (Unit1Form.cpp).
class TForm1 : public wxFrame {
public:
    TForm1();

    // Replaces the record box's text with the clipboard's text, or empties it when the
    // clipboard holds none.
    void ReadClipboardIntoRecordBox();

    void Button1Click(wxEvent& sender); // Make Files
    void Button2Click(wxEvent& sender); // Reset
    void Timer1Timer(wxEvent& sender);  // puts the focus into the file name field, once

    RecordBox* Memo1 = nullptr;
    wxStaticText* Label1 = nullptr;
    wxStaticText* Label2 = nullptr;
    wxStaticText* Label3 = nullptr;
    wxButton* Button1 = nullptr;
    wxButton* Button2 = nullptr;
    wxRadioButton* RadioButton1 = nullptr;
    wxRadioButton* RadioButton2 = nullptr;
    // The fields that the code reads by what they hold; the form's table names them Edit1
    // and Edit2, as their windows are still named.
    wxTextCtrl* ColourField = nullptr; // Edit1: the page colour, six hex digits
    wxTextCtrl* NameField = nullptr;   // Edit2: the file name
    wxTimer Timer1;
    // Set by the focus timer's first tick; never set back.
    int FocusFlag = 0;

private:
    void BuildFromDescription();
    void ReadFirstOffer(); // the start's read, again, when the clipboard is first offered
    void PlaceControls();  // at the window's scale
    template <typename Control> Control* Find(const char* name);

    wxPanel* panel_ = nullptr;
    std::vector<std::pair<wxWindow*, const ControlDescription*>> placed_;
};
