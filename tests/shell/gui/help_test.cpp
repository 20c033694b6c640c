// Help, About, the splash and the terms of use, through the real main
// window and its start-up.
#include "shell/help.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

#include <filesystem>

#include "common/not_plain_files.h"
#include "common/watchdog.h"
#include "display/gui/picture_widget.h"
#include "platform/program_folder.h"
#include "shell/gui/shell_fixture.h"
#include "support/version.h"

namespace {

namespace fs = std::filesystem;
using shell_test::when_modal;

const std::string kVersion = std::to_string(support::kVersionMajor) + "." + std::to_string(support::kVersionMinor) +
                             "." + std::to_string(support::kVersionRevision);

class HelpTest : public shell_test::ShellFixture {};

TEST_F(HelpTest, F1OpensTheManualAtTheContentsPageAndSearchAtTheFirst) {
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  QTest::keyClick(w().picDrawing(), Qt::Key_F1);
  frmPDFHelp* manual = shell::manual_window();
  ASSERT_NE(manual, nullptr);
  EXPECT_TRUE(ui().boxes.empty());
  EXPECT_TRUE(manual->isVisible());
  EXPECT_TRUE(manual->isMaximized());
  EXPECT_EQ(manual->windowTitle(), "Brolt PDF Help");
  ASSERT_GT(manual->document->pageCount(), 2);
  EXPECT_EQ(manual->currentPage(), 2);
  EXPECT_GT(manual->AcroPDF1->verticalScrollBar()->value(), 0) << "scrolled down to page 2";
  EXPECT_EQ(manual->AcroPDF1->zoomMode(), QPdfView::ZoomMode::FitInView);
  EXPECT_EQ(manual->thumbnails->count(), manual->document->pageCount()) << "a thumbnail a page";
  EXPECT_TRUE(manual->thumbnails->isVisible());
  EXPECT_TRUE(manual->findChild<QToolBar*>()->isVisible());

  tool("miSearchforHelpon")->trigger();
  EXPECT_EQ(shell::manual_window(), manual) << "the window is reused";
  EXPECT_EQ(manual->currentPage(), 1);
  manual->setCurrentPage(7);
  EXPECT_EQ(manual->pageNumber->value(), 7);
  tool("miContents")->trigger();
  EXPECT_EQ(manual->currentPage(), 2);
}

// Closing the program with the manual open: the viewer lets its document
// go after the manual window's own destructor has run, and reports the page
// it then shows; that must reach nothing of the window.  (Under the
// sanitizers the old handler running in the dying window is a fault.)
TEST_F(HelpTest, ClosingTheProgramWithTheManualOpenReachesNothingOfIt) {
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  QTest::keyClick(w().picDrawing(), Qt::Key_F1);
  QPointer<frmPDFHelp> manual = shell::manual_window();
  ASSERT_NE(manual, nullptr);
  manual->setCurrentPage(5);
  manual->activateWindow();
  manual->pageNumber->setFocus();
  ASSERT_EQ(manual->pageNumber->value(), 5);
  bool going = false;
  int reported_while_going = 0;
  QObject::connect(manual->AcroPDF1->pageNavigator(), &QPdfPageNavigator::currentPageChanged,
                   [&] { reported_while_going += going; });
  going = true;
  window_.reset();
  EXPECT_TRUE(manual.isNull()) << "the manual goes with the main window";
  EXPECT_GT(reported_while_going, 0) << "the viewer does report a page on its way out";
}

// The shipped manual: a title page, the contents on page 2 listing every
// numbered chapter of the manual's text in order, and every chapter on the
// page the contents give for it.
TEST(Manual, TheContentsGiveEachChaptersPage) {
  const QString text =
      QString::fromStdString(testing_support::read_file(testing_support::fixture("../docs/manual/manual.md")));
  QStringList written;  // from "# 1. Starting Ferrowen Mill" and so on
  for (const QString& line : text.split('\n'))
    if (line.startsWith("# ") && line.size() > 2 && line[2].isDigit()) written << line.mid(2).trimmed();
  ASSERT_FALSE(written.isEmpty());

  QPdfDocument pdf;
  ASSERT_EQ(pdf.load(QString::fromStdString(platform::data_dir() + "brolt_manual.pdf")), QPdfDocument::Error::None);
  const QString contents = pdf.getAllText(1).text();
  ASSERT_TRUE(contents.startsWith("Contents")) << contents.toStdString();
  QStringList listed;
  // Lines "1. Starting Ferrowen Mill 3": the title, then its page.
  for (const QString& raw : contents.split('\n')) {
    const QString line = raw.trimmed();
    const qsizetype blank = line.lastIndexOf(' ');
    bool number = false;
    const int page = blank > 0 ? line.mid(blank + 1).toInt(&number) : 0;
    if (!number || !line.front().isDigit()) continue;
    const QString title = line.left(blank).trimmed();
    ASSERT_GT(page, 2) << line.toStdString();
    ASSERT_LE(page, pdf.pageCount());
    EXPECT_TRUE(pdf.getAllText(page - 1).text().trimmed().startsWith(title)) << title.toStdString() << " on page " << page;
    // The PDF's text writes "fi" and "ff" as ligatures.
    listed << title.normalized(QString::NormalizationForm_KC);
  }
  EXPECT_EQ(listed.join('\n').toStdString(), written.join('\n').toStdString());
}

TEST_F(HelpTest, WithoutAReadableManualTheHelpSaysWhereItBelongs) {
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  const std::string pdf = prog_ + "brolt_manual.pdf";
  fs::remove(pdf);
  const std::string said = "The manual \"brolt_manual.pdf\" is not in the program folder " + prog_ +
                           ", and no other help is installed.";
  tool("miContents")->trigger();
  tool("miSearchforHelpon")->trigger();
  EXPECT_EQ(box_texts(), (std::vector<std::string>{said, said}));
  EXPECT_EQ(shell::manual_window(), nullptr);

  testing_support::write_file(pdf, "not a PDF");
  ui().boxes.clear();
  tool("miContents")->trigger();
  EXPECT_EQ(box_texts(), std::vector<std::string>{said});
}

// A pipe (or a device) in place of the manual or of the terms: said at
// once, naming it, and the program goes on.
TEST_F(HelpTest, AManualOrTermsThatAreAPipeAreSaidAtOnce) {
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  const auto& pipe = testing_support::not_plain_files()[0];
  testing_support::put_not_plain(pipe, prog_ + "brolt_manual.pdf");
  testing_support::put_not_plain(pipe, prog_ + "TermCond.TXT");
  {
    testing_support::Watchdog watchdog("Help > Contents of a pipe");
    tool("miContents")->trigger();
  }
  EXPECT_EQ(box_texts(),
            std::vector<std::string>{prog_ + "brolt_manual.pdf is a pipe, not a PDF manual: it was not read."});
  ui().boxes.clear();
  {
    testing_support::Watchdog watchdog("the terms of use of a pipe");
    frmTermsConditions terms;
    EXPECT_TRUE(terms.txtMessage->toPlainText().isEmpty());
  }
  EXPECT_EQ(box_texts(),
            std::vector<std::string>{"Error: " + prog_ + "TermCond.TXT is a pipe, not a terms text: it was not read."});
  EXPECT_EQ(ui().boxes[0].title, "Terms & Conditions");
}

TEST_F(HelpTest, AboutShowsTheVersion) {
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  std::string version, title;
  when_modal<frmAbout>([&](frmAbout* about) {
    version = about->lblVersion->text().toStdString();
    title = about->windowTitle().toStdString();
    QTest::keyClick(about, Qt::Key_Escape);
  });
  tool("miAboutFerrowenMill")->trigger();
  EXPECT_EQ(version, "Version " + kVersion);
  EXPECT_EQ(title, "Program Information");
}

TEST_F(HelpTest, TermsCannotBeAcceptedWithoutTickingTheBox) {
  testing_support::write_file(prog_ + "TermCond.TXT", "First paragraph.\r\n\r\nSecond, \x93quoted\x94.\r\n");
  frmTermsConditions terms;
  EXPECT_EQ(terms.txtMessage->toPlainText(), QString::fromUtf8("First paragraph.\n\nSecond, \u201cquoted\u201d.\n"));
  EXPECT_TRUE(terms.txtMessage->isReadOnly());
  EXPECT_FALSE(terms.cmdOK->isEnabled());
  terms.chkAgree->click();
  EXPECT_TRUE(terms.cmdOK->isEnabled());
  terms.chkAgree->click();
  EXPECT_FALSE(terms.cmdOK->isEnabled());
  terms.chkAgree->click();

  // A marker that cannot be written is told and the window stays.
  fs::remove(prog_ + "brolt.tac");
  fs::create_directory(prog_ + "brolt.tac");
  terms.show();
  terms.cmdOK->click();
  ASSERT_EQ(ui().boxes.size(), 1u);
  EXPECT_EQ(ui().boxes[0].text.rfind("Error #", 0), 0u) << ui().boxes[0].text;
  EXPECT_NE(ui().boxes[0].text.find("  :  "), std::string::npos);
  EXPECT_NE(ui().boxes[0].text.find("\n\n" + prog_ + "brolt.tac"), std::string::npos);
  EXPECT_TRUE(terms.isVisible());

  fs::remove(prog_ + "brolt.tac");
  terms.cmdOK->click();
  EXPECT_EQ(testing_support::read_file(prog_ + "brolt.tac"), "Brolt " + kVersion + "\r\n");
  EXPECT_EQ(terms.result(), QDialog::Accepted);
}

// The first start: the terms come before the program; declined, it ends;
// accepted, it starts and never asks again.
TEST_F(HelpTest, TheFirstStartShowsTheTermsOnce) {
  fs::remove(prog_ + "brolt.tac");
  ASSERT_TRUE(fs::exists(prog_ + "TermCond.TXT")) << "shipped with the program";
  std::string shown;
  when_modal<frmTermsConditions>([&](frmTermsConditions* t) {
    shown = t->windowTitle().toStdString();
    EXPECT_NE(t->txtMessage->toPlainText().indexOf("TERMS OF USE"), -1);
    t->cmdCancel->click();
  });
  EXPECT_FALSE(frmMain::Form_Initialize(""));
  EXPECT_EQ(shown, "Dialog Caption");
  EXPECT_FALSE(w().isVisible());
  EXPECT_FALSE(fs::exists(prog_ + "brolt.tac"));
  EXPECT_TRUE(ui().boxes.empty());

  window_ = std::make_unique<shell::MainWindow>();
  when_modal<frmTermsConditions>([](frmTermsConditions* t) {
    t->chkAgree->click();
    t->cmdOK->click();
  });
  EXPECT_TRUE(frmMain::Form_Initialize(""));
  EXPECT_TRUE(w().isVisible());
  EXPECT_TRUE(fs::exists(prog_ + "brolt.tac"));

  // Any marker, even an empty one, counts; so does a missing terms text.
  testing_support::write_file(prog_ + "brolt.tac", "");
  EXPECT_TRUE(frmMain::check_terms_of_use());
  fs::remove(prog_ + "brolt.tac");
  fs::remove(prog_ + "TermCond.TXT");
  EXPECT_TRUE(frmMain::check_terms_of_use());
}

// The shipped terms, as the first start shows them, agree with the licence
// the About box and the splash name: the GNU GPL, version 2 or later, with
// the freedoms it gives, and no warranty.  Nothing in them forbids selling
// or passing the program on.
TEST_F(HelpTest, TheTermsShownAtTheFirstStartAgreeWithTheLicence) {
  fs::remove(prog_ + "brolt.tac");
  QString shown;
  when_modal<frmTermsConditions>([&](frmTermsConditions* t) {
    shown = t->txtMessage->toPlainText();
    t->cmdCancel->click();
  });
  EXPECT_FALSE(frmMain::Form_Initialize(""));

  QString stored = QString::fromLatin1(testing_support::read_file(prog_ + "TermCond.TXT"));
  stored.replace("\r\n", "\n");
  EXPECT_EQ(shown.toStdString(), stored.toStdString()) << "the file as stored";

  const QString copies =
      "\n5. Copies and changes\n"
      "Ferrowen Mill is free software; you can redistribute it and/or modify it under the terms of the GNU "
      "General Public License as published by the Free Software Foundation; either version 2 of the License, or "
      "(at your option) any later version. The licence is in the file LICENSE that comes with the program. It "
      "gives you the freedom to run the program for any purpose, to study how it works and change it, to give "
      "copies away or sell them, and to pass on your changed versions. When you pass the program on, changed or "
      "not, you pass these freedoms on with it: the program goes under the same licence, with its source code (or "
      "a written offer to provide it) and a copy of the licence. Nothing in these terms limits what the licence "
      "allows; where they seem to differ, the licence holds.\n\n";
  EXPECT_TRUE(shown.contains(copies)) << shown.toStdString();
  const QString warranty =
      "\n4. No warranty\n"
      "Ferrowen Mill is licensed free of charge, so there is no warranty for it, to the extent permitted by "
      "applicable law. It is provided \"as is\", without warranty of any kind, either expressed or implied, "
      "including the implied warranties of merchantability and fitness for a particular purpose.";
  EXPECT_TRUE(shown.contains(warranty)) << shown.toStdString();
  EXPECT_FALSE(shown.contains("may not")) << shown.toStdString();
}

TEST_F(HelpTest, TheSplashShowsDuringStartUp) {
  shell::set_splash_seconds(0.3);
  std::string version;
  bool main_visible = true;
  QTimer::singleShot(100, [&] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* splash = qobject_cast<frmSplash*>(top); splash && splash->isVisible())
        version = splash->lblVersion->text().toStdString();
    main_visible = w().isVisible();
  });
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  shell::set_splash_seconds(0);
  EXPECT_EQ(version, "Version " + kVersion);
  EXPECT_FALSE(main_visible) << "the main window comes after the splash";
  EXPECT_TRUE(w().isVisible());
  for (QWidget* top : QApplication::topLevelWidgets()) EXPECT_EQ(qobject_cast<frmSplash*>(top), nullptr);
}

}  // namespace
