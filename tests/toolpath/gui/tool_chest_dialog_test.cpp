#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <filesystem>
#include <memory>

#include "common/pictures.h"
#include "common/test_support.h"
#include "document/settings.h"
#include "model/tables.h"
#include "toolpath/gui/dlgToolPrms.h"
#include "toolpath/test_database.h"

namespace fs = std::filesystem;
using testing_support::home;
using testing_support::write_file;

namespace {

std::vector<std::string> items_of(QComboBox* box) {
  std::vector<std::string> out;
  for (int i = 0; i < box->count(); ++i) out.push_back(box->itemText(i).toStdString());
  return out;
}

std::vector<std::string> rows_of(QListWidget* list) {
  std::vector<std::string> out;
  for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->text().toStdString());
  return out;
}

class ToolChestDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove(home() + "/qrx_loc.dat");
    auto& s = document::settings();
    s.numformat = "##0.00000";
    s.materialcategory = "Alluminum Alloys";
    s.partmaterial = "Wrought Aluminum Alloys 5000 6000 7000 Series";
    s.parthardness = "";
    s.materialcondition = "Cold Drawn";
    s.cutwidthtype = 1;
    s.toolspacing = 50;
    auto& t = model::tools();
    const char* names[] = {"Tool #1", "Roughing 1/2", "Finish 1/4"};
    const float radii[] = {0.25f, 0.25f, 0.125f};
    for (int slot = 0; slot < 3; ++slot) {
      t.toolname[slot] = names[slot];
      t.toolradius[slot] = radii[slot];
      t.toolflutes[slot] = static_cast<int16_t>(2 + slot);
      t.toolmaterial[slot] = "HSS";
      t.toolpathcolor[slot] = 9 + slot;
    }
    t.selectedtool = 0;
  }
  void TearDown() override { fs::remove(home() + "/qrx_loc.dat"); }

  // A database made by the test, found beside the control program that the
  // location file names.
  void use_made_database() {
    const std::string control = home() + "/control/";
    test_database::make(control + "SpeedsFeeds.db");
    write_file(home() + "/qrx_loc.dat", control + "zelcore\r\n");
  }

  // The window, filled as when the user opens it.
  dlgToolPrms& open() {
    dialog_ = std::make_unique<dlgToolPrms>();
    dialog_->Prepare();
    return *dialog_;
  }

  template <class T>
  T* find(const char* name) {
    T* w = dialog_->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  std::string text(const char* label) { return find<QLabel>(label)->text().toStdString(); }
  std::string field(const char* box) { return find<QLineEdit>(box)->text().toStdString(); }
  void type_into(const char* box, const QString& text) {
    QLineEdit* edit = find<QLineEdit>(box);
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
  void click(const char* button) { find<QAbstractButton>(button)->click(); }
  void choose_material(const QString& material) {
    QComboBox* box = find<QComboBox>("cmbToolMaterial");
    const int index = box->findText(material);
    ASSERT_GE(index, 0) << material.toStdString();
    box->setCurrentIndex(index);
    emit box->activated(index);
  }

  std::unique_ptr<dlgToolPrms> dialog_;
};

TEST_F(ToolChestDialog, WorkedExampleWithAnApostropheInTheMaterial) {
  use_made_database();
  auto& s = document::settings();
  s.materialcategory = "Test Metals";
  s.partmaterial = "Fisher's Alloy";
  s.parthardness = "100";
  s.materialcondition = "Cold Drawn";
  open();
  EXPECT_EQ(dialog_->windowTitle().toStdString(), "Tool Select & Definition");
  EXPECT_EQ(text("lblMaterial"), "Material:   Fisher's Alloy");
  EXPECT_EQ(text("lblCuttingSpeed"), "100");
  EXPECT_EQ(text("lblSpindleSpeed"), "764");
  EXPECT_EQ(text("lblFeedRate"), "3.1 to 6.1 ipm");
  EXPECT_EQ(field("txtSpindleSpeed"), "764");
  EXPECT_EQ(field("txtdiameter"), "0.50000");

  click("cmdAccept");
  EXPECT_EQ(dialog_->result(), QDialog::Accepted);
  const auto& t = model::tools();
  EXPECT_EQ(t.selectedtool, 0);
  EXPECT_EQ(t.spindlespeed[0], 764.0f);
  EXPECT_EQ(t.recspindlespeed[0], 764.0f);
  EXPECT_EQ(t.cuttingspeed[0], 100.0f);
  EXPECT_EQ(t.feedratetext[0], "3.1 to 6.1 ipm");
  EXPECT_EQ(t.toolname[0], "Tool #1             ");
  EXPECT_EQ(s.systemparamschanged, -1);
  EXPECT_FLOAT_EQ(s.toolspacingdistance, 0.25f);  // 50 % of the 0.5 diameter
}

TEST_F(ToolChestDialog, ShippedDatabaseAndTheMillType) {
  open();
  // Default aluminium, cold drawn, end mill HSS: 600 ft/min, 2..6 thousandths.
  // 600 / (0.5 * 3.1415927) * 12 = 4583.66; 0.002 * 2 * 4584 = 18.336; 0.006 * 2 * 4584 = 55.008.
  EXPECT_TRUE(find<QRadioButton>("optEndMill")->isChecked());
  EXPECT_EQ(items_of(find<QComboBox>("cmbToolMaterial")), (std::vector<std::string>{"HSS", "Carbide"}));
  EXPECT_EQ(text("lblSpindleSpeed"), "4584");
  EXPECT_EQ(text("lblFeedRate"), "18.3 to 55 ipm");

  // Face mill: 660 ft/min, 3..9: 5042.03; 0.003 * 2 * 5042 = 30.252; 0.009 * 2 * 5042 = 90.756.
  click("optFaceMill");
  EXPECT_EQ(text("lblCuttingSpeed"), "660");
  EXPECT_EQ(text("lblFeedRate"), "30.3 to 90.8 ipm");
  // The actual speed was set by the first recommendation and stays.
  EXPECT_EQ(field("txtSpindleSpeed"), "4584");

  // Carbide: 1320 ft/min: 10084.06 -> 10084; 0.003 * 2 * 10084 = 60.504; 0.009 * 2 * 10084 = 181.512.
  choose_material("Carbide");
  EXPECT_EQ(model::tools().toolmaterial[0], "Carbide");
  EXPECT_EQ(text("lblSpindleSpeed"), "10084");
  EXPECT_EQ(text("lblFeedRate"), "60.5 to 181.5 ipm");
  click("cmdUse");
  EXPECT_EQ(field("txtSpindleSpeed"), "10084");
  EXPECT_EQ(model::tools().spindlespeed[0], 10084.0f);

  click("cmdAccept");
  EXPECT_EQ(model::tools().toolmilltype[0], 1);  // the chosen mill type is kept with the tool
}

// The window is made once; each opening looks the speeds up in the
// database beside the control program named then (the G-code setup may
// name another while the program runs), not the one it first found.
TEST_F(ToolChestDialog, EachOpeningUsesTheDatabaseBesideTheControlProgramNamedThen) {
  auto& s = document::settings();
  s.materialcategory = "Test Metals";
  s.partmaterial = "Fisher's Alloy";
  s.parthardness = "100";
  open();
  // The shipped database has no such category: the slot keeps its own
  // recommendation, none.
  EXPECT_EQ(text("lblSpindleSpeed"), "0");
  dialog_->reject();
  use_made_database();
  dialog_->Prepare();
  EXPECT_EQ(text("lblCuttingSpeed"), "100");
  EXPECT_EQ(text("lblSpindleSpeed"), "764");
}

TEST_F(ToolChestDialog, MaterialListFollowsTheMillType) {
  use_made_database();
  document::settings().materialcategory = "Test Metals";
  document::settings().partmaterial = "Fisher's Alloy";
  model::tools().toolmaterial[0] = "Carbide";
  open();
  QComboBox* materials = find<QComboBox>("cmbToolMaterial");
  EXPECT_EQ(items_of(materials), (std::vector<std::string>{"HSS", "Carbide"}));
  EXPECT_EQ(materials->currentText().toStdString(), "Carbide");

  click("optFaceMill");
  EXPECT_EQ(items_of(materials), (std::vector<std::string>{"Cobalt"}));
  EXPECT_EQ(materials->currentText().toStdString(), "Cobalt");
  EXPECT_EQ(model::tools().toolmaterial[0], "Cobalt");  // the first entry was chosen
  // 150 ft/min, 3..5 with 2 flutes and 0.5 in: 1145.92 -> 1146; 6.876; 11.46
  EXPECT_EQ(text("lblFeedRate"), "6.9 to 11.5 ipm");

  click("optSlotMill");
  EXPECT_EQ(items_of(materials), std::vector<std::string>{});

  click("optEndMill");
  EXPECT_EQ(items_of(materials), (std::vector<std::string>{"HSS", "Carbide"}));
}

TEST_F(ToolChestDialog, UnableToComputeWhenTheMaterialHasNoRow) {
  document::settings().partmaterial = "Unobtainium";
  model::tools().cuttingspeed[0] = 300;
  open();
  EXPECT_EQ(text("lblFeedRate"), "Unable to compute.");
  EXPECT_EQ(text("lblMaterial"), "Unobtainium - Unable to recommend Spindle Speed.");
  EXPECT_TRUE(find<QLabel>("lblMaterial")->styleSheet().contains("red"));
  EXPECT_EQ(text("lblCuttingSpeed"), "300");  // kept from before
  EXPECT_EQ(model::tools().feedratetext[0], "Unable to compute.");
}

TEST_F(ToolChestDialog, InvalidFlutesOrDiameterWarnWithoutLookup) {
  open();
  type_into("txtNumberFlutes", "x");
  EXPECT_EQ(text("lblMaterial"), "Wrought Aluminum Alloys 5000 6000 7000 Series - Invalid # of Flutes");
  type_into("txtNumberFlutes", "4");
  // 0.002 * 4 * 4584 = 36.672; 0.006 * 4 * 4584 = 110.016
  EXPECT_EQ(text("lblFeedRate"), "36.7 to 110 ipm");
  // Nor is a speed recommended for a diameter the chest would refuse:
  // none (1e-9 would turn at 10^12 rpm) would mean anything.  (Put in
  // whole: typed key by key they pass through "1".)
  for (const char* diameter : {"0", "1e-9", "1e9"}) {
    SCOPED_TRACE(diameter);
    find<QLineEdit>("txtdiameter")->setText(diameter);
    EXPECT_EQ(text("lblMaterial"), "Wrought Aluminum Alloys 5000 6000 7000 Series - Invalid Tool Diameter");
    EXPECT_EQ(text("lblFeedRate"), "36.7 to 110 ipm");  // unchanged
  }
  EXPECT_TRUE(testing_support::ui().boxes.empty());
}

TEST_F(ToolChestDialog, DiameterOfZeroWarnsUnlessLeavingForDeleteOrCancel) {
  open();
  dialog_->show();
  dialog_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog_.get()));
  QLineEdit* diameter = find<QLineEdit>("txtdiameter");

  diameter->setFocus(Qt::TabFocusReason);
  type_into("txtdiameter", "0");
  find<QPushButton>("cmdExit")->setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();
  EXPECT_TRUE(testing_support::ui().boxes.empty());

  diameter->setFocus(Qt::TabFocusReason);
  find<QLineEdit>("txtNumberFlutes")->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  const auto& boxes = testing_support::ui().boxes;
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Diameter must be greater than 0.");
  EXPECT_EQ(boxes[0].title, "Tool Chest");
  EXPECT_EQ(boxes[0].icon, support::MsgIcon::Exclamation);
  EXPECT_TRUE(diameter->hasFocus());

  // A valid diameter is stored and shown in the length format.
  type_into("txtdiameter", ".75");
  find<QLineEdit>("txtNumberFlutes")->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  EXPECT_EQ(field("txtdiameter"), "0.75000");
  EXPECT_EQ(model::tools().toolradius[0], 0.375f);
  EXPECT_EQ(boxes.size(), 1u);
}

