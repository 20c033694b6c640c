// The stock sizes of the title block, through the real main window: a size
// beyond the range a drawing holds is refused where it is typed, naming the
// box and quoting it, and nothing of the dialog is stored; so the setup
// Save As Default writes is one the next start reads without a word.  Once
// Options > Drawing Title Block took a stock X of 2000000, Save As Default
// wrote "part dim x = 2000000", its own read-back refused it, and so did
// every start after, running without the shop's tools.  A drawing an
// earlier build saved with such a stock still opens, its stock left out
// and told.  A text of the title block is one line of the setup file and
// of the drawing header, whatever is pasted into it.
#include "shell/dlg_title_block.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/real_dialogs.h"
#include "document/drawing_file.h"
#include "document/settings.h"
#include "model/tables.h"
#include "shell/gui/shell_fixture.h"
#include "support/module_data.h"
#include "support/vb.h"

namespace {

using shell_test::when_modal;

class TitleBlockSetupTest : public shell_test::ShellFixture {
 protected:
  // Runs Options > Drawing Title Block with f acting on the dialog.
  void run(std::function<void(dlgTitleBlock*)> f) {
    when_modal<dlgTitleBlock>(std::move(f));
    use_tool("miDrawingTitleBlock");
  }
  // Closes the program and starts it again in the same program folder.
  void restart() {
    w().close();
    window_ = std::make_unique<shell::MainWindow>();
    support::reset_all_module_data();
    ui().boxes.clear();
    ASSERT_TRUE(frmMain::Form_Initialize(""));
  }
  // The stock lines of the default setup as Save As Default wrote it.
  std::string stock_lines() {
    const std::string text = testing_support::read_file(prog_ + "standard.msu");
    const size_t from = text.find("part dim x");
    return text.substr(from, text.find("final depth") - from);
  }
  struct Stock {
    float x, y, z;
    bool operator==(const Stock&) const = default;
  };
  static Stock stock() {
    const auto& s = document::settings();
    return {s.partdimx, s.partdimy, s.partdimz};
  }
};

TEST_F(TitleBlockSetupTest, ASizeBeyondTheRangeIsRefusedAndTheSetupWrittenReadsBack) {
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  ASSERT_TRUE(ui().boxes.empty());
  const Stock shipped = stock();
  ASSERT_EQ(shipped, (Stock{4, 3, 0.5f}));

  struct Case {
    const char* box;
    const char* typed;
    const char* said;
  };
  const Case cases[] = {
      {"txtPartLength", "2000000",
       "Stock X is outside the range a drawing holds (-1000000 to 1000000): \"2000000\" was not stored."},
      {"txtPartLength", "-2000000",
       "Stock X is outside the range a drawing holds (-1000000 to 1000000): \"-2000000\" was not stored."},
      {"txtPartWidth", "2000000",
       "Stock Y is outside the range a drawing holds (-1000000 to 1000000): \"2000000\" was not stored."},
      {"txtPartWidth", "-2000000",
       "Stock Y is outside the range a drawing holds (-1000000 to 1000000): \"-2000000\" was not stored."},
      {"txtPartHeight", "2000000",
       "Stock Z is outside the range a drawing holds (-1000000 to 1000000): \"2000000\" was not stored."},
      {"txtPartHeight", "-2000000",
       "Stock Z is outside the range a drawing holds (-1000000 to 1000000): \"-2000000\" was not stored."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.box) + " " + c.typed);
    ui().boxes.clear();
    run([&](dlgTitleBlock* d) {
      auto* box = d->findChild<QLineEdit*>(c.box);
      ASSERT_NE(box, nullptr);
      box->setText(c.typed);
      d->txtDrawingTitle->setText("not stored either");
      d->cmdAccept->click();
      EXPECT_TRUE(d->isVisible()) << "the dialog stays open to mend it";
      ASSERT_EQ(ui().boxes.size(), 1u);
      EXPECT_EQ(ui().boxes[0].text, c.said);
      EXPECT_EQ(ui().boxes[0].title, "Drawing Title Block");
      EXPECT_EQ(ui().boxes[0].icon, support::MsgIcon::Exclamation);
      EXPECT_EQ(d->focusWidget(), box) << "the box to mend has the focus";
      EXPECT_EQ(box->selectedText(), box->text());
      d->cmdCancel->click();
    });
    EXPECT_EQ(stock(), shipped);
    EXPECT_EQ(document::settings().drawingtitle, "New Part");
    EXPECT_EQ(document::settings().systemparamschanged, 0);
  }

