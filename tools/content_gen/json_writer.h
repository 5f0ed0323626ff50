#pragma once
#include <string>

#include "engine/serialization/json.h"

namespace tools::content_gen {

// Content files are read by people in reviews: objects and lists that fit on a line stay on
// one line (a waypoint, a small record), longer ones are spread out with two-space indents.
std::string ToContentText(const engine::serialization::Json& json);

// Writes the text (and a final newline) to the file, making its folders; false with a
// reason when the file cannot be written.
bool WriteContentFile(const std::string& path, const engine::serialization::Json& json, std::string* error);
// The same for a binary file (a model), written as the bytes stand.
bool WriteContentBytes(const std::string& path, const std::string& bytes, std::string* error);

}  // namespace tools::content_gen
