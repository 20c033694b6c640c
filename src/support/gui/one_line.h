#pragma once
// Text boxes whose text is written as one line of a file (a title, a name,
// a folder, a material in the setup file and the drawing header): a line
// break pasted into one would end that line early, and the rest would be
// read as a line of its own (another setting, or no line of a drawing at
// all), so the box takes every line break as a blank.
class QLineEdit;

namespace QB {

// Each line break (CR LF, CR or LF) that reaches the box, typed, pasted or
// set, becomes one blank: the user sees the text as it will be stored.
void OneLine(QLineEdit* box);

}  // namespace QB