  ui().boxes.clear();
  use_tool("miSaveAsDefault");
  EXPECT_TRUE(ui().boxes.empty()) << box_texts().front();
  EXPECT_EQ(stock_lines(), "part dim x = 4\r\npart dim y = 3\r\npart dim z = 0.5\r\n");
  restart();
  EXPECT_TRUE(ui().boxes.empty()) << box_texts().front();
  EXPECT_EQ(stock(), shipped);
  EXPECT_FALSE(vb::Trim(model::tools().toolname[0]).empty()) << "started with the shop's tools";
}

// The control: a stock X of 5 is taken, written and read at the next start.
// Round stock has no Y to type: a width beyond the range in its greyed box
// is no entry and keeps the stock's.
TEST_F(TitleBlockSetupTest, ASizeWithinTheRangeIsTakenWrittenAndReadAtTheNextStart) {
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  run([](dlgTitleBlock* d) {
    d->txtPartLength->setText("5");
    d->txtPartWidth->setText("2000000");
    d->optRoundStock->setChecked(true);
    d->cmdAccept->click();
    EXPECT_FALSE(d->isVisible());
  });
  EXPECT_TRUE(ui().boxes.empty()) << box_texts().front();
  EXPECT_EQ(stock(), (Stock{5, 3, 0.5f}));
  EXPECT_EQ(document::settings().roundstock, -1);

  use_tool("miSaveAsDefault");
  EXPECT_TRUE(ui().boxes.empty()) << box_texts().front();
  EXPECT_EQ(stock_lines(), "part dim x = 5\r\npart dim y = 3\r\npart dim z = 0.5\r\n");
  restart();
  EXPECT_TRUE(ui().boxes.empty()) << box_texts().front();
  EXPECT_EQ(stock(), (Stock{5, 3, 0.5f}));
}

// A drawing an earlier build saved with a stock X of 2000000 (and a start
// depth of -3000000) opens by File > Open: its entities and the rest of its
// header are taken, the two settings keep the values they had, and the user
// is told which, by line.  Once it opened without a word, and Save As
// Default then wrote a setup no start would read.
TEST_F(TitleBlockSetupTest, ADrawingHoldingSuchAStockOpensWithTheStockLeftOutAndTold) {
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  auto& s = document::settings();
  s.partdimx = 2000000;
  s.startdepth = -3000000;
  s.partdimy = 7;
  s.drawingtitle = "Old plate";
  const std::string path = write_sample_drawing("BIG.CDM");
  s.partdimx = 4;
  s.partdimy = 3;
  s.startdepth = 0;
  s.drawingtitle = "New Part";

  ui().boxes.clear();
  ui().file_answers = {path};
  use_tool("miOpen");
  ASSERT_EQ(box_texts(), std::vector<std::string>{path + " holds settings outside the range a drawing holds "
                                                         "(-1000000 to 1000000). They were not taken; each keeps "
                                                         "the value it had:\n"
                                                         "line 13, Start Depth: -3000000 (stays 0)\n"
                                                         "line 29, Stock X: 2000000 (stays 4)"});
  EXPECT_EQ(model::tables().segcount, 2);
  EXPECT_EQ(s.drawingtitle, "Old plate");
  EXPECT_EQ(stock(), (Stock{4, 7, 0.5f}));
  EXPECT_EQ(s.startdepth, 0.0f);

  ui().boxes.clear();
  use_tool("miSaveAsDefault");
  EXPECT_TRUE(ui().boxes.empty()) << box_texts().front();
  restart();
  EXPECT_TRUE(ui().boxes.empty()) << box_texts().front();
  EXPECT_EQ(stock(), (Stock{4, 7, 0.5f}));
}

