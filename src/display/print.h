#pragma once
// Printing: one page with the drawing exactly as the screen picture shows it
// (a bitmap of the picture at the page's top-left) and a title block at the
// bottom right (title, stock dimensions, material, file name, revision,
// designer and date).  The page goes to the printer or is shown as a
// preview, through the print-preview control the window installs.
#include <cstdint>

#include "platform/print_document.h"

namespace display {
// Installs the print-preview control; nullptr removes it (printing then
// fails with "Printer error").  The caller keeps ownership.
void set_print_control(platform::PrintDocument* control);
platform::PrintDocument* print_control();
}  // namespace display

namespace frmMain {
// Output 0 prints the page, 1 shows the preview.  The temporary bitmap of
// the screen made for the page is removed at the end, also when the job
// fails.
void PrintDrawing(int32_t Output);
void mnuFilePrint_Click();
void mnuPrintPreview_Click();
}  // namespace frmMain
