#pragma once

class wxWindow;

// Makes `label` the label of the text field `field` for screen readers: the field is
// read by the label's text, as the platform's own forms link a label to its field.
void LabelField(wxWindow& label, wxWindow& field);