// The diameter sets the offset of every path: a text that is no number is
// refused, the field shows the tool's diameter again, and Accept, pressed
// straight from the field, keeps the dialog open.
TEST_F(ToolChestDialog, DiameterThatIsNoNumberIsRefusedAndAcceptWaits) {
  open();
  dialog_->show();
  dialog_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog_.get()));
  QLineEdit* diameter = find<QLineEdit>("txtdiameter");
  diameter->setFocus(Qt::TabFocusReason);
  type_into("txtdiameter", "half");
  QTest::mouseClick(find<QPushButton>("cmdAccept"), Qt::LeftButton);
  QApplication::processEvents();
  const auto& boxes = testing_support::ui().boxes;
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Diameter must be a number: \"half\" was not stored.");
  EXPECT_EQ(boxes[0].title, "Tool Chest");
  EXPECT_EQ(field("txtdiameter"), "0.50000");
  EXPECT_EQ(model::tools().toolradius[0], 0.25f);
  EXPECT_TRUE(dialog_->isVisible());

  // Read leniently: the number a text starts with.
  diameter->setFocus(Qt::TabFocusReason);
  type_into("txtdiameter", "0.375 in");
  QTest::mouseClick(find<QPushButton>("cmdAccept"), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(model::tools().toolradius[0], 0.1875f);
  EXPECT_FALSE(dialog_->isVisible());
  EXPECT_EQ(dialog_->result(), QDialog::Accepted);
}

