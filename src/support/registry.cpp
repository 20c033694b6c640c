/*
 * Works the key store file as a registry: a caller sets ClassKey, SectionKey and ValueKey, and the
 * next call acts on the key and value they name. The store is not held in memory between calls. A
 * read loads the file afresh; a single change loads it, alters that copy and saves it whole, so a
 * failure before the save leaves the file as it was. Value() also records the type it found in
 * value_type_, which decides how the next Value(value) writes. The association methods go through
 * the same writer by way of set_class_value.
 */
#include "support/registry.h"

#include <cstdlib>
#include <stdexcept>

#include "platform/key_store.h"
#include "platform/program_folder.h"
#include "support/errors.h"
#include "support/vb.h"

namespace {

using platform::KeyStore;

constexpr int32_t kKeyError = 26001;
constexpr int32_t kWriteError = support::vberr::vbObjectError + 27049;
constexpr int32_t kEnumerateError = support::vberr::vbObjectError + 27050;
constexpr int32_t kListError = support::vberr::vbObjectError + 27052;
constexpr int32_t kNoClassError = support::vberr::vbObjectError + 27053;

std::string source() { return std::string(support::kAppName) + ".cRegistry"; }

[[noreturn]] void raise(int32_t number, const std::string& description) {
  support::vb_raise(number, source(), description);
}

// Handles are kept as signed numbers, so HKEY_CLASSES_ROOT is -2147483648 here; the cast gives
// back 0x80000000.
uint32_t root_of(int32_t class_key) { return static_cast<uint32_t>(class_key); }

// The designed text of a failure, and why it failed when the store said.
std::string with_reason(const std::string& text, const std::string& reason) {
  return reason.empty() ? text : text + " (" + reason + ")";
}

// Reads the store as it is now; "" or why it could not (the file and the
// system's reason, or that it is no key store).
std::string read_store(const std::string& file, KeyStore& store) {
  try {
    store = KeyStore::load(file);
    return "";
  } catch (const std::exception& e) {
    return e.what();
  }
}

// Writes the store (a new file renamed over the old one, which stays when
// anything fails); "" or why it could not: a full disk, a read-only folder.
std::string write_store(const std::string& file, const KeyStore& store) {
  try {
    store.save(file);
    return "";
  } catch (const std::exception& e) {
    return e.what();
  }
}

// %NAME% references replaced by the environment's values; a reference to a
// name the environment lacks stays as written.
std::string expand_environment(const std::string& text) {
  std::string out;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t open = text.find('%', pos);
    if (open == std::string::npos) break;
    const size_t close = text.find('%', open + 1);
    if (close == std::string::npos) break;
    out += text.substr(pos, open - pos);
    const std::string name = text.substr(open + 1, close - open - 1);
    const char* value = name.empty() ? nullptr : std::getenv(name.c_str());
    if (value) {
      out += value;
      pos = close + 1;
    } else {
      out += text.substr(open, close - open);
      // The closing "%" is not used up, because it may open the next reference. In "50% of %TEMP%"
      // the first pair encloses " of ", which names no variable; the search goes on from the "%"
      // before TEMP and expands that one.
      pos = close;
    }
  }
  return out + text.substr(pos);
}

// The first byte is the lowest: 01 02 00 00 gives 0x0201, or 513. Missing bytes count as 0 and
// bytes past the fourth are ignored. The step through unsigned char keeps a byte of 0x80 or more
// from spreading its sign into the higher bits.
uint32_t le32(const std::string& data) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4 && i < data.size(); ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(data[i])) << (8 * i);
  return v;
}

// Big-endian bytes 00 00 00 01 come out of le32 as 0x01000000, and the swap makes that 1.
uint32_t swap_bytes(uint32_t v) {
  return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

}  // namespace

// Nothing becomes an empty text, and an array of bytes is taken over byte for byte as characters,
// without a conversion to digits.
std::string to_text(const cRegistry::Variant& v) {
  struct Visitor {
    std::string operator()(std::monostate) const { return ""; }
    std::string operator()(int16_t n) const { return std::to_string(n); }
    std::string operator()(int32_t n) const { return std::to_string(n); }
    std::string operator()(double d) const { return vb::CStrD(d); }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(const std::vector<uint8_t>& b) const { return std::string(b.begin(), b.end()); }
  };
  return std::visit(Visitor{}, v);
}

