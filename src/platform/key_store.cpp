/*
 * Keeps registry-like keys in flat vectors and converts them to a line-based text file and back.
 * load calls create for each key line and attaches the value lines after it to that key; save
 * writes the same form, with quoting and hex that load can reverse. create, erase and load find
 * keys through find, which ignores ASCII case. create adds parents before children and erase
 * refuses a key with subkeys, so a stored key has its whole chain of parents. find and create hand
 * out pointers and references into the vectors, which a later create or erase can invalidate.
 */
#include "platform/key_store.h"

#include <algorithm>
#include <cerrno>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "platform/plain_file.h"
#include "platform/replace_together.h"

namespace platform {
namespace {

constexpr const char* kHeader = "FERROWEN KEYS 1";
// The program keeps a few keys; a store many times their size is none.
constexpr ReadLimit kStoreRead{4u << 20, "a key store"};

// Folds A to Z alone and ignores the locale, so the bytes of other UTF-8 letters must match
// exactly.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

bool less_name(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return lower(x) < lower(y); });
}

// A line feed in a name becomes \x0A, which keeps the record on one line for load, whose parsing
// goes line by line. Bytes from 0x80 up pass unchanged.
std::string quoted_text(std::string_view text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out = "\"";
  for (char c : text) {
    // As an unsigned value, a byte from 0x80 up is not mistaken for a control byte where char is
    // signed, and u >> 4 stays a valid index from 0 to 15.
    const auto u = static_cast<unsigned char>(c);
    if (c == '\\' || c == '"') {
      out += '\\';
      out += c;
    } else if (u < 0x20 || u == 0x7F) {
      out += "\\x";
      out += hex[u >> 4];
      out += hex[u & 15];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

[[noreturn]] void damaged(const std::string& file) { throw std::runtime_error(file + ": not a key store"); }

// Reads a quoted text at pos (which then stands after it).
std::string unquote(const std::string& line, size_t& pos, const std::string& file) {
  if (pos >= line.size() || line[pos] != '"') damaged(file);
  std::string out;
  for (++pos; pos < line.size(); ++pos) {
    const char c = line[pos];
    if (c == '"') {
      ++pos;
      return out;
    }
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++pos >= line.size()) damaged(file);
    if (line[pos] == 'x') {
      if (pos + 2 >= line.size()) damaged(file);
      const int hi = hex_digit(line[pos + 1]), lo = hex_digit(line[pos + 2]);
      if (hi < 0 || lo < 0) damaged(file);
      out += static_cast<char>(hi * 16 + lo);
      // Leaves pos on the second digit; the loop's own step moves past it.
      pos += 2;
    } else {
      out += line[pos];
    }
  }
  // Reached when the line ends before the closing quote.
  damaged(file);
}

// Returns an empty string at the end of the line. number refuses that as damage, while load takes
// it as a value with no data.
std::string word(const std::string& line, size_t& pos) {
  while (pos < line.size() && line[pos] == ' ') ++pos;
  const size_t from = pos;
  while (pos < line.size() && line[pos] != ' ') ++pos;
  return line.substr(from, pos - from);
}

uint32_t number(const std::string& text, const std::string& file) {
  // Ten digits are enough for 4294967295 and too few to overflow stoull; 4294967296 also has ten
  // and is caught by the range check below.
  if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos) damaged(file);
  const unsigned long long v = std::stoull(text);
  if (v > 0xFFFFFFFFull) damaged(file);
  return static_cast<uint32_t>(v);
}

// "A\B\C" gives "A\B"; a name directly under the root gives "", which find takes as the root
// itself.
std::string parent_of(std::string_view path) {
  const size_t at = path.rfind('\\');
  return at == std::string_view::npos ? std::string() : std::string(path.substr(0, at));
}

}  // namespace

// The pointer is good until values next grows or shrinks.
StoredValue* StoredKey::value(std::string_view name) {
  for (auto& v : values)
    if (same_name(v.name, name)) return &v;
  return nullptr;
}

bool StoredKey::erase_value(std::string_view name) {
  for (auto it = values.begin(); it != values.end(); ++it)
    if (same_name(it->name, name)) {
      values.erase(it);
      return true;
    }
  return false;
}

bool KeyStore::valid_root(uint32_t root) {
  return (root >= 0x80000000u && root <= 0x80000003u) || root == 0x80000005u;
}

bool KeyStore::valid_path(std::string_view path) {
  if (path.empty()) return true;
  size_t from = 0;
  while (true) {
    const size_t at = path.find('\\', from);
    const std::string_view part = path.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from);
    // An empty part means a leading, trailing or doubled backslash: "A\" splits into "A" and ""
    // and is refused.
    if (part.empty() || part.size() > 255) return false;
    for (char c : part)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    if (at == std::string_view::npos) return true;
    from = at + 1;
  }
}