// A tool of no diameter, or turning at no speed, cuts nothing: 0 or less
// typed into either is refused, naming the field; the slot keeps its
// values and Accept waits.  (The Diameter says so as soon as it is left.)
// Nor is a diameter beyond what a drawing holds, or too small for the
// drawing's pattern to show, taken.
TEST_F(ToolChestDialog, MeaninglessDiameterOrSpeedIsRefusedAndNotStored) {
  struct Case {
    const char* box;
    const char* typed;
    const char* message;
  };
  const Case cases[] = {
      {"txtdiameter", "-0.5", "Diameter must be greater than 0."},
      {"txtdiameter", "0", "Diameter must be greater than 0."},
      {"txtdiameter", "1e9",
       "Diameter is outside the range a drawing holds (-1000000 to 1000000): \"1e9\" was not stored."},
      {"txtdiameter", "1e-9",
       "Diameter is too small to show in the drawing's units, whose least step is 0.00001: \"1e-9\" was not "
       "stored."},
      {"txtSpindleSpeed", "-1200", "Actual Spindle Speed must be above 0: \"-1200\" was not stored."},
      {"txtSpindleSpeed", "0", "Actual Spindle Speed must be above 0: \"0\" was not stored."},
  };
  const auto& boxes = testing_support::ui().boxes;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.box) + " " + c.typed);
    SetUp();
    testing_support::ui().boxes.clear();
    model::tools().spindlespeed[0] = 1000;
    const float radius = model::tools().toolradius[0], speed = model::tools().spindlespeed[0];
    open();
    dialog_->show();
    dialog_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog_.get()));
    find<QLineEdit>(c.box)->setFocus(Qt::TabFocusReason);
    type_into(c.box, c.typed);
    QTest::mouseClick(find<QPushButton>("cmdAccept"), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, c.message);
    EXPECT_EQ(boxes[0].title, "Tool Chest");
    EXPECT_TRUE(dialog_->isVisible());
    EXPECT_EQ(model::tools().toolradius[0], radius);
    EXPECT_EQ(model::tools().spindlespeed[0], speed);
    dialog_->reject();
  }
}

