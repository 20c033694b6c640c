/*
 * Shows the program's own papers: the PDF manual, the About box, the splash and the terms of use.
 * The help commands go through show_manual, which keeps one manual window, reloads the file into
 * it at each call and tells the caller whether the fallback message is still due. Within that
 * window the PDF view's page navigator holds the current page, and the page box and the thumbnails
 * follow it. The terms are a gate at start-up: check_terms_of_use asks once and then relies on a
 * marker file that the dialog writes on consent. All paths start from program_folder.
 */
#include "shell/help.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>


#include "document/file_state.h"
#include "platform/program_folder.h"
#include "platform/text_file.h"
#include "shell/main_window.h"
#include "support/errors.h"
#include "support/gui/window_parts.h"
#include "support/helpers.h"
#include "support/ui.h"
#include "support/version.h"

namespace {

QString q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The folder from the file state wins; while that is still empty the platform's answer stands in.
// Callers append a file name directly to the result, so the folder has to end in a separator.
std::string program_folder() {
  const std::string& dir = document::file_state().programdir;
  return dir.empty() ? platform::program_dir() : dir;
}

constexpr const char* kManual = "brolt_manual.pdf";
constexpr const char* kTerms = "TermCond.TXT";
// The presence of this file is the record of consent: frmTermsConditions::cmdOK_Click writes it,
// and check_terms_of_use tests that it exists without reading the version line inside.
constexpr const char* kMarker = "brolt.tac";
// The manual of a few hundred pages with its pictures, and the terms text.
constexpr platform::ReadLimit kManualRead{64u << 20, "a PDF manual"};
constexpr platform::ReadLimit kTermsRead{1u << 20, "a terms text"};

// The program's emblem: a round blank with a profile path around a
// rectangular boss and the end mill on its way.
QPixmap emblem(int size) {
  QPixmap pm(size, size);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // Every measure below is a fraction of the size, pen widths included, so the 60, 96 and 140
  // pixel emblems have the same proportions.
  const qreal s = size;
  p.setPen(QPen(QColor(70, 70, 80), s * 0.03));
  p.setBrush(QColor(205, 210, 218));
  p.drawEllipse(QRectF(s * 0.06, s * 0.06, s * 0.88, s * 0.88));
  p.setBrush(QColor(150, 160, 175));
  p.drawRoundedRect(QRectF(s * 0.3, s * 0.36, s * 0.4, s * 0.28), s * 0.03, s * 0.03);
  QPen path(QColor(200, 40, 40), s * 0.025, Qt::DashLine);
  p.setPen(path);
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(QRectF(s * 0.22, s * 0.28, s * 0.56, s * 0.44), s * 0.08, s * 0.08);
  p.setPen(QPen(QColor(40, 40, 40), s * 0.02));
  p.setBrush(QColor(240, 190, 40));
  // The centre lies on the dashed path: its right edge is at 0.22 + 0.56 = 0.78 and its middle
  // height at 0.28 + 0.44 / 2 = 0.5. A change to the path's rectangle has to move this point too.
  p.drawEllipse(QPointF(s * 0.78, s * 0.5), s * 0.07, s * 0.07);
  return pm;
}

// "Ferrowen" with a raised "TM".
QLabel* product_title(const QString& text, int point_size, QWidget* parent) {
  auto* title = new QLabel(parent);
  title->setTextFormat(Qt::RichText);
  // Rich text folds a run of spaces into one, so the three spaces of "Ferrowen   2013" become
  // non-breaking ones. Escaping comes first; the other way round it would turn the "&" of each
  // "&nbsp;" into "&amp;" and the entity would show as text.
  title->setText(QString("<span style=\"font-size:%1pt; font-weight:bold\">%2</span><sup>TM</sup>")
                     .arg(point_size)
                     .arg(text.toHtmlEscaped().replace(" ", "&nbsp;")));
  return title;
}

QFrame* separator(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

// The manual window once made; it goes with its owner, the main window.
QPointer<frmPDFHelp> the_manual;
double splash_wait = 2.0;

}  // namespace

namespace shell {

QString version_caption() {
  return QString("Version %1.%2.%3").arg(support::kVersionMajor).arg(support::kVersionMinor).arg(support::kVersionRevision);
}

// Null until show_manual has first made the window, and again once the main window has taken it
// down, since a QPointer clears itself.
frmPDFHelp* manual_window() { return the_manual; }
void set_splash_seconds(double seconds) { splash_wait = seconds; }
double splash_seconds() { return splash_wait; }

}  // namespace shell

// --- The manual --------------------------------------------------------------

frmPDFHelp::frmPDFHelp(QWidget* parent) : QMainWindow(parent) {
  setObjectName("frmPDFHelp");
  setWindowTitle("Brolt PDF Help");
  // Closing hides the window, so the_manual stays valid and the next show_manual uses the same one
  // again.
  setAttribute(Qt::WA_DeleteOnClose, false);
  document = new QPdfDocument(this);
  source_ = new QBuffer(document);  // goes with the document that reads it
  AcroPDF1 = new QPdfView(this);
  AcroPDF1->setObjectName("AcroPDF1");
  AcroPDF1->setDocument(document);
  AcroPDF1->setPageMode(QPdfView::PageMode::MultiPage);
  thumbnails = new QListWidget(this);
  thumbnails->setObjectName("thumbnails");
  thumbnails->setViewMode(QListView::IconMode);
  thumbnails->setFlow(QListView::TopToBottom);
  thumbnails->setWrapping(false);
  thumbnails->setMovement(QListView::Static);
  thumbnails->setIconSize(QSize(110, 142));
  thumbnails->setSpacing(6);
  thumbnails->setFixedWidth(150);
  // Rows count from 0 like the navigator's pages, while setCurrentPage counts from 1. Clearing the
  // list reports row -1, which is no page; the comparison with the current page stops a jump to
  // where the view already is.
  connect(thumbnails, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0 && row != AcroPDF1->pageNavigator()->currentPage()) setCurrentPage(row + 1);
  });

  auto* split = new QSplitter(this);
  split->addWidget(thumbnails);
  split->addWidget(AcroPDF1);
  split->setStretchFactor(1, 1);
  setCentralWidget(split);

  auto* bar = addToolBar("Manual");
  bar->setObjectName("toolbar");
  bar->setMovable(false);
  auto* nav = AcroPDF1->pageNavigator();
  bar->addAction("First", this, [this] { setCurrentPage(1); });
  bar->addAction("Previous", this, [this] { setCurrentPage(currentPage() - 1); });
  pageNumber = new QSpinBox(this);
  pageNumber->setObjectName("pageNumber");
  pageNumber->setMinimum(1);
  // The value is reported when the entry is finished, not at each key: typing 120 would otherwise
  // jump to pages 1 and 12 on the way.
  pageNumber->setKeyboardTracking(false);
  bar->addWidget(pageNumber);
  auto* of = new QLabel(this);
  bar->addWidget(of);
  bar->addAction("Next", this, [this] { setCurrentPage(currentPage() + 1); });
  bar->addAction("Last", this, [this] { setCurrentPage(document->pageCount()); });
  bar->addSeparator();
  bar->addAction("Fit Page", this, [this] { setViewFit(); });
  // The factor takes effect in Custom mode, as the fit modes work out their own scale, so the mode
  // is set with it. Zoom Out divides by the same 1.25, so one step each way returns to the start:
  // 1.0, 1.25, 1.0.
  bar->addAction("Zoom In", this, [this] {
    AcroPDF1->setZoomMode(QPdfView::ZoomMode::Custom);
    AcroPDF1->setZoomFactor(AcroPDF1->zoomFactor() * 1.25);
  });
  bar->addAction("Zoom Out", this, [this] {
    AcroPDF1->setZoomMode(QPdfView::ZoomMode::Custom);
    AcroPDF1->setZoomFactor(AcroPDF1->zoomFactor() / 1.25);
  });
  connect(pageNumber, &QSpinBox::valueChanged, this, [this](int page) {
    if (page != currentPage()) setCurrentPage(page);
  });
  // The navigator is the one source of the current page, whether the change came from scrolling, a
  // button, the box or a thumbnail. Both followers are updated with their signals blocked, or each
  // would answer with a jump of its own, back to the top of the page while the user is scrolling.
  connect(nav, &QPdfPageNavigator::currentPageChanged, this, [this](int page) {
    QSignalBlocker block(pageNumber);
    pageNumber->setValue(page + 1);
    QSignalBlocker block_list(thumbnails);
    thumbnails->setCurrentRow(page);
  });
  connect(document, &QPdfDocument::pageCountChanged, this, [this, of](int count) {
    // A closed document reports 0 pages; the maximum stays at 1 so that it does not fall below the
    // box's minimum.
    pageNumber->setMaximum(std::max(count, 1));
    of->setText(QString(" of %1 ").arg(count));
  });
  resize(1000, 760);
}

