#pragma once
// What the core asks of the application shell: tool states of the toolbar
// and menu layer, the status bar and caption, and redraw requests.  The main
// window installs the real hooks; until then (and in tests) a recording
// default keeps the states in memory so they can be checked.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace support {

class ShellHooks {
 public:
  virtual ~ShellHooks() = default;
  // Tools by name ("miUndo", "VGrid", ...).
  virtual void set_tool_enabled(const std::string& tool, bool enabled) { enabled_[tool] = enabled; }
  virtual bool tool_enabled(const std::string& tool) const {
    auto it = enabled_.find(tool);
    return it == enabled_.end() ? true : it->second;
  }
  virtual void set_tool_checked(const std::string& tool, bool checked) { checked_[tool] = checked; }
  virtual bool tool_checked(const std::string& tool) const {
    auto it = checked_.find(tool);
    return it != checked_.end() && it->second;
  }
  // Status bar: the prompt panel and the refresh of counts and caption.
  virtual void set_prompt(const std::string& text) { prompt_ = text; }
  virtual std::string prompt() const { return prompt_; }
  virtual void update_status_bar() { ++status_updates_; }
  virtual void update_title() { ++title_updates_; }
  // A full redraw of the screen.
  virtual void request_redraw() { ++redraws_; }
  // Blinking on the screen picture: path row `row` in a colour value with
  // `radius` for the marks of a machine cycle, or every row of path group
  // `group` in its tools' colours.
  struct Blink {
    int row_or_group = 0;
    int32_t colour = 0;
    float radius = 0;
    bool whole_group = false;
    bool operator==(const Blink&) const = default;
  };
  virtual void blink_path_row(int row, int32_t colour, float radius) { blinks_.push_back({row, colour, radius, false}); }
  virtual void blink_path_group(int group) { blinks_.push_back({group, 0, 0, true}); }
  const std::vector<Blink>& blinks() const { return blinks_; }
  // Status-bar panels 1 to 5 by number (panel 2 is also the prompt).
  virtual void set_status_panel(int panel, const std::string& text) {
    if (panel == 2) prompt_ = text; else panels_[panel] = text;
  }
  virtual std::string status_panel(int panel) const {
    if (panel == 2) return prompt_;
    auto it = panels_.find(panel);
    return it == panels_.end() ? std::string() : it->second;
  }
  // The statistics read-out: entity count, path count, zoom level.
  virtual void set_statistics(const std::string& entities, const std::string& paths, const std::string& zoom) {
    statistics_ = {entities, paths, zoom};
  }
  const std::vector<std::string>& statistics() const { return statistics_; }
  // The property window lists these drawing entities (replacing its list).
  virtual void show_properties(const std::vector<int>& entities) { properties_ = entities; }
  const std::vector<int>& properties() const { return properties_; }
  // A select click picked this entity: the property window shows its entry.
  virtual void select_property_entity(int entity) { property_entity_ = entity; }
  int property_entity() const { return property_entity_; }
  // The screen shows the drawing afresh (a full redraw, or the last stage of
  // a staged one), as every command that changes entities leaves it: the
  // property window shows the values its entities hold now.
  virtual void drawing_redrawn() { ++drawings_redrawn_; }
  int drawings_redrawn() const { return drawings_redrawn_; }
  // A drawing was opened or saved under this full path: the recent-file
  // list of the File menu takes it.
  virtual void add_recent_file(const std::string& path) { recent_files_.push_back(path); }
  const std::vector<std::string>& recent_files() const { return recent_files_; }
  // True while the main window's start-up is still in progress.
  virtual bool starting_up() const { return starting_up_; }
  virtual void set_starting_up(bool on) { starting_up_ = on; }
  // Text printed onto the main window itself (messages met during start-up).
  virtual void print_on_main_window(const std::string& text) { printed_.push_back(text); }
  const std::vector<std::string>& printed() const { return printed_; }

  int redraws() const { return redraws_; }
  int status_updates() const { return status_updates_; }
  int title_updates() const { return title_updates_; }

 private:
  std::map<std::string, bool> enabled_;
  std::map<std::string, bool> checked_;
  std::string prompt_;
  std::map<int, std::string> panels_;
  std::vector<std::string> statistics_;
  std::vector<int> properties_;
  int property_entity_ = 0;
  std::vector<std::string> printed_;
  std::vector<std::string> recent_files_;
  bool starting_up_ = false;
  std::vector<Blink> blinks_;
  int redraws_ = 0, status_updates_ = 0, title_updates_ = 0, drawings_redrawn_ = 0;
};

// The installed hooks (a recording default until the shell installs its own).
ShellHooks& shell();
// Installs hooks; nullptr restores the default.  The caller keeps ownership.
void set_shell(ShellHooks* hooks);

}  // namespace support
