// Printable test images, made on the spot.
#ifndef TELLAN_TESTS_COMMON_BMPIMAGE_H
#define TELLAN_TESTS_COMMON_BMPIMAGE_H

#include <cstdint>
#include <string>

// An uncompressed 24-bit BMP, the simplest format the imaging library reads.
std::string BmpImage(std::uint32_t width, std::uint32_t height);

// Photo number index (0 to 2) that the stand-in library accepts: small BMPs
// of different sizes, so no two are the same file.
std::string AcceptedPhotoImage(int index);

// Writes photo number index as "photo<index>.bmp" into a test's folder (any
// with WriteFile(name, bytes) returning the path) and returns its path.
template <typename Folder>
std::string WriteAcceptedPhoto(const Folder& folder, int index) {
  return folder.WriteFile("photo" + std::to_string(index) + ".bmp", AcceptedPhotoImage(index));
}

#endif