cRegistry::cRegistry() : store_file_(platform::program_dir() + "Ferrowen.keys") {}
cRegistry::cRegistry(std::string store_file) : store_file_(std::move(store_file)) {}

// A store that cannot be read answers false, just as a missing key does.
bool cRegistry::KeyExists() const {
  KeyStore store;
  return read_store(store_file_, store).empty() && KeyStore::valid_path(section_key_) &&
         store.find(root_of(class_key_), section_key_) != nullptr;
}

bool cRegistry::CreateKey() {
  const std::string failed = "Failed to create registry Key: '" + section_key_;
  if (!KeyStore::valid_root(root_of(class_key_)) || !KeyStore::valid_path(section_key_)) raise(kKeyError, failed);
  KeyStore store;
  std::string why = read_store(store_file_, store);
  // Only a store that was read may be saved. After a failed read the local store is still empty,
  // and saving it would replace the file with one that holds just this key.
  if (why.empty()) {
    store.create(root_of(class_key_), section_key_);
    why = write_store(store_file_, store);
  }
  if (!why.empty()) raise(kKeyError, with_reason(failed, why));
  return true;
}

bool cRegistry::DeleteKey() {
  const std::string failed =
      "Failed to delete registry Key: '" + std::to_string(class_key_) + "',Section: '" + section_key_;
  KeyStore store;
  std::string why;
  if (!KeyStore::valid_path(section_key_)) raise(kKeyError, failed);
  if (why = read_store(store_file_, store); !why.empty()) raise(kKeyError, with_reason(failed, why));
  // A refused erase raises before the save, so the file is not rewritten.
  if (!store.erase(root_of(class_key_), section_key_)) raise(kKeyError, failed);
  if (why = write_store(store_file_, store); !why.empty()) raise(kKeyError, with_reason(failed, why));
  return true;
}

// Two texts tell the stages apart: open_failed covers everything up to finding the key, failed
// covers removing the value and saving.
bool cRegistry::DeleteValue() {
  const std::string open_failed = "Failed to open key '" + std::to_string(class_key_) + "',Section: '" +
                                  section_key_ + "' for delete access";
  KeyStore store;
  if (!KeyStore::valid_path(section_key_)) raise(kKeyError, open_failed);
  if (const std::string why = read_store(store_file_, store); !why.empty())
    raise(kKeyError, with_reason(open_failed, why));
  platform::StoredKey* key = store.find(root_of(class_key_), section_key_);
  if (!key) raise(kKeyError, open_failed);
  const std::string failed = "Failed to delete registry Key: '" + std::to_string(class_key_) + "',Section: '" +
                             section_key_ + "',Key: '" + value_key_;
  if (!key->erase_value(value_key_)) raise(kKeyError, failed);
  if (const std::string why = write_store(store_file_, store); !why.empty())
    raise(kKeyError, with_reason(failed, why));
  return true;
}

cRegistry::Variant cRegistry::Value() {
  KeyStore store;
  if (!KeyStore::valid_path(section_key_) || !read_store(store_file_, store).empty()) return default_;
  platform::StoredKey* key = store.find(root_of(class_key_), section_key_);
  platform::StoredValue* v = key ? key->value(value_key_) : nullptr;
  if (!v) return default_;
  // Set only when a value was found; when Default is returned, the type keeps what the caller last
  // gave it.
  value_type_ = static_cast<int32_t>(v->type);
  auto text = [&v] {
    std::string s = v->data;
    if (!s.empty()) s.pop_back();  // the final NUL
    return s;
  };
  switch (v->type) {
    case REG_SZ:
    // Just the last byte is dropped, so any other NULs inside a REG_MULTI_SZ text reach the
    // caller.
    case REG_MULTI_SZ: return text();
    case REG_EXPAND_SZ: return expand_environment(text());
    case REG_DWORD: return static_cast<int32_t>(le32(v->data));
    case REG_DWORD_BIG_ENDIAN: return static_cast<int32_t>(swap_bytes(le32(v->data)));
    default: return std::vector<uint8_t>(v->data.begin(), v->data.end());
  }
}

