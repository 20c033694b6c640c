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
}  // namespace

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
  QPrintDialog dialog(&platform::shared_printer(), parent);
  dialog.setObjectName("dlgPrinterOptions");
  dialog.setWindowTitle("Printer Options");
  // The dialog chooses the settings; nothing is printed from here.
  for (auto* box : dialog.findChildren<QDialogButtonBox*>())
    if (QPushButton* ok = box->button(QDialogButtonBox::Ok)) ok->setText("OK");
  dialog.exec();
}

}  // namespace dlgPrinterOptions
