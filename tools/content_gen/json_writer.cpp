/*
 * Turns a JSON value into indented text by recursion, then writes it to disk. Each value is first
 * tried in its compact form and split only when that is too wide. Text and raw bytes share one
 * write path, so both report failures the same way.
 */
#include "tools/content_gen/json_writer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace tools::content_gen {

using engine::serialization::Json;

namespace {

constexpr std::size_t kLineWidth = 100;

void Write(const Json& j, int indent, std::string& out) {
  const std::string compact = j.dump();
  // Scalars and empty containers are never split, however long. At indent 4, a 96-character list
  // stays whole and a 97-character one is spread.
  if ((!j.is_structured() || j.empty() || compact.size() + static_cast<std::size_t>(indent) <= kLineWidth)) {
    out += compact;
    return;
  }
  const std::string pad(static_cast<std::size_t>(indent + 2), ' ');
  if (j.is_object()) {
    out += "{\n";
    bool first = true;
    for (const auto& [k, v] : j.items()) {
      if (!first) out += ",\n";
      first = false;
      out += pad;
      // Dumping the key as a JSON string adds its quotes and escapes.
      out += Json(k).dump();
      out += ": ";
      Write(v, indent + 2, out);
    }
    out += '\n';
    out.append(static_cast<std::size_t>(indent), ' ');
    out += '}';
  } else if (std::all_of(j.begin(), j.end(), [](const Json& e) { return e.is_primitive(); })) {
    // A long list of numbers fills its lines instead of taking one per number.
    out += "[\n";
    std::size_t lineStart = out.size();
    out += pad;
    bool first = true;
    for (const auto& v : j) {
      const std::string item = v.dump();
      if (!first) {
        out += ',';
        // The line so far includes its indent and the new comma; the 1 is the space. With 95
        // characters, a 4-character item fits and a 5-character one wraps.
        if (out.size() - lineStart + 1 + item.size() > kLineWidth) {
          out += '\n';
          lineStart = out.size();
          out += pad;
        } else {
          out += ' ';
        }
      }
      first = false;
      out += item;
    }
    out += '\n';
    out.append(static_cast<std::size_t>(indent), ' ');
    out += ']';
  } else {
    out += "[\n";
    bool first = true;
    for (const auto& v : j) {
      if (!first) out += ",\n";
      first = false;
      out += pad;
      Write(v, indent + 2, out);
    }
    out += '\n';
    out.append(static_cast<std::size_t>(indent), ' ');
    out += ']';
  }
}

}  // namespace

std::string ToContentText(const Json& json) {
  std::string out;
  Write(json, 0, out);
  out += "\n";
  return out;
}

bool WriteContentFile(const std::string& path, const Json& json, std::string* error) {
  return WriteContentBytes(path, ToContentText(json), error);
}

bool WriteContentBytes(const std::string& path, const std::string& bytes, std::string* error) {
  std::error_code ec;
  // The error code prevents a throw; a folder that could not be made shows up as a failed open.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) {
    if (error) *error = "cannot write '" + path + "'";
    return false;
  }
  file << bytes;
  // Closing flushes the buffer, so a late write error is seen by the check below.
  file.close();
  if (!file) {
    if (error) *error = "failed writing '" + path + "'";
    return false;
  }
  return true;
}

}  // namespace tools::content_gen