// A diameter typed key by key passes through others ("1" on the way to
// "12"): the recommendation follows each, but only the diameter left whole
// gives the tool without a speed of its own its actual speed.  At 100 feet
// per minute a 12 inch cutter turns 12 * 100 / (12 * pi) = 31.8, so 32 rpm;
// the 1 inch on the way would have left 382.
TEST_F(ToolChestDialog, AHalfTypedDiameterLeavesNoSpindleSpeedBehind) {
  use_made_database();
  auto& s = document::settings();
  s.materialcategory = "Test Metals";
  s.partmaterial = "Fisher's Alloy";
  s.parthardness = "100";
  auto& t = model::tools();
  t.toolradius[0] = 0;  // no diameter yet: nothing recommended on opening
  t.spindlespeed[0] = 0;
  open();
  dialog_->show();
  dialog_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog_.get()));
  ASSERT_EQ(t.spindlespeed[0], 0.0f);
  QLineEdit* diameter = find<QLineEdit>("txtdiameter");
  diameter->setFocus(Qt::TabFocusReason);
  diameter->selectAll();
  QTest::keyClick(diameter, '1');
  EXPECT_EQ(text("lblSpindleSpeed"), "382");
  QTest::keyClick(diameter, '2');
  EXPECT_EQ(text("lblSpindleSpeed"), "32");
  EXPECT_EQ(field("txtSpindleSpeed"), "32");
  EXPECT_EQ(t.spindlespeed[0], 0.0f) << "nothing taken while typing";
  find<QLineEdit>("txtNumberFlutes")->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  EXPECT_EQ(t.toolradius[0], 6.0f);
  EXPECT_EQ(t.spindlespeed[0], 32.0f);
  click("cmdAccept");
  EXPECT_EQ(dialog_->result(), QDialog::Accepted);
  EXPECT_EQ(t.spindlespeed[0], 32.0f);
  EXPECT_TRUE(testing_support::ui().boxes.empty());
}