frmPDFHelp::~frmPDFHelp() {
  // The viewer lets its document go after this body (the program closing
  // with the manual open): the page it then reports must not reach the
  // page box and thumbnails of a window half destroyed.
  QB::DisconnectParts(this);
}

// Replaces the document shown. False means the bytes were read but are not a PDF with at least one
// page; a read that fails throws instead. The read comes before anything is closed, so after such
// a throw the former document is still in place.
bool frmPDFHelp::LoadFile(const QString& path) {
  // Read as every file of the program folder is read (a pipe or a device
  // in its place never holds the program), and shown from memory.
  const platform::FileBytes bytes = platform::read_bytes(path.toStdString(), kManualRead);
  // The document lets go of the buffer before the buffer changes, and the buffer must be closed
  // because QBuffer ignores setData while it is open. The bytes are copied into source_, which has
  // to keep them as long as the document is shown: pages are drawn from it later.
  document->close();
  source_->close();
  source_->setData(bytes.view().data(), static_cast<qsizetype>(bytes.view().size()));
  source_->open(QIODevice::ReadOnly);
  document->load(source_);
  if (document->status() != QPdfDocument::Status::Ready || document->pageCount() < 1) return false;
  fill_thumbnails();
  return true;
}

void frmPDFHelp::fill_thumbnails() {
  thumbnails->clear();
  const QSize icon = thumbnails->iconSize();
  for (int page = 0; page < document->pageCount(); ++page) {
    const QSizeF points = document->pagePointSize(page);
    // Fits the page into the icon without distortion: a page of 612 by 792 points in 110 by 142
    // pixels becomes 109 by 142. A very narrow page can round down to a width of 0 (1 by 200
    // points does), and then the full icon size is used so that there is something to render into.
    QSize size = points.toSize().scaled(icon, Qt::KeepAspectRatio);
    if (size.isEmpty()) size = icon;
    const QImage image = document->render(page, size);
    // The list given as parent takes the item in and owns it. Items are added in page order, so
    // the row equals the zero-based page, which both page-change handlers rely on; the label
    // counts from 1.
    auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(image)), QString::number(page + 1), thumbnails);
    item->setTextAlignment(Qt::AlignHCenter);
  }
}