// Builds the new value completely before the old one is removed, and saves last. An unsuitable
// value or type thus leaves by a raise or a return with the file unchanged.
void cRegistry::Value(const Variant& value) {
  const std::string failed = "Failed to set registry value Key: '" + std::to_string(class_key_) + "',Section: '" +
                             section_key_ + "',Key: '" + value_key_ + "' to value: '" + to_text(value) + "'";
  KeyStore store;
  if (!KeyStore::valid_root(root_of(class_key_)) || !KeyStore::valid_path(section_key_)) raise(kKeyError, failed);
  if (const std::string why = read_store(store_file_, store); !why.empty()) raise(kKeyError, with_reason(failed, why));
  platform::StoredKey& key = store.create(root_of(class_key_), section_key_);
  platform::StoredValue v{value_key_, 0, {}};
  switch (value_type_) {
    case REG_SZ:
    case REG_EXPAND_SZ: {
      const std::string s = to_text(value);
      // Written as text with references only when it holds a second "%"
      // at least two characters after the first.
      const size_t first = s.find('%');
      // The text decides between the two types, whichever of them was asked for: "%A%" is written
      // as REG_EXPAND_SZ, "50%" and "%%" as REG_SZ. A start beyond the end of the text is allowed,
      // as find then returns npos.
      const bool expands = first != std::string::npos && s.find('%', first + 2) != std::string::npos;
      v.type = expands ? REG_EXPAND_SZ : REG_SZ;
      // The NUL is stored as part of the data because Value() takes the last byte off again.
      v.data = s + '\0';
      break;
    }
    case REG_BINARY: {
      const auto* bytes = std::get_if<std::vector<uint8_t>>(&value);
      if (!bytes) support::vb_raise(kKeyError);
      v.type = REG_BINARY;
      v.data.assign(bytes->begin(), bytes->end());
      break;
    }
    case REG_DWORD:
    case REG_DWORD_BIG_ENDIAN: {
      // A 16-bit -1 is stored as 0xFFFFFFFF and reads back as a 32-bit -1. For a double or a text
      // the return below comes before the save, so the key created in memory above is not kept
      // either.
      uint32_t n = 0;
      if (const auto* i16 = std::get_if<int16_t>(&value))
        n = static_cast<uint32_t>(static_cast<int32_t>(*i16));
      else if (const auto* i32 = std::get_if<int32_t>(&value))
        n = static_cast<uint32_t>(*i32);
      else
        return;  // another kind of value is not written
      v.type = REG_DWORD;
      // Lowest byte first, as le32 reads it: 513 is stored as 01 02 00 00. The type written is
      // REG_DWORD for both cases, which matches this order.
      for (int i = 0; i < 4; ++i) v.data += static_cast<char>((n >> (8 * i)) & 0xFF);
      break;
    }
    // Types that can be read but not written, such as REG_MULTI_SZ, end here.
    default: raise(kWriteError, failed);
  }
  // The erase finds nothing when the value is new, so its result is not checked. A value written
  // again moves to the end of the list, and EnumerateValues reports it there.
  key.erase_value(value_key_);
  key.values.push_back(std::move(v));
  // The designed text, and why: a full disk, a read-only folder.
  if (const std::string why = write_store(store_file_, store); !why.empty())
    raise(kWriteError, with_reason(failed, why));
}

bool cRegistry::EnumerateValues(std::vector<std::string>& names, int32_t& count) const {
  names.clear();
  count = 0;
  KeyStore store;
  if (!KeyStore::valid_path(section_key_) || !read_store(store_file_, store).empty()) return false;
  platform::StoredKey* key = store.find(root_of(class_key_), section_key_);
  if (!key) return false;
  for (const auto& v : key->values) names.push_back(v.name);
  count = static_cast<int32_t>(names.size());
  return true;
}

bool cRegistry::EnumerateSections(std::vector<std::string>& names, int32_t& count) const {
  names.clear();
  count = 0;
  try {
    // An invalid path can name no key, so it is answered like a missing one: success with an empty
    // list.
    if (!KeyStore::valid_path(section_key_)) return true;
    KeyStore store = KeyStore::load(store_file_);
    for (auto& name : store.subkeys(root_of(class_key_), section_key_)) names.push_back(name.substr(0, 255));
    count = static_cast<int32_t>(names.size());
    return true;
  } catch (...) {
    // The loop may have added some names before the failure; a caller that catches the error must
    // not find a partial list.
    names.clear();
    count = 0;
    raise(kEnumerateError, support::current_error().Description);
  }
}

