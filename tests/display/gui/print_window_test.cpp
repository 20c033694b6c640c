// Printing through the real main window: the sample plate printed to a PDF
// file and checked on the page as pdftoppm renders it, the print preview,
// a printer that cannot print, a Print with no printer chosen, printing
// after a failed print, and the printer options dialog.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <cmath>
#include <filesystem>

#include "platform/gui/printer_settings.h"
#include "window_fixture.h"

namespace {

using namespace display_window_test;

// 144 dots to the inch: one pixel of the rendered page is 10 twips.
constexpr int kDpi = 144;
constexpr double kTwipsPerPixel = 1440.0 / kDpi;

bool dark(QRgb p) { return qGray(p) < 128; }

class PrintWindowTest : public ViewWindowTest {
 protected:
  QTemporaryDir out_;

  void SetUp() override {
    ViewWindowTest::SetUp();
    ASSERT_TRUE(out_.isValid());
    // A letter page with half-inch margins, printed to a PDF file.
    QPrinter& printer = platform::shared_printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(0.5, 0.5, 0.5, 0.5), QPageLayout::Inch);
    printer.setOutputFileName(pdf());
  }
  QString pdf() const { return out_.filePath("page.pdf"); }

  // The printed page as pdftoppm renders it, at dpi dots to the inch; only
  // the part `crop` (in those dots) when one is given.
  QImage rendered(int dpi = kDpi, QRect crop = {}) {
    QStringList args{"-r", QString::number(dpi), "-png", "-singlefile"};
    if (!crop.isNull())
      args << "-x" << QString::number(crop.x()) << "-y" << QString::number(crop.y()) << "-W"
           << QString::number(crop.width()) << "-H" << QString::number(crop.height());
    QProcess p;
    p.start("pdftoppm", args << pdf() << out_.filePath("page"));
    EXPECT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QImage(out_.filePath("page.png")).convertToFormat(QImage::Format_RGB32);
  }
  // Print Preview from its tool: the name of the preview window and the
  // pages it shows; the window is then closed.
  struct Preview {
    std::string name;
    int pages = 0;
  };
  Preview preview() {
    Preview shown;
    when_modal<QWidget>([&](QWidget* modal) {
      auto* dialog = qobject_cast<QPrintPreviewDialog*>(modal);
      ASSERT_NE(dialog, nullptr);
      shown.name = dialog->objectName().toStdString();
      auto* widget = dialog->findChild<QPrintPreviewWidget*>();
      ASSERT_NE(widget, nullptr);
      QApplication::processEvents();
      shown.pages = widget->pageCount();
      dialog->reject();
    });
    click("miPrintPreview");
    return shown;
  }
  // The job made its temporary screen bitmap and removed it again.
  static bool bitmap_made_and_removed() {
    const std::string& file = display::main_fields().ScreenshotFile;
    return !file.empty() && !std::filesystem::exists(file);
  }
};

// The column (or row) of the dark line crossing a strip of the page, by the
// middle of its dark pixels; -1 when there is none.
double line_at(const QImage& page, bool vertical, int along, int from, int to) {
  double sum = 0;
  int n = 0;
  for (int i = from; i <= to; ++i) {
    const QRgb p = vertical ? page.pixel(i, along) : page.pixel(along, i);
    if (dark(p)) sum += i, ++n;
  }
  return n ? sum / n : -1;
}

// The first dark column within a band of rows, from x onwards; -1 when none.
int first_ink(const QImage& page, int x0, int x1, int y0, int y1) {
  for (int x = x0; x <= x1; ++x)
    for (int y = y0; y <= y1; ++y)
      if (dark(page.pixel(x, y))) return x;
  return -1;
}

