#include "display/print.h"

#include <cstdio>
#include <string>
#include <vector>

#include "display/redraw.h"
#include "display/state.h"
#include "display/targets.h"
#include "document/file_state.h"
#include "document/title_block.h"
#include "support/errors.h"
#include "support/module_data.h"
#include "support/ui.h"
#include "support/vb.h"

namespace display {

namespace {
struct PrintState {
  platform::PrintDocument* control = nullptr;
};
PrintState& print_state() {
  static PrintState* p = support::module_instance<PrintState>();
  return *p;
}

// The run-time error a missing or failing printer raises.
constexpr int32_t kPrinterError = 482;
}  // namespace

void set_print_control(platform::PrintDocument* control) { print_state().control = control; }
platform::PrintDocument* print_control() { return print_state().control; }

}  // namespace display

namespace frmMain {

namespace {

constexpr const char* kNoPrinterChosen =
    "No printer has been chosen.\n\nChoose a printer, or \"Print to File (PDF)\" and a file name, in "
    "Options > Printer Options, then print again.";

// The rows of the title block: the label's offset below the frame's bottom
// in text heights, the label, and the values at 1080, 2160 and 3240 page
// units right of the label.
struct TitleRow {
  double factor;
  const char* label;
  std::vector<std::string> values;
};

std::vector<TitleRow> title_rows() {
  const auto& s = document::title_block();
  const auto& files = document::file_state();
  return {
      {-6.1875, "Title: ", {s.drawingtitle}},
      {-5.0625, "Dimensions: ", {vb::CStr(s.partdimx), vb::CStr(s.partdimy), vb::CStr(s.partdimz)}},
      {-3.9375, "Material: ", {s.partmaterial}},
      {-2.8125, "Filename: ", {files.currentfile}},
      {-1.6875, "Revision: ", {s.drawingrevision, s.designername, s.drawingdate}},
  };
}

// Prints a text at (W / 2 + dx, B + h * factor), W and h read afresh.
void place_text(platform::PrintDocument& doc, double B, double factor, double dx, const std::string& text) {
  doc.SetCurrentX(doc.PageWidth() / 2.0 + dx);
  doc.SetCurrentY(B + doc.TextHeight("E") * factor);
  doc.PrintText(text);
}

void title_block(platform::PrintDocument& doc, double B) {
  const double W = doc.PageWidth();
  const double h = doc.TextHeight("E");
  doc.LineOrBox(W / 2 - 180, B - h * 1.125 * 6, W - doc.MarginX(), B, 1);
  for (const auto& row : title_rows()) {
    place_text(doc, B, row.factor, 0, row.label);
    for (std::size_t i = 0; i < row.values.size(); ++i)
      place_text(doc, B, row.factor, 1080.0 * double(i + 1), row.values[i]);
  }
}

}  // namespace

void PrintDrawing(int32_t Output) {
  auto& f = display::main_fields();
  // Only the bitmap this job makes is removed, on every way out.
  const std::string earlier = f.ScreenshotFile;
  auto remove_screenshot = [&] {
    if (!f.ScreenshotFile.empty() && f.ScreenshotFile != earlier) std::remove(f.ScreenshotFile.c_str());
  };
  try {
    platform::PrintDocument* doc = display::print_control();
    if (!doc) support::vb_raise(display::kPrinterError, "frmMain", "Printer error");
    if (Output == 0 && !doc->PrinterChosen()) {
      support::msg_box(kNoPrinterChosen, support::MsgButtons::OK, support::MsgIcon::Exclamation);
      return;
    }
    doc->SetOutputMode(Output);
    // The bottom of the printable area.  Pages are measured in twips, and
    // paper of A2 and larger is more than 32767 of them tall: the page
    // arithmetic is done in doubles, whole twips being exact there.
    const double B = double(doc->PageHeight()) - double(doc->MarginY());
    title_block(*doc, B);
    {
      display::PrintPreviewProxy target(*doc);
      redrawscreen(&target, true, true, true);
    }
    doc->EndDoc();
  } catch (...) {
    remove_screenshot();
    HuntERR31::PassOn("frmMain.PrintDrawing(Output)", {Output});
  }
  remove_screenshot();
}

void mnuFilePrint_Click() {
  try {
    PrintDrawing(0);
  } catch (...) {
    HuntERR31::Report("frmMain.mnuFilePrint_Click");
  }
}

void mnuPrintPreview_Click() {
  try {
    PrintDrawing(1);
  } catch (...) {
    HuntERR31::Report("frmMain.mnuPrintPreview_Click");
  }
}

}  // namespace frmMain