// Takes a page counted from 1 and brings it into range, so the toolbar can ask blindly: Previous
// on page 1 asks for 0 and stays at 1, Next on the last page stays there. With no pages it returns
// first, since std::clamp needs an upper bound not below the lower.
void frmPDFHelp::setCurrentPage(int page) {
  const int count = document->pageCount();
  if (count < 1) return;
  page = std::clamp(page, 1, count);
  // The empty point means the top of the page; passing the present zoom factor back keeps the jump
  // from changing it.
  AcroPDF1->pageNavigator()->jump(page - 1, QPointF(), AcroPDF1->zoomFactor());
}

int frmPDFHelp::currentPage() const { return AcroPDF1->pageNavigator()->currentPage() + 1; }

void frmPDFHelp::setViewFit() { AcroPDF1->setZoomMode(QPdfView::ZoomMode::FitInView); }

// --- About and splash ----------------------------------------------------------

const char* const kLicenceNotice =
    "This program is free software: you can redistribute it and/or modify it under the terms of the "
    "GNU General Public License, version 2 or (at your option) any later version. It comes with "
    "ABSOLUTELY NO WARRANTY; see the file LICENSE for details.";
const char* const kSplashLicence =
    "Copyright (C) Ferrowen Mill. Free software under the GNU General Public License, version 2 or later; "
    "no warranty.";