TEST_F(PrintWindowTest, TheSamplePlatePrintsWithItsTitleBlockAndTheScreensDrawing) {
  open_plate();
  const QImage screen = image();
  click("miPrintPicture");
  EXPECT_TRUE(ui().reports.empty());
  ASSERT_TRUE(QFile::exists(pdf()));
  EXPECT_TRUE(bitmap_made_and_removed());
  const QImage page = rendered();
  ASSERT_EQ(page.width(), 1224);  // 8.5 x 11 inches
  ASSERT_EQ(page.height(), 1584);

  // The frame from (5940, 13500) to (11520, 15120) twips.
  const int mid_y = static_cast<int>(14310 / kTwipsPerPixel);
  EXPECT_NEAR(line_at(page, true, mid_y, 580, 610), 594, 1.5);
  EXPECT_NEAR(line_at(page, true, mid_y, 1140, 1170), 1152, 1.5);
  EXPECT_NEAR(line_at(page, false, 1000, 1335, 1365), 1350, 1.5);
  EXPECT_NEAR(line_at(page, false, 1000, 1500, 1525), 1512, 1.5);

  // The labels at x 6120 and y 13635 + n * 270, their values from x 7200 on.
  for (int row = 0; row < 5; ++row) {
    const int top = static_cast<int>((13635 + 270 * row) / kTwipsPerPixel);
    const int bottom = top + 17;  // 8 point text
    const int label = first_ink(page, 600, 700, top, bottom);
    EXPECT_GE(label, 612) << row;
    EXPECT_LE(label, 615) << row;
    // Nothing of the row above or below reaches into the gap between rows.
    for (int x = 612; x < 1140; ++x) EXPECT_FALSE(dark(page.pixel(x, top - 4))) << row << " " << x;
    // The first value starts at its column, the label ends before it.
    EXPECT_EQ(first_ink(page, 712, 719, top, bottom), -1) << row;
    const int value = first_ink(page, 720, 760, top, bottom);
    EXPECT_GE(value, 720) << row;
    EXPECT_LE(value, 723) << row;
  }
  for (int column : {828, 936}) {  // "3" and "0.25", "Ferrowen Mill" and the date
    for (int row : {1, 4}) {
      const int top = static_cast<int>((13635 + 270 * row) / kTwipsPerPixel);
      const int value = first_ink(page, column, column + 30, top, top + 17);
      EXPECT_GE(value, column) << row;
      EXPECT_LE(value, column + 3) << row;
    }
  }

  // The drawing: the screen picture at the page's top-left margin corner,
  // as wide as the printable area (7.5 inches) in its own proportions.
  const double k = std::min(1080.0 / screen.width(), 1440.0 / screen.height());
  const QRect area(72, 72, static_cast<int>(std::lround(screen.width() * k)),
                   static_cast<int>(std::lround(screen.height() * k)));
  // Compared on a coarse grid of cells (a cell about 4 x 4 screen pixels),
  // each the average of its pixels: at most 2 % of the cells may differ by
  // more than 40 grey levels, and the ink must be where the screen has it.
  const QSize cells(screen.width() / 4, screen.height() / 4);
  const QImage a = screen.convertToFormat(QImage::Format_RGB32).scaled(cells, Qt::IgnoreAspectRatio,
                                                                       Qt::SmoothTransformation);
  const QImage b = page.copy(area).scaled(cells, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  int differ = 0, inked = 0;
  for (int y = 0; y < cells.height(); ++y)
    for (int x = 0; x < cells.width(); ++x) {
      differ += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 40;
      inked += qGray(a.pixel(x, y)) < 200;
    }
  EXPECT_GT(inked, 100);  // the plate is there to compare
  EXPECT_LT(differ, cells.width() * cells.height() / 50) << differ << " of " << cells.width() * cells.height();
  // Outside the drawing and the title block the page is blank.
  for (int y = area.bottom() + 3; y < 1330; y += 7)
    for (int x = 0; x < page.width(); x += 3) ASSERT_FALSE(dark(page.pixel(x, y))) << x << "," << y;
}

// Mended: paper taller than 32767 twips prints.  The sample plate on A1
// (1684 x 2384 points, 33680 x 47680 twips) with half-inch margins: the
// title block at the bottom right by the same rule as on letter paper,
// B = 47680 - 720 = 46960 and W / 2 = 16840, so the frame runs from
// (16660, 45340) to (32960, 46960) and the labels stand at x 16840 and y
// 45475 + n * 270; the screen's drawing fills the page's top.
TEST_F(PrintWindowTest, TheSamplePlatePrintsOnAnA1Page) {
  platform::shared_printer().setPageSize(QPageSize(QPageSize::A1));
  open_plate();
  click("miPrintPicture");
  EXPECT_TRUE(ui().reports.empty());
  ASSERT_TRUE(QFile::exists(pdf()));
  EXPECT_TRUE(bitmap_made_and_removed());

  // The whole page at 18 dots to the inch (80 twips a dot).
  const QImage whole = rendered(18);
  ASSERT_EQ(whole.width(), 421);
  ASSERT_EQ(whole.height(), 596);
  int inked = 0;
  for (int y = 9; y < 540; ++y)
    for (int x = 9; x < 412; ++x) inked += qGray(whole.pixel(x, y)) < 200;
  EXPECT_GT(inked, 100) << "the drawing is on the page";

  // The bottom right at 144 dots to the inch (10 twips a dot), from dot
  // (1600, 4450).
  const QImage page = rendered(kDpi, QRect(1600, 4450, 1768, 318));
  ASSERT_EQ(page.width(), 1768);
  const int mid_y = 4615 - 4450;
  EXPECT_NEAR(line_at(page, true, mid_y, 1650 - 1600, 1680 - 1600), 1666 - 1600, 1.5);
  EXPECT_NEAR(line_at(page, true, mid_y, 3280 - 1600, 3310 - 1600), 3296 - 1600, 1.5);
  EXPECT_NEAR(line_at(page, false, 2500 - 1600, 4520 - 4450, 4550 - 4450), 4534 - 4450, 1.5);
  EXPECT_NEAR(line_at(page, false, 2500 - 1600, 4685 - 4450, 4710 - 4450), 4696 - 4450, 1.5);
  for (int row = 0; row < 5; ++row) {
    const int top = (45475 + 270 * row) / 10 - 4450;
    const int label = first_ink(page, 1670 - 1600, 1760 - 1600, top, top + 17);
    EXPECT_GE(label, 1684 - 1600) << row;
    EXPECT_LE(label, 1687 - 1600) << row;
    const int value = first_ink(page, 1792 - 1600, 1830 - 1600, top, top + 17);
    EXPECT_GE(value, 1792 - 1600) << row;
    EXPECT_LE(value, 1795 - 1600) << row;
  }
}

TEST_F(PrintWindowTest, ThePreviewShowsOnePageAndCleansUp) {
  open_plate();
  const Preview shown = preview();
  EXPECT_EQ(shown.name, "PrintPreview1");
  EXPECT_EQ(shown.pages, 1);
  EXPECT_FALSE(QFile::exists(pdf()));  // a preview prints nothing
  EXPECT_TRUE(bitmap_made_and_removed());
  EXPECT_TRUE(ui().reports.empty());
}

TEST_F(PrintWindowTest, APrinterThatCannotStartIsReportedAndLeavesNoBitmap) {
  open_plate();
  platform::shared_printer().setOutputFileName(out_.filePath("no/such/folder/page.pdf"));
  click("miPrintPicture");
  ASSERT_EQ(ui().reports.size(), 1u);
  EXPECT_NE(ui().reports[0].find("Printer error"), std::string::npos);
  EXPECT_NE(ui().reports[0].find("frmMain.mnuFilePrint_Click"), std::string::npos);
  EXPECT_TRUE(bitmap_made_and_removed());
}

// Printer Options: "Print to File (PDF)" and a file name, then OK.
void choose_pdf_printer(const QString& file) {
  when_modal<QPrintDialog>([file](QPrintDialog* dialog) {
    auto* printers = dialog->findChild<QComboBox*>("printers");
    auto* name = dialog->findChild<QLineEdit*>("filename");
    ASSERT_NE(printers, nullptr);
    ASSERT_NE(name, nullptr);
    const int pdf = printers->findText("Print to File (PDF)");
    ASSERT_GE(pdf, 0);
    printers->setCurrentIndex(pdf);
    name->setText(file);
    dialog->accept();
  });
}

// The page printed to the PDF file carries the title block's frame.
void expect_printed_page(QImage page) {
  ASSERT_EQ(page.width(), 1224);
  EXPECT_NEAR(line_at(page, true, static_cast<int>(14310 / kTwipsPerPixel), 580, 610), 594, 1.5);
}

// The first Print of a fresh run, with no printer chosen yet, says where
// to choose one and prints nothing; the choice made there then prints.
TEST_F(PrintWindowTest, APrintWithNoPrinterChosenSaysWhereToChooseOneAndTheChoiceThenPrints) {
  open_plate();
  platform::shared_printer().setOutputFileName("");  // a PDF printer without its file: nothing chosen
  const std::string bitmap_before = display::main_fields().ScreenshotFile;
  click("miPrintPicture");
  ASSERT_EQ(ui().boxes.size(), 1u);
  EXPECT_EQ(ui().boxes[0].text,
            "No printer has been chosen.\n\nChoose a printer, or \"Print to File (PDF)\" and a file name, in "
            "Options > Printer Options, then print again.");
  EXPECT_EQ(ui().boxes[0].icon, support::MsgIcon::Exclamation);
  EXPECT_TRUE(ui().reports.empty()) << "no error report";
  EXPECT_EQ(display::main_fields().ScreenshotFile, bitmap_before) << "no page was made";

  choose_pdf_printer(pdf());
  click("miPrinterOptions");
  click("miPrintPicture");
  EXPECT_EQ(ui().boxes.size(), 1u);
  EXPECT_TRUE(ui().reports.empty());
  ASSERT_TRUE(QFile::exists(pdf()));
  expect_printed_page(rendered());
}

// Mended: a print that fails (the PDF's folder does not exist) left the
// printer busy for good: the next choice in Printer Options was dropped
// ("Cannot be changed while printer is active") and every later Print
// failed the same way.  Now the choice takes effect and the next Print,
// and the preview, work.
TEST_F(PrintWindowTest, AFailedPrintLeavesThePrinterReadyForTheNextChoiceAndPrint) {
  open_plate();
  platform::shared_printer().setCopyCount(2);
  platform::shared_printer().setOutputFileName(out_.filePath("no/such/folder/page.pdf"));
  click("miPrintPicture");
  ASSERT_EQ(ui().reports.size(), 1u);
  EXPECT_NE(ui().reports[0].find("Printer error"), std::string::npos);
  EXPECT_TRUE(bitmap_made_and_removed());
  EXPECT_EQ(platform::shared_printer().copyCount(), 2) << "the settings chosen before stay";

  choose_pdf_printer(pdf());
  click("miPrinterOptions");
  EXPECT_EQ(platform::shared_printer().outputFileName(), pdf());
  click("miPrintPicture");
  EXPECT_EQ(ui().reports.size(), 1u) << "no second failure";
  ASSERT_TRUE(QFile::exists(pdf()));
  expect_printed_page(rendered());

  EXPECT_EQ(preview().pages, 1);
  EXPECT_EQ(ui().reports.size(), 1u);
  platform::shared_printer().setCopyCount(1);
}

TEST_F(PrintWindowTest, PrinterOptionsEditTheSettingsPrintingUses) {
  open_plate();
  QString title, ok;
  bool same_printer = false;
  when_modal<QWidget>([&](QWidget* modal) {
    auto* dialog = qobject_cast<QPrintDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    title = dialog->windowTitle();
    same_printer = dialog->printer() == &platform::shared_printer();
    if (auto* box = dialog->findChild<QDialogButtonBox*>())
      if (auto* b = box->button(QDialogButtonBox::Ok)) ok = b->text();
    auto* copies = dialog->findChild<QSpinBox*>("copies");
    ASSERT_NE(copies, nullptr);
    copies->setValue(3);
    dialog->accept();
  });
  click("miPrinterOptions");
  EXPECT_EQ(title.toStdString(), "Printer Options");
  EXPECT_EQ(ok.toStdString(), "OK");
  EXPECT_TRUE(same_printer);
  EXPECT_EQ(platform::shared_printer().copyCount(), 3);
  EXPECT_FALSE(QFile::exists(pdf()));  // choosing prints nothing

  when_modal<QWidget>([&](QWidget* modal) {
    modal->findChild<QSpinBox*>("copies")->setValue(5);
    qobject_cast<QDialog*>(modal)->reject();
  });
  click("miPrinterOptions");
  EXPECT_EQ(platform::shared_printer().copyCount(), 3);  // a cancel keeps them
  platform::shared_printer().setCopyCount(1);
}

}  // namespace
