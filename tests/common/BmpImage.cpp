/*
 * Builds the bytes of an uncompressed 24-bit BMP in memory: a 14-byte file header and a 40-byte
 * info header written little-endian, then rows of identical gray pixels.
 */
#include "common/BmpImage.h"

#include <stdexcept>

namespace {

void PutLittleEndian(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

std::string BmpImage(std::uint32_t width, std::uint32_t height) {
  // Each row is padded to a multiple of 4 bytes: width 5 gives 15 bytes, rounded up to 16.
  std::uint32_t row = (width * 3 + 3) / 4 * 4;
  std::uint32_t pixels = row * height;
  std::string out = "BM";
  // 54 is the two headers together, used both as the pixel offset and in the file size.
  const std::uint32_t header[] = {54 + pixels, 0, 54, 40, width, height};
  for (std::uint32_t v : header) PutLittleEndian(out, v, 4);
  PutLittleEndian(out, 1, 2);
  PutLittleEndian(out, 24, 2);
  const std::uint32_t rest[] = {0, pixels, 2835, 2835, 0, 0};
  for (std::uint32_t v : rest) PutLittleEndian(out, v, 4);
  out.append(pixels, '\x80');
  return out;
}

std::string AcceptedPhotoImage(int index) {
  static const std::uint32_t kSizes[][2] = {{120, 90}, {200, 150}, {64, 64}};
  if (index < 0 || index > 2) throw std::out_of_range("no such photo");
  return BmpImage(kSizes[index][0], kSizes[index][1]);
}