TEST_F(ToolChestDialog, AddReusesADeletedSlot) {
  auto& t = model::tools();
  open();
  QListWidget* list = find<QListWidget>("List1");
  EXPECT_EQ(rows_of(list), (std::vector<std::string>{" 1: Tool #1", " 2: Roughing 1/2", " 3: Finish 1/4"}));
  EXPECT_EQ(list->currentRow(), 0);

  list->setCurrentRow(1);
  EXPECT_EQ(dialog_->CurrentTool(), 1);
  EXPECT_EQ(text("lbltool"), "Tool # 2:");
  EXPECT_EQ(field("txtNumberFlutes"), "3");
  click("cmdDelete");
  EXPECT_EQ(t.toolname[1], std::string(20, ' '));
  EXPECT_EQ(t.toolradius[1], 0.0f);
  EXPECT_EQ(t.toolpathcolor[1], 0);
  EXPECT_EQ(t.toolflutes[1], 3);
  // The tool in use is shown again with its fields unchanged; the deleted
  // tool keeps its numbered row.
  EXPECT_EQ(dialog_->CurrentTool(), 0);
  EXPECT_EQ(rows_of(list)[1], " 2: " + std::string(20, ' '));
  EXPECT_EQ(field("txttool"), "Tool #1             ");
  EXPECT_EQ(t.toolradius[0], 0.25f);
  EXPECT_EQ(t.toolflutes[0], 2);

  click("cmdAdd");
  EXPECT_EQ(dialog_->CurrentTool(), 1);
  EXPECT_EQ(t.toolname[1], "Tool #2");
  EXPECT_EQ(t.toolradius[1], 0.0f);
  EXPECT_EQ(t.toolflutes[1], 2);  // the flutes shown before Add
  EXPECT_EQ(rows_of(list)[1], " 2: Tool #2");
  EXPECT_EQ(field("txtdiameter"), "0.00000");
  EXPECT_EQ(text("lblMaterial"), "Wrought Aluminum Alloys 5000 6000 7000 Series - Invalid Tool Diameter");

  // The next Add takes the first slot never named.
  click("cmdAdd");
  EXPECT_EQ(dialog_->CurrentTool(), 3);
  EXPECT_EQ(t.toolname[3], "Tool #4");
  EXPECT_EQ(list->count(), 4);
  EXPECT_TRUE(testing_support::ui().boxes.empty());
}

