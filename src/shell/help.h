#pragma once
// Fixed information of the shell: the manual ("brolt_manual.pdf" in the
// program folder) in the window "Brolt PDF Help", the About box, the splash
// window of the start-up and the terms of use ("TermCond.TXT"), accepted
// once and recorded by the marker file "brolt.tac".
#include <QDialog>
#include <QMainWindow>
#include <string>

class QBuffer;
class QCheckBox;
class QLabel;
class QListWidget;
class QPdfDocument;
class QPdfView;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

// The manual's viewer: the page thumbnails on the left, the page fitted
// into the view with scroll bars, and a toolbar (first, previous, next,
// last page, page number, fit page, zoom in and out).
class frmPDFHelp : public QMainWindow {
  Q_OBJECT

 public:
  explicit frmPDFHelp(QWidget* parent = nullptr);
  ~frmPDFHelp() override;
  // Loads a PDF file; false when it cannot be read or is no PDF.  Throws
  // platform::FileRefused when it is no plain file (a pipe, a device, a
  // folder) or too large to be the manual.
  bool LoadFile(const QString& path);
  // Goes to a page (1 for the first).
  void setCurrentPage(int page);
  // The page shown (1 for the first).
  int currentPage() const;
  void setViewFit();

  QPdfDocument* document;
  QPdfView* AcroPDF1;
  QListWidget* thumbnails;
  QSpinBox* pageNumber;

 private:
  void fill_thumbnails();
  QBuffer* source_;  // the file's bytes, which the document reads
};

// The licence as the About box and the splash window state it.
extern const char* const kLicenceNotice;
extern const char* const kSplashLicence;

class frmAbout : public QDialog {
  Q_OBJECT

 public:
  explicit frmAbout(QWidget* parent = nullptr);
  QLabel* lblVersion;
  QPushButton* cmdOK;
};

class frmSplash : public QWidget {
  Q_OBJECT

 public:
  frmSplash();
  QLabel* lblVersion;
};

class frmTermsConditions : public QDialog {
  Q_OBJECT

 public:
  explicit frmTermsConditions(QWidget* parent = nullptr);
  QPlainTextEdit* txtMessage;
  QCheckBox* chkAgree;
  QPushButton* cmdOK;
  QPushButton* cmdCancel;

  // "&OK": writes the marker and closes; a marker that cannot be written is
  // told and the window stays.
  void cmdOK_Click();
};

namespace shell {
// "Version " and the version numbers, as the About box and the splash show them.
QString version_caption();
// The one manual window once it was shown (nullptr before).
frmPDFHelp* manual_window();
// The splash wait of the start-up (2 seconds; tests shorten it).
void set_splash_seconds(double seconds);
double splash_seconds();
}  // namespace shell

namespace frmMain {
// Shows the manual at page 2 ("Contents") or page 1 (any other topic);
// false when the file is missing or cannot be shown.  Something other than
// a plain file under the manual's name (a pipe, a device, a folder) is said
// in a message naming it, and answers true: there is nothing more to tell.
bool show_manual(const std::string& topic);
// Help > Contents (F1) and Help > Search for Help On: the manual, or when
// it cannot be shown, the message that the help is missing.
void mnuHelpContents_Click();
void mnuHelpIndex_Click();
// Help > About: the About box.
void mnuAboutFerrowen_Click();
// The terms of use at start-up: shown when the marker is missing and the
// terms text exists; false when the program must end (not accepted).
bool check_terms_of_use();
}  // namespace frmMain
