#include "platform/gui/printer_settings.h"

#include <QPushButton>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <memory>

namespace platform {

namespace {
std::unique_ptr<QPrinter>& printer_slot() {
  static std::unique_ptr<QPrinter> printer;
  return printer;
}
// The printer goes before the application that its print support belongs to.
void drop_printer() { printer_slot().reset(); }
// The printer with old's settings: the printer chosen (or the PDF file),
// the page, copies and the rest the printer dialog sets.
std::unique_ptr<QPrinter> fresh_copy(const QPrinter& old) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  if (old.outputFormat() == QPrinter::NativeFormat) {
    printer->setPrinterName(old.printerName());
  } else {
    printer->setOutputFormat(old.outputFormat());
    printer->setOutputFileName(old.outputFileName());
  }
  printer->setPageLayout(old.pageLayout());
  printer->setCopyCount(old.copyCount());
  printer->setCollateCopies(old.collateCopies());
  printer->setColorMode(old.colorMode());
  printer->setDuplex(old.duplex());
  printer->setPageOrder(old.pageOrder());
  printer->setFullPage(old.fullPage());
  printer->setPrintRange(old.printRange());
  printer->setFromTo(old.fromPage(), old.toPage());
  printer->setPaperSource(old.paperSource());
  printer->setDocName(old.docName());
  printer->setCreator(old.creator());
  return printer;
}
}  // namespace

void ready_shared_printer() {
  auto& printer = printer_slot();
  if (printer && printer->printerState() != QPrinter::Idle) printer = fresh_copy(*printer);
}

QPrinter& shared_printer() {
  auto& printer = printer_slot();
  if (!printer) {
    printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setPageMargins(QMarginsF(0.5, 0.5, 0.5, 0.5), QPageLayout::Inch);
    qAddPostRoutine(drop_printer);
  }
  return *printer;
}

}  // namespace platform

namespace dlgPrinterOptions {

void dlgPrinterOptions(QWidget* parent) {
  // What is chosen here must take effect, also after a job that failed.
  platform::ready_shared_printer();
  QPrintDialog dialog(&platform::shared_printer(), parent);
  dialog.setObjectName("dlgPrinterOptions");
  dialog.setWindowTitle("Printer Options");
  // The dialog chooses the settings; nothing is printed from here.
  for (auto* box : dialog.findChildren<QDialogButtonBox*>())
    if (QPushButton* ok = box->button(QDialogButtonBox::Ok)) ok->setText("OK");
  dialog.exec();
}

}  // namespace dlgPrinterOptions
