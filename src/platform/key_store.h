#pragma once
// A small per-user store of keys and values in place of the system
// registry: keys under numbered roots (the registry's root handles), each
// key with named values of a type number and raw bytes.  Key and value
// names are matched without regard to ASCII letter case and keep the case
// they were created with.
//
// The store is one text file (UTF-8, LF line ends):
//
//   FERROWEN KEYS 1
//   key <root, decimal> "<path, components joined by \>"
//   value "<name>" <type> <data as hex digits>
//
// Each value belongs to the key line above it.  In quoted texts a
// backslash, a double quote and every control byte are written as "\\",
// "\"" and "\xHH".  Saving replaces the file atomically.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct StoredValue {
  std::string name;
  uint32_t type = 0;
  std::string data;  // raw bytes
};

struct StoredKey {
  uint32_t root = 0;
  std::string path;  // "" for the root itself
  std::vector<StoredValue> values;

  StoredValue* value(std::string_view name);
  // Removes a value; false when there is none of that name.
  bool erase_value(std::string_view name);
};

class KeyStore {
 public:
  // The standard root handles (0x80000000 to 0x80000003 and 0x80000005).
  static bool valid_root(uint32_t root);
  // A key path: empty (the root) or names of 1 to 255 characters without
  // control characters, joined by single "\".
  static bool valid_path(std::string_view path);

  // Reads the file; a missing file is an empty store.  A damaged file
  // throws std::runtime_error, an unreadable one std::system_error.
  static KeyStore load(const std::string& file);
  // Writes the file atomically; throws std::system_error on failure.
  void save(const std::string& file) const;

  // The key, nullptr when it does not exist (the root always exists).
  StoredKey* find(uint32_t root, std::string_view path);
  // The key, made with every missing key above it.
  StoredKey& create(uint32_t root, std::string_view path);
  // Removes a key that has no subkeys; false when it is missing, is a root
  // or has subkeys.
  bool erase(uint32_t root, std::string_view path);
  // The names of the direct subkeys, in ASCII order ignoring case.
  std::vector<std::string> subkeys(uint32_t root, std::string_view path) const;

 private:
  std::vector<StoredKey> keys_;
  std::vector<StoredKey> roots_;
};

}  // namespace platform
