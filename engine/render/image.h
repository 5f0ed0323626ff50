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

// The PNG bytes of an image, at the highest compression and with no time stamp, so the same
// pixels give the same bytes; an image that is opaque everywhere is stored without alpha.
// Empty for an empty or malformed image.
[[nodiscard]] std::vector<std::uint8_t> EncodePng(const Image& image);
// Any PNG in memory as RGBA; none, with the reason in error, for bytes that are not a readable
// PNG (or one larger than 16384 pixels a side). Logs nothing: the caller knows what it was.
[[nodiscard]] std::optional<Image> DecodePng(const std::uint8_t* data, std::size_t size, std::string* error);

}  // namespace engine::render
