// The drawing title block through the real main window: every field, the
// material from the speeds-and-feeds database (the shipped one, and one
// whose names hold apostrophes), the units with the drawing converted.
#include "shell/dlg_title_block.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include "display/state.h"
#include "document/settings.h"
#include "model/tables.h"
#include "shell/gui/shell_fixture.h"

namespace {

using shell_test::when_modal;

// Keeps the items in list order, repeats included, so comparing the result with a QStringList also
// checks the sorting and the absence of duplicates.
QStringList entries(const QComboBox* box) {
  QStringList out;
  for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
  return out;
}

// Picks an entry by its whole, case-sensitive text. A failed ASSERT_GE returns from this function
// only: the box keeps its selection, the test is marked failed and the calling lambda runs on, so
// later failures in the same dialog may only be a result of the first.
void choose(QComboBox* box, const QString& text) {
  const int i = box->findText(text);
  ASSERT_GE(i, 0) << text.toStdString();
  box->setCurrentIndex(i);
}

class TitleBlockTest : public shell_test::ShellFixture {
 protected:
  // Runs the menu command with f acting on the dialog.
  void run(std::function<void(dlgTitleBlock*)> f) {
    // The step has to be in place before the command is triggered, since it acts on the dialog
    // that the command opens. Code after run() then reads what the dialog left in the settings.
    when_modal<dlgTitleBlock>(std::move(f));
    tool("miDrawingTitleBlock")->trigger();
    QApplication::processEvents();
  }
};

// Walks one full edit, then opens the dialog twice in effect: Accept must store the fields and
// keep the dialog, Cancel must store nothing and unload it.
TEST_F(TitleBlockTest, EditsEveryFieldWithTheShippedDatabase) {
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  auto& s = document::settings();
  // The first expectations in the dialog start from this material of the setup, so a different
  // setup stops the test here. The spelling is that of the data and has to match it exactly.
  ASSERT_EQ(s.materialcategory, "Alluminum Alloys");
  run([](dlgTitleBlock* d) {
    EXPECT_EQ(d->windowTitle(), "Drawing Title Block");
    // Opened on the setup's material.
    EXPECT_EQ(d->cmbMaterialCategory->currentText(), "Alluminum Alloys");
    EXPECT_EQ(entries(d->cmbMaterialCategory).size(), 7);
    EXPECT_EQ(d->cmbMaterial->currentText(), "Wrought Aluminum Alloys 5000 6000 7000 Series");
    EXPECT_TRUE(d->optStockMaterial->isChecked());
    EXPECT_FALSE(d->txtMaterial->isEnabled());
    EXPECT_EQ(entries(d->cmbMaterialCondition), (QStringList{"Cold Drawn", "Solution Treated And Aged"}));
    EXPECT_EQ(d->cmbMaterialCondition->currentText(), "Cold Drawn");
    EXPECT_TRUE(d->optInch->isChecked());

    d->txtDrawingTitle->setText("Clamp plate");
    d->txtDesignerName->setText("R. Hale");
    d->txtRevision->setText("C");
    d->txtDate->setText("next week");  // free text
    // The order of the choices matters: the category fills the material list, and the material
    // fills the hardness and condition lists. Hardness "300" can be chosen only once "4140 4340
    // Alloy" has put it there.
    choose(d->cmbMaterialCategory, "Carbon And Alloy Steels");
    EXPECT_EQ(entries(d->cmbMaterial),
              (QStringList{"1018 1020 Low Carbon", "1045 Medium Carbon", "4140 4340 Alloy", "A2 D2 O1 Tool Steel"}))
        << "consecutive rows of one material listed once";
    choose(d->cmbMaterial, "4140 4340 Alloy");
    EXPECT_EQ(d->txtMaterial->text(), "4140 4340 Alloy");
    EXPECT_EQ(entries(d->cmbHardness), (QStringList{"200", "300"}));
    EXPECT_EQ(entries(d->cmbMaterialCondition), (QStringList{"Annealed", "Quenched And Tempered"}));
    choose(d->cmbHardness, "300");
    choose(d->cmbMaterialCondition, "Quenched And Tempered");
    d->optRoundStock->setChecked(true);
    EXPECT_FALSE(d->txtPartWidth->isEnabled());
    d->txtPartLength->setText("5");
    // setText reaches a disabled box, which a user could not type in. The 2.5 is within the range
    // a drawing holds and is stored on Accept; a width beyond the range in the same disabled box
    // would leave the old one.
    d->txtPartWidth->setText("2.5 in");  // the leading number counts
    d->txtPartHeight->setText("abc");    // no number: 0
    d->cmdAccept->click();
  });
  EXPECT_EQ(s.drawingtitle, "Clamp plate");
  EXPECT_EQ(s.designername, "R. Hale");
  EXPECT_EQ(s.drawingrevision, "C");
  EXPECT_EQ(s.drawingdate, "next week");
  EXPECT_EQ(s.materialcategory, "Carbon And Alloy Steels");
  EXPECT_EQ(s.partmaterial, "4140 4340 Alloy");
  EXPECT_EQ(s.parthardness, "300");
  EXPECT_EQ(s.materialcondition, "Quenched And Tempered");
  // Flags in the settings are numbers: -1 stands for set and 0 for clear, so a comparison with 1
  // would fail.
  EXPECT_EQ(s.roundstock, -1);
  EXPECT_EQ(s.partdimx, 5.0f);
  EXPECT_EQ(s.partdimy, 2.5f) << "stored though round stock disables it";
  EXPECT_EQ(s.partdimz, 0.0f);
  EXPECT_EQ(s.systemparamschanged, -1);
  ASSERT_NE(dlgTitleBlock::loaded(), nullptr) << "Accept keeps the dialog loaded";

  // The next opening reuses the lists and shows the stored choice.
  run([](dlgTitleBlock* d) {
    EXPECT_EQ(d->cmbMaterialCategory->currentText(), "Carbon And Alloy Steels");
    EXPECT_EQ(d->cmbMaterial->currentText(), "4140 4340 Alloy");
    EXPECT_TRUE(d->optStockMaterial->isChecked());
    EXPECT_EQ(d->txtPartLength->text(), "5.00000");
    d->txtDrawingTitle->setText("not kept");
    d->cmdCancel->click();
  });
  EXPECT_EQ(s.drawingtitle, "Clamp plate");
  // Lets pending events run before the check that the cancelled dialog is gone.
  QApplication::processEvents();
  EXPECT_EQ(dlgTitleBlock::loaded(), nullptr) << "Cancel unloads it";
}

// Two passes over the same stock and line: the first switches units back and forth and cancels,
// the second accepts millimetres. Together they show that switching converts only the boxes, while
// the drawing is converted once the dialog is accepted.
TEST_F(TitleBlockTest, UnitsConvertTheStockInTheDialogAndTheDrawingAfterIt) {
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  auto& s = document::settings();
  auto& t = model::tables();
  t.segcount = 1;
  t.sgtype[1] = model::SEG_LINE;
  t.x0[1] = 1;
  t.y0[1] = 1;
  t.x1[1] = 2;
  t.y1[1] = 1;
  s.partdimx = 4;
  s.partdimy = 3;
  s.partdimz = 0.5f;
  // Placed off the origin so that both outcomes can be told apart: Cancel must leave 1.5, Accept
  // must bring it to 0.
  display::markers().markerx = 1.5f;
  // Inch, mm, inch and Cancel: nothing changes.
  run([](dlgTitleBlock* d) {
    d->optMM->setChecked(true);
    // 4 in x 25.4 = 101.6 mm, and the height 0.5 x 25.4 = 12.7. Millimetres show four decimals,
    // inches five.
    EXPECT_EQ(d->txtPartLength->text(), "101.6000");
    EXPECT_EQ(d->txtPartHeight->text(), "12.7000");
    d->optInch->setChecked(true);
    EXPECT_EQ(d->txtPartLength->text(), "4.00000");
    d->cmdCancel->click();
  });
  EXPECT_EQ(s.unitsofmeasure, "I");
  EXPECT_EQ(t.x0[1], 1.0f);
  EXPECT_EQ(display::markers().markerx, 1.5f);

  run([](dlgTitleBlock* d) {
    // Converting the typed 9 would give 228.6000. The 101.6000 expected below shows that the
    // conversion starts from the stored 4.
    d->txtPartLength->setText("9");  // replaced by the conversion
    d->optMM->setChecked(true);
    EXPECT_EQ(d->txtPartLength->text(), "101.6000");
    d->cmdAccept->click();
  });
  EXPECT_EQ(s.unitsofmeasure, "M");
  // Compared with FLOAT_EQ because 25.4 has no exact binary form, so a product may differ in its
  // last bits.
  EXPECT_FLOAT_EQ(s.partdimx, 101.6f);
  EXPECT_FLOAT_EQ(s.partdimy, 76.2f);
  EXPECT_FLOAT_EQ(t.x0[1], 25.4f) << "the drawing follows the units";
  EXPECT_FLOAT_EQ(t.x1[1], 50.8f);
  EXPECT_EQ(s.coordformat, "####0.0000");
  EXPECT_EQ(display::markers().markerx, 0.0f) << "the marker goes back to the origin";
}

// A setup without a units text means inches: switched to millimetres, the
// stock and the drawing are converted alike.
TEST_F(TitleBlockTest, AnEmptyUnitsTextCountsAsInches) {
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  auto& s = document::settings();
  auto& t = model::tables();
  t.segcount = 1;
  t.sgtype[1] = model::SEG_LINE;
  t.x1[1] = 2;
  s.partdimx = 4;
  // Cleared after Form_Initialize, which loads the setup and its units.
  s.unitsofmeasure.clear();
  run([](dlgTitleBlock* d) {
    EXPECT_TRUE(d->optInch->isChecked());
    d->optMM->setChecked(true);
    d->cmdAccept->click();
  });
  EXPECT_EQ(s.unitsofmeasure, "M");
  EXPECT_FLOAT_EQ(s.partdimx, 101.6f);
  EXPECT_FLOAT_EQ(t.x1[1], 50.8f);
}

// The box shows 1.2345678 as 1.23457, and Accept reads that text back. The stored size therefore
// changes although nobody typed, which counts as an edit and resets the marker. At the second
// Accept the size already equals its shown text, so nothing changes.
TEST_F(TitleBlockTest, AcceptingUneditedSizesRoundsThemToTheShownDecimals) {
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  auto& s = document::settings();
  s.partdimx = 1.2345678f;
  display::markers().markerx = 2;
  run([](dlgTitleBlock* d) { d->cmdAccept->click(); });
  EXPECT_FLOAT_EQ(s.partdimx, 1.23457f);
  EXPECT_EQ(display::markers().markerx, 0.0f);
  // Set again because the first Accept moved it to 0; otherwise the last check could not tell a
  // kept marker from a reset one.
  display::markers().markerx = 2;
  run([](dlgTitleBlock* d) { d->cmdAccept->click(); });
  EXPECT_EQ(display::markers().markerx, 2.0f) << "unchanged sizes and units: the marker stays";
}

TEST_F(TitleBlockTest, DetailListsFollowTheMaterialAndTheSourceOption) {
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  auto& s = document::settings();
  s.materialcategory = "Plastics";
  s.partmaterial = "Phenolic";  // not in the table
  run([](dlgTitleBlock* d) {
    EXPECT_TRUE(d->optUserDefinedMaterial->isChecked()) << "a material the table lacks is user-defined";
    EXPECT_EQ(d->txtMaterial->text(), "Phenolic");
    EXPECT_TRUE(d->txtMaterial->isEnabled());
    EXPECT_FALSE(d->cmbMaterial->isEnabled());
    d->optStockMaterial->setChecked(true);
    choose(d->cmbMaterial, "Acetal");  // plastics have no Brinell hardness
    EXPECT_EQ(d->cmbHardness->count(), 0);
    EXPECT_FALSE(d->cmbHardness->isEnabled());
    EXPECT_FALSE(d->lblHardness->isEnabled());
    EXPECT_TRUE(d->cmbMaterialCondition->isEnabled());
    EXPECT_EQ(entries(d->cmbMaterialCondition), QStringList{"Extruded"});
    EXPECT_EQ(d->cmbMaterialCondition->currentText(), "") << "the setting's condition is not among them";
    choose(d->cmbMaterialCondition, "Extruded");
    // Going to user-defined and back runs the option's own enabling, which overrides the disabling
    // that the empty hardness list caused above.
    d->optUserDefinedMaterial->setChecked(true);
    d->optStockMaterial->setChecked(true);
    EXPECT_TRUE(d->cmbHardness->isEnabled()) << "Standard Material enables every list, empty or not";
    EXPECT_TRUE(d->lblHardness->isEnabled());
    d->cmdAccept->click();
  });
  EXPECT_EQ(s.partmaterial, "Acetal");
  // An empty list has no current text, so an empty hardness is stored with the material.
  EXPECT_EQ(s.parthardness, "");
  EXPECT_EQ(s.materialcondition, "Extruded");
}

// Names with apostrophes, a table name with a blank and a quote, and a
// condition code without a description: every value goes to the database
// as a bound value, every name as a quoted identifier.
TEST_F(TitleBlockTest, AMaterialNameWithAnApostropheWorks) {
  const std::string db = prog_ + "SpeedsFeeds.db";
  // The shipped database goes first, so that sqlite3_open creates an empty file and the CREATE
  // TABLE statements meet no existing tables.
  std::filesystem::remove(db);
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
  // SQL doubles a quote inside its own kind of quotes, so the "Table Name" value and the created
  // table both come out as Bronze "Shop" 'B'. The category with Milling 0 names a table that is
  // not created here.
  const char* sql =
      "CREATE TABLE MaterialCategory (\"Material Category\" TEXT, Milling INTEGER, \"Table #\" INTEGER, \"Table Name\" TEXT);"
      "INSERT INTO MaterialCategory VALUES ('O''Neil''s Bronzes', 1, 1, 'Bronze \"Shop\" ''B''');"
      "INSERT INTO MaterialCategory VALUES ('Lathe Only', 0, 2, 'Nothing');"
      "CREATE TABLE \"Bronze \"\"Shop\"\" 'B'\" (Material TEXT, Hardness TEXT, \"Material Condition\" TEXT);"
      "INSERT INTO \"Bronze \"\"Shop\"\" 'B'\" VALUES ('Smith''s C932', '80', 'AC'), ('Smith''s C932', '65', 'ZZ'),"
      "  ('Plain', '70', 'AC');"
      "CREATE TABLE MaterialCodes (ConditionCode TEXT, Description TEXT);"
      "INSERT INTO MaterialCodes VALUES ('AC', 'As Cast');";
  ASSERT_EQ(sqlite3_exec(h, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(h);
  sqlite3_close(h);

  ASSERT_TRUE(frmMain::Form_Initialize(""));
  auto& s = document::settings();
  s.materialcategory = "O'Neil's Bronzes";
  s.partmaterial = "Smith's C932";
  s.parthardness = "80";
  s.materialcondition = "As Cast";
  run([](dlgTitleBlock* d) {
    EXPECT_EQ(entries(d->cmbMaterialCategory), QStringList{"O'Neil's Bronzes"}) << "milling categories only";
    EXPECT_EQ(d->cmbMaterial->currentText(), "Smith's C932");
    EXPECT_TRUE(d->optStockMaterial->isChecked());
    // The rows were inserted as 80, then 65, so insertion order would fail. The 70 belongs to the
    // material Plain and must not appear.
    EXPECT_EQ(entries(d->cmbHardness), (QStringList{"65", "80"})) << "ordered by hardness";
    EXPECT_EQ(d->cmbHardness->currentText(), "80");
    // Code AC is shown by its description from MaterialCodes, and the setting above holds that
    // description too; ZZ has no row there.
    EXPECT_EQ(entries(d->cmbMaterialCondition), (QStringList{"ZZ", "As Cast"})) << "a code without a row is itself";
    d->cmdAccept->click();
  });
  EXPECT_EQ(s.partmaterial, "Smith's C932");
  EXPECT_EQ(s.materialcategory, "O'Neil's Bronzes");
  EXPECT_EQ(s.parthardness, "80");
}

TEST_F(TitleBlockTest, WithoutADatabaseTheMaterialIsTyped) {
  // Removed before the program starts, which must still succeed.
  std::filesystem::remove(prog_ + "SpeedsFeeds.db");
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  auto& s = document::settings();
  run([](dlgTitleBlock* d) {
    EXPECT_EQ(d->cmbMaterialCategory->count(), 0);
    d->optUserDefinedMaterial->setChecked(true);
    d->txtMaterial->setText("Customer's casting");
    d->cmdAccept->click();
  });
  EXPECT_EQ(s.partmaterial, "Customer's casting");
  // The setup's own category must not survive beside a typed material: with empty lists, category,
  // hardness and condition are all stored empty.
  EXPECT_EQ(s.materialcategory, "");
  EXPECT_EQ(s.parthardness, "");
  EXPECT_EQ(s.materialcondition, "");
}

}  // namespace
