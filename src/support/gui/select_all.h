#pragma once
// Number fields of the dialogs select their whole text when they get the
// focus, so that typing replaces the value.
class QLineEdit;

namespace QB {

// Selects the whole text of the box (selection start 0, length its text's).
void SelectAllText(QLineEdit* box);
// Makes the box select its whole text every time it gets the focus, by
// keyboard or by mouse.
void SelectAllOnFocus(QLineEdit* box);

}  // namespace QB