TEST_F(ToolChestDialog, SlotsAreShownAsStoredAndStoredWhenLeft) {
  auto& t = model::tools();
  t.toolname[1] = "A name that is longer than twenty";
  t.toolmaterial[1] = "H";
  t.toolflutes[1] = 0;
  t.toolmilltype[1] = 1;
  t.toolpathcolor[1] = 0x00FF8040;  // a colour of its own
  t.selectedtool = 1;
  open();
  EXPECT_EQ(field("txttool"), "A name that is longe");
  EXPECT_EQ(find<QComboBox>("cmbToolMaterial")->currentText().toStdString(), "HSS");
  EXPECT_EQ(t.toolmaterial[1], "HSS");
  EXPECT_EQ(field("txtNumberFlutes"), "2");
  EXPECT_EQ(t.toolflutes[1], 0);  // changed only when the fields are stored
  EXPECT_TRUE(find<QRadioButton>("optFaceMill")->isChecked());
  EXPECT_EQ(find<QLabel>("shpColor")->palette().color(QPalette::Window), QColor(0x40, 0x80, 0xFF));

  find<QListWidget>("List1")->setCurrentRow(2);  // storing tool 2's fields
  EXPECT_EQ(t.toolname[1], "A name that is longe");
  EXPECT_EQ(t.toolflutes[1], 2);
  EXPECT_EQ(t.toolpathcolor[1], 0x00FF8040);  // the slider does not replace it
  EXPECT_EQ(find<QSlider>("Slider1")->value(), 11);
  EXPECT_TRUE(find<QRadioButton>("optEndMill")->isChecked());

  click("cmdExit");
  EXPECT_EQ(dialog_->result(), QDialog::Rejected);
  EXPECT_EQ(t.selectedtool, 1);
  EXPECT_EQ(document::settings().systemparamschanged, 0);
}

// A drawing in millimetres with a tool chest in inches (the setup's): the
// window shows and takes diameters in millimetres, the slot keeps inches,
// and the speeds are looked up in inches.
TEST_F(ToolChestDialog, DiametersAreInTheDrawingsUnits) {
  auto& s = document::settings();
  s.defaultunits = "I";
  s.unitsofmeasure = "M";
  s.numformat = "####0.0000";
  auto& t = model::tools();
  t.selectedtool = 2;  // Finish 1/4
  open();
  dialog_->show();
  dialog_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog_.get()));
  QApplication::processEvents();
  EXPECT_EQ(field("txtdiameter"), "6.3500");
  QLineEdit* diameter = find<QLineEdit>("txtdiameter");
  diameter->setFocus(Qt::TabFocusReason);
  type_into("txtdiameter", "12.7");
  find<QLineEdit>("txtNumberFlutes")->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  EXPECT_EQ(t.toolradius[2], 0.25f);  // 12.7 mm across: 1/2 in
  EXPECT_EQ(field("txtdiameter"), "12.7000");
  // The recommendation is worked in inches: 600 feet per minute on 1/2 in
  // is 12 x 600 / (0.5 x pi) = 4583.7 rpm.
  EXPECT_EQ(text("lblCuttingSpeed"), "600");
  EXPECT_EQ(text("lblSpindleSpeed"), "4584");
  // Stored again unchanged when another tool is chosen.
  find<QListWidget>("List1")->setCurrentRow(0);
  EXPECT_EQ(t.toolradius[2], 0.25f);
  EXPECT_EQ(field("txtdiameter"), "12.7000");  // tool 1, radius 0.25 in
  EXPECT_TRUE(testing_support::ui().boxes.empty());
  testing_support::keep_picture(dialog_.get(), "tool_chest_mm_drawing");
}

TEST_F(ToolChestDialog, NameAndColourReachTheSlotAtOnce) {
  auto& t = model::tools();
  open();
  type_into("txttool", "Chamfer");
  emit find<QLineEdit>("txttool")->editingFinished();
  EXPECT_EQ(t.toolname[0], "Chamfer             ");
  // The list shows the name as it was entered; the slot then holds the
  // field's text, padded to 20 characters.
  EXPECT_EQ(rows_of(find<QListWidget>("List1"))[0], " 1: Chamfer");
  find<QSlider>("Slider1")->setValue(4);
  EXPECT_EQ(t.toolpathcolor[0], 4);
  EXPECT_EQ(find<QLabel>("shpColor")->palette().color(QPalette::Window), QColor(0x80, 0, 0));
}

}  // namespace