// A title pasted with a line break ("Plate", then "final depth = 5") is
// one line: the box shows each break as a blank, and Save Setup writes one
// line, which reads back as the title.  Once the break reached the file,
// and the setup read "final depth = 5" as a setting of its own.
TEST_F(TitleBlockSetupTest, ATextPastedWithALineBreakIsOneLine) {
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  run([](dlgTitleBlock* d) {
    QApplication::clipboard()->setText("Plate\r\nfinal depth = 5");
    d->txtDrawingTitle->selectAll();
    d->txtDrawingTitle->paste();
    EXPECT_EQ(d->txtDrawingTitle->text(), "Plate final depth = 5");
    d->txtDesignerName->setText("R.\nHale");
    EXPECT_EQ(d->txtDesignerName->text(), "R. Hale");
    d->cmdAccept->click();
  });
  auto& s = document::settings();
  EXPECT_EQ(s.drawingtitle, "Plate final depth = 5");
  EXPECT_EQ(s.designername, "R. Hale");
  ui().boxes.clear();
  use_tool("miSaveAsDefault");
  EXPECT_TRUE(ui().boxes.empty()) << box_texts().front();
  const std::string file = testing_support::read_file(prog_ + "standard.msu");
  EXPECT_NE(file.find("\r\ndrawing title =Plate final depth = 5\r\ndesigner name =R. Hale\r\n"), std::string::npos);
  EXPECT_EQ(s.defaultdrawingtitle, "Plate final depth = 5");
  EXPECT_EQ(s.finaldepth, -0.25f);
}

// The refusal as the user sees it, with the program's real boxes: a plain
// box over the dialog, titled by it, with an exclamation mark; OK goes
// back to the dialog with the box to mend in focus and its text selected.
class TitleBlockRealBoxTest : public TitleBlockSetupTest {
 protected:
  void TearDown() override {
    support::set_ui(&testing_support::ui());
    TitleBlockSetupTest::TearDown();
  }
  testing_support::RealDialogs real_;
};

TEST_F(TitleBlockRealBoxTest, TheRefusalIsAPlainBoxOverTheDialog) {
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  support::set_ui(&real_);
  QPointer<dlgTitleBlock> dialog;
  std::string said, title;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  bool back_in_the_box = false;
  {
    testing_support::ModalSteps steps({
        [&](QWidget* w) {
          dialog = qobject_cast<dlgTitleBlock*>(w);
          if (!dialog) return testing_support::unexpected(w, "the title block");
          dialog->txtPartLength->setText("2000000");
          QMetaObject::invokeMethod(dialog->cmdAccept, "click", Qt::QueuedConnection);
        },
        [&](QWidget* w) {
          if (auto* box = qobject_cast<QMessageBox*>(w)) {
            title = box->windowTitle().toStdString();
            icon = box->icon();
            if (testing_support::keeping_pictures()) {
              QTest::qWait(500);  // shown and drawn over the dialog
              testing_support::keep_screen_picture("title_block_stock_refused_screen");
            }
          }
          testing_support::press(QMessageBox::Ok, &said, "title_block_stock_refused")(w);
          QTimer::singleShot(200, [&] {
            if (!dialog) return;
            back_in_the_box = dialog->focusWidget() == dialog->txtPartLength &&
                              dialog->txtPartLength->selectedText() == "2000000";
            dialog->reject();
          });
        },
    });
    use_tool("miDrawingTitleBlock");
  }
  EXPECT_EQ(said, "Stock X is outside the range a drawing holds (-1000000 to 1000000): \"2000000\" was not stored.");
  EXPECT_EQ(title, "Drawing Title Block");
  EXPECT_EQ(icon, QMessageBox::Warning);
  EXPECT_TRUE(back_in_the_box);
  EXPECT_EQ(stock(), (Stock{4, 3, 0.5f}));
}

}  // namespace