// Uses its own cRegistry on the same file, so the caller's key, value name and type stay as they
// were. Each of the two writes loads and saves the file; if the second raises, the first remains
// stored.
void cRegistry::set_class_value(const std::string& section, const std::string& value) {
  cRegistry r(store_file_);
  r.ClassKey(HKEY_CLASSES_ROOT);
  r.SectionKey(section);
  r.ValueKey("");
  r.ValueType(REG_SZ);
  r.Value(value);
  r.ClassKey(HKEY_LOCAL_MACHINE);
  r.SectionKey("SOFTWARE\\Classes\\" + section);
  r.Value(value);
}

bool cRegistry::CreateEXEAssociation(std::string exe_path, const std::string& class_name,
                                     const std::string& class_description, const std::string& association,
                                     const std::string& open_menu_text, bool support_print,
                                     const std::string& print_menu_text, bool support_new,
                                     const std::string& new_menu_text, bool support_install,
                                     std::string install_menu_text, int32_t default_icon_index) {
  // Quotes around the path are taken off here and put back in quoted_exe, so the commands hold one
  // pair whether or not the caller gave any. The quotes keep a path with blanks together as one
  // word of the command.
  exe_path = vb::Trim(exe_path);
  if (!exe_path.empty() && exe_path.front() == '"') exe_path.erase(exe_path.begin());
  if (!exe_path.empty() && exe_path.back() == '"') exe_path.pop_back();
  const std::string quoted_exe = "\"" + exe_path + "\"";
  // "cdm" and ".cdm" both give the key ".cdm".
  const std::string ext = !association.empty() && association.front() == '.' ? association : "." + association;
  set_class_value(ext, class_name);
  set_class_value(class_name, class_description);
  if (support_print && !print_menu_text.empty()) {
    set_class_value(class_name + "\\shell\\print", print_menu_text);
    set_class_value(class_name + "\\shell\\print\\command", quoted_exe + " /p \"%1\"");
  }
  // Unlike print and new, which are left out when their menu text is empty, this command makes up
  // a text: "cdm" gives "&Install cdm".
  if (support_install) {
    if (install_menu_text.empty()) install_menu_text = "&Install " + association;
    set_class_value(class_name + "\\shell\\add", install_menu_text);
    set_class_value(class_name + "\\shell\\add\\command", quoted_exe + " /a \"%1\"");
  }
  if (support_new && !new_menu_text.empty()) {
    set_class_value(class_name + "\\shell\\new", new_menu_text);
    set_class_value(class_name + "\\shell\\new\\command", quoted_exe + " /n \"%1\"");
  }
  set_class_value(class_name + "\\shell\\open", open_menu_text.empty() ? "&Open" : open_menu_text);
  set_class_value(class_name + "\\shell\\open\\command", quoted_exe + " \"%1\"");
  // The icon entry takes the path without quotes, followed by the index, as in "C:\P\a.exe,0".
  if (default_icon_index >= 0)
    set_class_value(class_name + "\\DefaultIcon", exe_path + "," + std::to_string(default_icon_index));
  return true;
}

void cRegistry::CreateAdditionalEXEAssociations(const std::string& class_name, const std::vector<std::string>& items) {
  // Checked before anything is written: a list of four items raises and adds no command, while an
  // empty list passes.
  if (items.size() % 3 != 0)
    raise(kListError, "Invalid parameter list passed to CreateAdditionalEXEAssociations - expected Name/Text/Command");
  // The class is looked up only under HKEY_CLASSES_ROOT, the first of the two places
  // set_class_value writes to.
  cRegistry probe(store_file_);
  probe.ClassKey(HKEY_CLASSES_ROOT);
  probe.SectionKey(class_name);
  if (!probe.KeyExists()) raise(kNoClassError, "Error - attempt to create additional associations before class defined.");
  // Each triple gives the command's key name, its menu text and its command line, the last stored
  // one level below in "command".
  for (size_t i = 0; i < items.size(); i += 3) {
    set_class_value(class_name + "\\shell\\" + items[i], items[i + 1]);
    set_class_value(class_name + "\\shell\\" + items[i] + "\\command", items[i + 2]);
  }
}
