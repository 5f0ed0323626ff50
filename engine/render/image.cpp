/*
 * Converts images with four 8-bit channels per pixel to PNG and back through libpng, in files or
 * in memory. WritePng streams rows straight to a file and EncodePng gathers the bytes in a vector,
 * while ReadPng loads a whole file and hands it to DecodePng. An error in libpng jumps back to the
 * setjmp point of the function that began the work, which destroys the libpng structs and returns
 * false, an empty vector or nullopt.
 */
#include "engine/render/image.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/core/log.h"

namespace engine::render {
namespace {

// unique_ptr calls its deleter only for a non-null pointer, so a failed fopen never reaches
// fclose.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

bool WritePng(const std::string& path, const Image& image) {
  // libpng reads width * 4 bytes from each row pointer without a bounds check, so the buffer must
  // match exactly: 2x3 pixels need 24 bytes. The cast comes first so the product is computed in
  // size_t, not int.
  if (image.IsEmpty() || image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
    Debug::LogError(engine::LogTag{"Render"}, "cannot write an empty or malformed image to " + path);
    return false;
  }
  // Mode "wb" empties an existing file, so the check above has to come first for a rejected image
  // to leave that file untouched.
  File f(std::fopen(path.c_str(), "wb"));
  if (!f) {
    Debug::LogError(engine::LogTag{"Render"}, "cannot open " + path + " for writing");
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // setjmp gives 0 when first passed and non-zero when a later libpng call fails, so this branch
  // serves all the writing below.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    Debug::LogError(engine::LogTag{"Render"}, "failed writing " + path);
    return false;
  }
  png_init_io(png, f.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) png_write_row(png, image.At(0, y));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

namespace {

// Where a decode reads from: the bytes and how far it has got.
struct MemoryReader {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
};

// libpng expects exactly the requested length or an error. Comparing with the remainder cannot
// wrap, since at never passes size: with 90 of 100 bytes used, a request for 16 exceeds the 10
// left and ends the decode.
void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
  if (length > reader->size - reader->at) png_error(png, "the image is cut short");
  std::memcpy(out, reader->data + reader->at, length);
  reader->at += length;
}

void WriteToMemory(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// A real function is needed here: given null, libpng falls back to its own flush, which treats the
// io pointer as a FILE.
void FlushNothing(png_structp) {}

// libpng's errors end in a jump back to the caller; its message is kept for the reason.
void KeepError(png_structp png, png_const_charp message) {
  // The message is copied before the jump, into the string DecodePng registered. An error handler
  // must not return to libpng.
  if (auto* error = static_cast<std::string*>(png_get_error_ptr(png))) *error = message;
  png_longjmp(png, 1);
}
void IgnoreWarning(png_structp, png_const_charp) {}

bool IsOpaque(const Image& image) {
  for (std::size_t i = 3; i < image.rgba.size(); i += 4)
    if (image.rgba[i] != 0xFF) return false;
  return true;
}

// The libpng calls of an encode, apart from EncodePng so no local of its lives across the jump
// back an error makes.
void WriteImage(png_structp png, png_infop info, const Image& image, bool opaque) {
  png_set_compression_level(png, 9);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
               opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(image.width) * 3);
  for (int y = 0; y < image.height; ++y) {
    if (!opaque) {
      png_write_row(png, image.At(0, y));
      continue;
    }
    const std::uint8_t* from = image.At(0, y);
    // Packs four bytes into three by skipping alpha: pixel 2 is read from bytes 8 to 10 and lands
    // in 6 to 8.
    for (int x = 0; x < image.width; ++x)
      for (int c = 0; c < 3; ++c) row[static_cast<std::size_t>(x) * 3 + static_cast<std::size_t>(c)] = from[x * 4 + c];
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
}

}  // namespace

// Failure gives an empty vector and logs nothing, so callers have to check for it.
std::vector<std::uint8_t> EncodePng(const Image& image) {
  if (image.IsEmpty() || image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) return {};
  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return {};
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, WriteToMemory, FlushNothing);
  // An opaque image is stored as RGB without loss, because DecodePng fills the missing alpha with
  // 0xFF.
  WriteImage(png, info, image, IsOpaque(image));
  png_destroy_write_struct(&png, &info);
  return out;
}

std::optional<Image> DecodePng(const std::uint8_t* data, std::size_t size, std::string* error) {
  std::string reason;
  auto fail = [&](std::string why) -> std::optional<Image> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) return fail("not a PNG");
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reason, KeepError, IgnoreWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return fail("out of memory");
  }
  // Declared before the jump point so a libpng error unwinds nothing that needs destroying.
  MemoryReader reader{data, size, 0};
  Image image;
  std::vector<png_bytep> rows;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return fail("damaged PNG" + (reason.empty() ? std::string() : ": " + reason));
  }
  // Reading starts at byte 0, signature included; the check above did not advance the reader.
  png_set_read_fn(png, &reader, ReadFromMemory);
  png_read_info(png, info);
  const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  // Refuse sizes that would make an absurd allocation from a hostile file.
  if (w == 0 || h == 0 || w > 16384 || h > 16384) png_error(png, "size out of range");
  // Whatever the stored form, read back 8-bit RGBA.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  // Adds alpha only where there is none; transparency that png_set_expand produced is kept.
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  // Has to follow the transforms, as it recalculates the row size checked next: 100 pixels must
  // now take 400 bytes.
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<std::size_t>(w) * 4) png_error(png, "unexpected row size");
  image = Image(static_cast<int>(w), static_cast<int>(h));
  rows.resize(h);
  // The rows point into the image's own buffer, so pixels are decoded in place and the image must
  // not be replaced before reading ends.
  for (png_uint_32 y = 0; y < h; ++y) rows[y] = image.At(0, static_cast<int>(y));
  png_read_image(png, rows.data());
  // Reads the chunks after the pixels too, so a file cut off there still fails.
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return image;
}

std::optional<Image> ReadPng(const std::string& path) {
  File f(std::fopen(path.c_str(), "rb"));
  if (!f) {
    Debug::LogWarning(engine::LogTag{"Render"}, "no image at " + path);
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[16384];
  // A short read is kept and a read of 0 ends the loop: 40000 bytes arrive as 16384, 16384 and
  // 7232.
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, f.get())) > 0;)
    bytes.insert(bytes.end(), chunk, chunk + n);
  // DecodePng repeats this test, but doing it here lets the log tell a different kind of file from
  // a damaged PNG.
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
    Debug::LogWarning(engine::LogTag{"Render"}, "not a PNG: " + path);
    return std::nullopt;
  }
  std::string error;
  std::optional<Image> image = DecodePng(bytes.data(), bytes.size(), &error);
  if (!image) Debug::LogWarning(engine::LogTag{"Render"}, "damaged PNG: " + path);
  return image;
}

}  // namespace engine::render