frmAbout::frmAbout(QWidget* parent) : QDialog(parent) {
  setObjectName("frmAbout");
  setWindowTitle("Program Information");
  auto* picture = new QLabel(this);
  picture->setPixmap(emblem(96));
  lblVersion = new QLabel(shell::version_caption(), this);
  lblVersion->setObjectName("lblVersion");
  auto* text = new QVBoxLayout;
  text->addWidget(product_title("Ferrowen   2013", 16, this));
  text->addWidget(lblVersion);
  text->addWidget(new QLabel("CAD/CAM design suite for Linux Based PC's", this));
  auto* top = new QHBoxLayout;
  top->addWidget(picture, 0, Qt::AlignTop);
  top->addLayout(text, 1);

  auto* rights = new QLabel("Copyright (C) Ferrowen Mill.", this);
  // The program is free software: the box says so, as the licence asks.
  auto* warning = new QLabel(kLicenceNotice, this);
  warning->setWordWrap(true);
  cmdOK = new QPushButton("&OK", this);
  cmdOK->setObjectName("cmdOK");
  cmdOK->setDefault(true);
  connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(separator(this));
  layout->addWidget(rights);
  layout->addWidget(warning);
  layout->addWidget(separator(this));
  layout->addWidget(cmdOK, 0, Qt::AlignRight);
  setMinimumWidth(460);
}

// A frameless window without a parent, so whoever makes it also has to remove it. It starts no
// timer; the waiting time is kept apart, in splash_seconds.
frmSplash::frmSplash() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName("frmSplash");
  setAttribute(Qt::WA_DeleteOnClose, false);
  // The selector names the class so that the border goes round the window and not round each label
  // in it. A QWidget subclass paints a style sheet background when WA_StyledBackground is set,
  // hence the attribute below.
  setStyleSheet("frmSplash { background: white; border: 2px solid #505a6a; }");
  setAttribute(Qt::WA_StyledBackground);
  auto* left = new QLabel(this);
  left->setPixmap(emblem(140));
  auto* right = new QLabel(this);
  right->setPixmap(emblem(60));
  auto* title = product_title("Ferrowen", 28, this);
  auto* year = new QLabel("<span style=\"font-size:16pt\">2013</span>", this);
  lblVersion = new QLabel(shell::version_caption(), this);
  lblVersion->setObjectName("lblVersion");
  auto* rights = new QLabel(kSplashLicence, this);
  rights->setWordWrap(true);

  auto* text = new QVBoxLayout;
  auto* head = new QHBoxLayout;
  head->addWidget(title);
  head->addStretch();
  head->addWidget(right);
  text->addLayout(head);
  text->addWidget(year);
  text->addWidget(lblVersion);
  text->addStretch();
  text->addWidget(rights);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(24, 24, 24, 24);
  layout->setSpacing(24);
  layout->addWidget(left, 0, Qt::AlignVCenter);
  layout->addLayout(text, 1);
  resize(520, 240);
}

// --- Terms of use -------------------------------------------------------------

frmTermsConditions::frmTermsConditions(QWidget* parent) : QDialog(parent) {
  setObjectName("frmTermsConditions");
  setWindowTitle("Dialog Caption");
  txtMessage = new QPlainTextEdit(this);
  txtMessage->setObjectName("txtMessage");
  txtMessage->setReadOnly(true);
  txtMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  chkAgree = new QCheckBox("I agree.", this);
  chkAgree->setObjectName("chkAgree");
  cmdOK = new QPushButton("&OK", this);
  cmdOK->setObjectName("cmdOK");
  cmdOK->setEnabled(false);
  cmdCancel = new QPushButton("&Cancel", this);
  cmdCancel->setObjectName("cmdCancel");
  // The tick drives the button both ways: taking it back disables OK again, so cmdOK_Click is
  // reached with the box ticked.
  connect(chkAgree, &QCheckBox::toggled, cmdOK, &QPushButton::setEnabled);
  connect(cmdOK, &QPushButton::clicked, this, &frmTermsConditions::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);  // Esc answers it too

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(chkAgree);
  buttons->addStretch();
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(txtMessage);
  layout->addLayout(buttons);
  resize(640, 480);

  // The terms as stored, line breaks and all.
  const std::string path = platform::resolve_path(program_folder() + kTerms);
  // Declared outside the try so that a failed read leaves it as default-constructed: the user gets
  // the message, and the dialog is still built and can be answered.
  platform::FileBytes text;
  try {
    text = platform::read_bytes(path, kTermsRead);
  } catch (const platform::FileRefused& e) {
    support::msg_box(std::string("Error: ") + e.what(), support::MsgButtons::OK, support::MsgIcon::Exclamation,
                     "Terms & Conditions");
  } catch (const std::system_error& e) {
    support::msg_box("Error: " + support::vb_error_text(support::vb_number_for_errno(e.code().value())),
                     support::MsgButtons::OK, support::MsgIcon::Exclamation, "Terms & Conditions");
  }
  QString shown = q(platform::from_cp1252(text));
  // Pairs are replaced before single carriage returns; in the other order "a\r\nb" would become
  // "a\n\nb", with an empty line between.
  shown.replace("\r\n", "\n").replace('\r', '\n');
  txtMessage->setPlainText(shown);
}

