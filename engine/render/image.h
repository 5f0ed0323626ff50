#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine::render {

// RGBA8 pixels, rows from the top, as a screenshot or a golden image holds them.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4

  Image() = default;
  Image(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}
  [[nodiscard]] bool IsEmpty() const { return width <= 0 || height <= 0; }
  [[nodiscard]] const std::uint8_t* At(int x, int y) const {
    return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
  }
  [[nodiscard]] std::uint8_t* At(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

// Writes an RGBA PNG; false (with a log line) when the file cannot be written.
bool WritePng(const std::string& path, const Image& image);
// Reads any PNG as RGBA; none (with a log line) when the file is missing or not a PNG.
std::optional<Image> ReadPng(const std::string& path);

}  // namespace engine::render