KeyStore KeyStore::load(const std::string& file) {
  KeyStore store;
  FileBytes bytes;
  try {
    bytes = read_bytes(file, kStoreRead);
  } catch (const FileRefused&) {
    // Caught ahead of std::system_error so that a refused file is passed on and never taken for a
    // missing one.
    throw;
  } catch (const std::system_error& e) {
    if (e.code().value() == ENOENT) return store;
    throw;
  }
  std::istringstream in{std::string(bytes.view())};
  std::string line;
  // An existing file without the header is damaged, even when it is empty; a missing file gives an
  // empty store.
  if (!std::getline(in, line) || line != kHeader) damaged(file);
  StoredKey* current = nullptr;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    size_t pos = 0;
    const std::string kind = word(line, pos);
    while (pos < line.size() && line[pos] == ' ') ++pos;
    if (kind == "key") {
      const uint32_t root = number(word(line, pos), file);
      while (pos < line.size() && line[pos] == ' ') ++pos;
      const std::string path = unquote(line, pos, file);
      if (!valid_root(root) || !valid_path(path)) damaged(file);
      // create may move the elements of keys_, so current is set anew at each key line and no
      // create runs while values are added to it. A repeated key line continues the existing key.
      current = &store.create(root, path);
    } else if (kind == "value") {
      if (!current) damaged(file);
      StoredValue v;
      v.name = unquote(line, pos, file);
      v.type = number(word(line, pos), file);
      const std::string hex = word(line, pos);
      if (hex.size() % 2) damaged(file);
      for (size_t i = 0; i < hex.size(); i += 2) {
        const int hi = hex_digit(hex[i]), lo = hex_digit(hex[i + 1]);
        if (hi < 0 || lo < 0) damaged(file);
        v.data += static_cast<char>(hi * 16 + lo);
      }
      // Of two values whose names differ at most in case, the later line wins, which keeps names
      // unique within the key.
      current->erase_value(v.name);
      current->values.push_back(std::move(v));
    } else {
      damaged(file);
    }
  }
  if (in.bad()) throw std::system_error(EIO, std::generic_category(), file);
  return store;
}

void KeyStore::save(const std::string& file) const {
  static const char* hex = "0123456789abcdef";
  std::ostringstream out;
  out << kHeader << '\n';
  auto write_key = [&](const StoredKey& k) {
    out << "key " << k.root << ' ' << quoted_text(k.path) << '\n';
    for (const auto& v : k.values) {
      out << "value " << quoted_text(v.name) << ' ' << v.type << ' ';
      for (char c : v.data) {
        const auto u = static_cast<unsigned char>(c);
        out << hex[u >> 4] << hex[u & 15];
      }
      out << '\n';
    }
  };
  // find adds a root entry on a mere lookup, so roots without values are left out. Keys are
  // written even without values, since their existence counts.
  for (const auto& k : roots_)
    if (!k.values.empty()) write_key(k);
  for (const auto& k : keys_) write_key(k);
  write_file_atomic(file, out.str());
}

StoredKey* KeyStore::find(uint32_t root, std::string_view path) {
  if (!valid_root(root)) return nullptr;
  if (path.empty()) {
    for (auto& k : roots_)
      if (k.root == root) return &k;
    // Roots come into being when first asked for, so this lookup can change roots_ and move the
    // other root entries.
    roots_.push_back({root, "", {}});
    return &roots_.back();
  }
  for (auto& k : keys_)
    if (k.root == root && same_name(k.path, path)) return &k;
  return nullptr;
}

// The root must satisfy valid_root, because find answers nullptr for any other and the result is
// dereferenced here. An existing key is returned with its old spelling.
StoredKey& KeyStore::create(uint32_t root, std::string_view path) {
  if (StoredKey* k = find(root, path)) return *k;
  if (!path.empty()) {
    const std::string parent = parent_of(path);
    // Recursion ends at a parent that exists or at the root, so missing keys are appended from the
    // top down.
    if (!parent.empty()) create(root, parent);
    // The parent's spelling stands for the whole path above the new name.
    StoredKey* above = find(root, parent);
    // With "Soft" stored, creating "SOFT\App" takes "Soft" from the parent and "\App" from the
    // argument, giving "Soft\App". Equal lengths of matching names make the cut at parent.size()
    // correct.
    const std::string spelled = parent.empty() ? std::string(path)
                                               : above->path + std::string(path.substr(parent.size()));
    keys_.push_back({root, spelled, {}});
  }
  return *find(root, path);
}

bool KeyStore::erase(uint32_t root, std::string_view path) {
  if (path.empty() || !find(root, path)) return false;
  // Looking at direct subkeys is enough, because a deeper key cannot exist without the one
  // between.
  if (!subkeys(root, path).empty()) return false;
  for (auto it = keys_.begin(); it != keys_.end(); ++it)
    if (it->root == root && same_name(it->path, path)) {
      keys_.erase(it);
      return true;
    }
  return false;
}

// For path "A", "A\B" yields "B"; "A\B\C" is too deep, and "AB\C" fails because no backslash
// follows the "A".
std::vector<std::string> KeyStore::subkeys(uint32_t root, std::string_view path) const {
  std::vector<std::string> names;
  for (const auto& k : keys_) {
    if (k.root != root) continue;
    std::string_view p = k.path;
    if (path.empty()) {
      if (p.find('\\') == std::string_view::npos) names.emplace_back(p);
    } else if (p.size() > path.size() + 1 && p[path.size()] == '\\' && same_name(p.substr(0, path.size()), path) &&
               p.find('\\', path.size() + 1) == std::string_view::npos) {
      names.emplace_back(p.substr(path.size() + 1));
    }
  }
  std::sort(names.begin(), names.end(), less_name);
  return names;
}

}  // namespace platform
