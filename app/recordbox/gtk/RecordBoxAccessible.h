#pragma once

class DrawnRecordBox;

// Gives the drawn record box an accessible object of its own, so that screen readers
// find it as a multi-line editable text (ATK's Text and EditableText): they read its
// text, caret and selection, move them, edit the text and hear its changes. Called once,
// when the box is made.
void MakeAccessible(DrawnRecordBox& box);
