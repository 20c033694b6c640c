/*
 * Reads small text files into UTF-8 lines, cuts such lines into comma-separated items, and writes
 * lines back in one commit. The item reader works on the line reader's result, so both share its
 * size limit and its refusal of control characters.
 */
#include "document/text_io.h"

#include "platform/text_file.h"

namespace document {

void raise_bad_file(const std::string& description) {
  support::vb_raise(kErrBadDocumentFile, "", description);
}

TextLines read_text_lines(const std::string& path, const platform::ReadLimit& limit) {
  const platform::FileBytes bytes = platform::read_bytes(path, limit);
  TextLines result;
  for (std::string_view line : platform::split_lines(bytes)) {
    // Taken as unsigned, since a signed char would make accented cp1252 bytes negative and refuse
    // them as control characters.
    for (unsigned char c : line)
      if (c < 0x20 && c != '\t') raise_bad_file(path + " is not a text file.");
    result.lines.push_back(platform::from_cp1252(line));
  }
  // The split lines no longer tell how the last one ended, so the raw bytes are asked; an empty
  // file counts as ended.
  const std::string_view all = bytes;
  result.ends_with_line_end = all.empty() || all.back() == '\n' || all.back() == '\r';
  return result;
}

std::vector<std::string> read_text_items(const std::string& path, const platform::ReadLimit& limit) {
  std::vector<std::string> items;
  for (const auto& line : read_text_lines(path, limit).lines) {
    size_t pos = 0;
    while (pos < line.size()) {
      pos = line.find_first_not_of(' ', pos);
      if (pos == std::string::npos) break;
      std::string item;
      if (line[pos] == '"') {
        // A comma inside quotes belongs to the item: "a,b" x, 5 gives a,b and 5. Without a closing
        // quote the item takes the rest of the line.
        size_t close = line.find('"', pos + 1);
        item = line.substr(pos + 1, close == std::string::npos ? std::string::npos : close - pos - 1);
        pos = close == std::string::npos ? line.size() : close + 1;
        size_t comma = line.find(',', pos);
        pos = comma == std::string::npos ? line.size() : comma + 1;
      } else {
        size_t comma = line.find(',', pos);
        item = line.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        // Two commas in a row give an empty item: find_last_not_of returns npos, and npos + 1
        // wraps to 0.
        item.erase(item.find_last_not_of(' ') + 1);
        pos = comma == std::string::npos ? line.size() : comma + 1;
      }
      items.push_back(std::move(item));
    }
  }
  return items;
}

void write_text_lines(const std::string& path, const std::vector<std::string>& lines) {
  platform::TextWriter writer;
  for (const auto& line : lines) writer.write_line(line);
  writer.commit(path);
}

}  // namespace document
