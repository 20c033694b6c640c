#pragma once
// The document of a print job: one page of the print-preview control, in
// whole page units (twips: 1440 to the inch) with x to the right and y down
// from the paper's top-left corner.  Setting the output mode starts a new,
// empty page; EndDoc prints it or shows it as a preview.
#include <optional>
#include <string>

#include "platform/picture.h"

namespace platform {

class PrintDocument : public PreviewPage {
 public:
  // 0: EndDoc sends the page to the printer; 1: EndDoc shows it as a preview.
  virtual void SetOutputMode(int mode) = 0;
  // The height of one line of that text in page units.
  virtual double TextHeight(const std::string& text) = 0;
  // Where the next text goes (its top-left corner).
  virtual void SetCurrentX(double x) = 0;
  virtual void SetCurrentY(double y) = 0;
  // Prints the text at the current position.
  virtual void PrintText(const std::string& text) = 0;
  // A line from (x1, y1) to (x2, y2), or with style 1 the outline of the box
  // with those corners, in the default colour.
  virtual void LineOrBox(double x1, double y1, double x2, double y2, std::optional<int> style) = 0;
  // Ends the page: prints it or shows the preview, then forgets it.
  virtual void EndDoc() = 0;
  // False while no printer (nor a file to print to) has been chosen: a
  // page sent to the printer would go nowhere.
  virtual bool PrinterChosen() const { return true; }
};

}  // namespace platform
