#pragma once
// The property window "Properties", docked in the band "barProperties": the
// selected drawing entities, one entry each in the object combo of its
// property list, the first one's geometry listed at once.  Values typed into
// the list are written into the entity and the drawing is redrawn.
//
// While the list's edit field owns the keyboard the main window's shortcut
// keys rest (editing::main_fields().KeyboardCaptured).
#include <QWidget>
#include <memory>
#include <vector>

#include "editing/csegment.h"

class PropListControl;

class frmProperties : public QWidget {
  Q_OBJECT

 public:
  explicit frmProperties(QWidget* parent = nullptr);
  ~frmProperties() override;

  PropListControl* PropList1;

  // Empties the window.
  void Clear();
  // Lists one more entity.
  void AddObject(std::shared_ptr<CSegment> obj);
  // Lists these entities afresh, each through a new adapter (the selection's
  // refresh of the window).
  void show_entities(const std::vector<int>& entities);
  // Chooses the entity's entry in the list (a select click on the drawing).
  void select_entity(int entity);
  // The drawing was drawn afresh, perhaps after a command changed entities:
  // every listed entity whose row changed is read again (its entry renamed
  // when its type changed, the rows shown built again when it is the one
  // chosen), keeping the entry chosen and the row selected.  When the
  // entities to list are no longer those listed (a row gone, a selection
  // changed) the window is filled afresh from the selection.
  void follow_drawing();

  // The window in the main window's band, nullptr when there is none.
  static frmProperties* find(QWidget* main_window);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::vector<std::shared_ptr<CSegment>> objects_;
  bool captured_ = false;
};
