#pragma once
// A general class for keys and values of the per-user key store
// (platform/key_store.h, the file "Ferrowen.keys" in the program folder),
// with the semantics of the system registry: keys under root handles,
// values of a type (text, text with environment references, bytes, 32-bit
// numbers, lists of texts), enumeration and deletion, and file-class
// associations.  Nothing in the program needs it; it serves add-ons.
//
// Failures are raised as support::VbError with the source "Ferrowen.cRegistry".
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

class cRegistry {
 public:
  // A value as the class passes it: nothing, a 16- or 32-bit whole number,
  // another number, a text or an array of bytes.
  using Variant = std::variant<std::monostate, int16_t, int32_t, double, std::string, std::vector<uint8_t>>;

  // Root handles (as 32-bit signed numbers, the way they are shown).
  static constexpr int32_t HKEY_CLASSES_ROOT = static_cast<int32_t>(0x80000000u);
  static constexpr int32_t HKEY_CURRENT_USER = static_cast<int32_t>(0x80000001u);
  static constexpr int32_t HKEY_LOCAL_MACHINE = static_cast<int32_t>(0x80000002u);
  static constexpr int32_t HKEY_USERS = static_cast<int32_t>(0x80000003u);
  // Value types.
  static constexpr int32_t REG_SZ = 1;
  static constexpr int32_t REG_EXPAND_SZ = 2;
  static constexpr int32_t REG_BINARY = 3;
  static constexpr int32_t REG_DWORD = 4;
  static constexpr int32_t REG_DWORD_BIG_ENDIAN = 5;
  static constexpr int32_t REG_MULTI_SZ = 7;

  // The store in the program folder.
  cRegistry();
  // Another store file (tests).
  explicit cRegistry(std::string store_file);

  // SectionKey under ClassKey exists.
  bool KeyExists() const;
  // Creates SectionKey (and every key above it); raises 26001 when it cannot.
  bool CreateKey();
  // Deletes SectionKey, which must exist and have no subkeys; raises 26001.
  bool DeleteKey();
  // Deletes ValueKey of SectionKey; raises 26001.
  bool DeleteValue();
  // Reads ValueKey (sets ValueType); Default when it cannot be read.
  Variant Value();
  // Writes ValueKey as ValueType says (creating the key); raises 26001 or
  // vbObjectError + 27049.
  void Value(const Variant& value);
  // The value names of the key in the order they were made; false (and no
  // names) when the key does not exist.
  bool EnumerateValues(std::vector<std::string>& names, int32_t& count) const;
  // The subkey names of the key in ASCII order ignoring case; a key that
  // does not exist has none.  A failure raises vbObjectError + 27050.
  bool EnumerateSections(std::vector<std::string>& names, int32_t& count) const;

  // Registers a document class: ".<association>" names the class, the class
  // holds its description and its shell commands (open always; print, add
  // and new when asked), and DefaultIcon when an icon index of 0 or more is
  // given.  Each text goes to the classes root and to
  // HKEY_LOCAL_MACHINE\SOFTWARE\Classes.
  bool CreateEXEAssociation(std::string exe_path, const std::string& class_name, const std::string& class_description,
                            const std::string& association, const std::string& open_menu_text = "&Open",
                            bool support_print = false, const std::string& print_menu_text = "&Print",
                            bool support_new = false, const std::string& new_menu_text = "&New",
                            bool support_install = false, std::string install_menu_text = "",
                            int32_t default_icon_index = -1);
  // Adds shell commands to an existing class from name, text, command triples.
  void CreateAdditionalEXEAssociations(const std::string& class_name, const std::vector<std::string>& items);

  int32_t ValueType() const { return value_type_; }
  void ValueType(int32_t v) { value_type_ = v; }
  int32_t ClassKey() const { return class_key_; }
  void ClassKey(int32_t v) { class_key_ = v; }
  const std::string& SectionKey() const { return section_key_; }
  void SectionKey(const std::string& v) { section_key_ = v; }
  const std::string& ValueKey() const { return value_key_; }
  void ValueKey(const std::string& v) { value_key_ = v; }
  const Variant& Default() const { return default_; }
  void Default(const Variant& v) { default_ = v; }

 private:
  std::string store_file_;
  int32_t class_key_ = 0;
  std::string section_key_;
  std::string value_key_;
  int32_t value_type_ = REG_SZ;
  Variant default_;

  void set_class_value(const std::string& section, const std::string& value);
};

// The text of a Variant as string concatenation shows it.
std::string to_text(const cRegistry::Variant& v);