// Writes the marker first and closes the dialog after that. When writing fails, the message names
// the file and the dialog stays open, so the user can try again or cancel.
void frmTermsConditions::cmdOK_Click() {
  const std::string marker = program_folder() + kMarker;
  try {
    platform::TextWriter out;
    out.write_line("Brolt " + std::to_string(support::kVersionMajor) + "." + std::to_string(support::kVersionMinor) +
                   "." + std::to_string(support::kVersionRevision));
    out.commit(marker);
  } catch (...) {
    const support::VbError e = support::current_error();
    support::msg_box("Error #" + std::to_string(e.Number) + "  :  " + e.Description + "\n\n" + marker);
    return;
  }
  accept();
}

// --- Commands ------------------------------------------------------------------

namespace frmMain {
namespace {

// In place of the platform help viewer the program has no help file of its
// own; it says where the manual belongs.
void help_viewer() {
  support::msg_box("The manual \"" + std::string(kManual) + "\" is not in the program folder " + program_folder() +
                       ", and no other help is installed.",
                   support::MsgButtons::OK, support::MsgIcon::Exclamation);
}

}  // namespace

// True means the user has been served, false that the caller should still say something, which the
// help commands do through help_viewer. False covers a missing file, one that is no usable PDF,
// and other errors on the way. Only the topic "Contents" is told apart; any other opens at page 1.
bool show_manual(const std::string& topic) {
  const std::string path = program_folder() + kManual;
  if (!MWin32API::FileExists(path)) return false;
  try {
    if (!the_manual) {
      // The main window owns it and deletes it, which resets the_manual; a later call would then
      // make a new one.
      the_manual = new frmPDFHelp(shell::main_window());
      the_manual->setWindowFlag(Qt::Window);
    }
    try {
      if (!the_manual->LoadFile(q(platform::resolve_path(path)))) return false;
    } catch (const platform::FileRefused& e) {
      // Something other than the manual stands under its name: said as it is.
      support::msg_box(e.what(), support::MsgButtons::OK, support::MsgIcon::Exclamation);
      // True although no manual was opened: the refusal has just been reported, and false would
      // bring help_viewer's message on top of it.
      return true;
    }
    the_manual->setViewFit();
    the_manual->showMaximized();
    the_manual->raise();
    the_manual->activateWindow();
    // Once the view has its size, the page it is to show.
    QApplication::processEvents();
    // A manual of a single page opens at page 1 for "Contents" too, as setCurrentPage limits the 2
    // to the page count.
    the_manual->setCurrentPage(topic == "Contents" ? 2 : 1);
    return true;
  } catch (...) {
    return false;
  }
}

void mnuHelpContents_Click() {
  try {
    if (!show_manual("Contents")) help_viewer();
  } catch (...) {
    HuntERR31::Report("frmMain.mnuHelpContents_Click");
  }
}

void mnuHelpIndex_Click() {
  try {
    if (!show_manual("Index")) help_viewer();
  } catch (...) {
    HuntERR31::Report("frmMain.mnuHelpIndex_Click");
  }
}

void mnuAboutFerrowen_Click() {
  try {
    frmAbout about(shell::main_window());
    about.exec();
  } catch (...) {
    HuntERR31::Report("frmMain.mnuAboutFerrowen_Click");
  }
}

// True when start-up may go on: consent is already recorded, or there is no terms file to agree
// to. Otherwise the dialog is shown, once per call.
bool check_terms_of_use() {
  const std::string folder = program_folder();
  if (MWin32API::FileExists(folder + kMarker) || !MWin32API::FileExists(folder + kTerms)) return true;
  {
    frmTermsConditions terms;
    terms.exec();
  }
  // The answer comes from the marker, not from the dialog's result: OK closes the dialog after the
  // marker is written, while Cancel and Esc write none and so give false here.
  return MWin32API::FileExists(folder + kMarker);
}

}  // namespace frmMain
