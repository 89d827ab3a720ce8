/*
 * Writes three accepted photos, once per test process, into a temporary folder named by the
 * process id, and hands out their paths. The folder lives in a function-local static, created on
 * the first call and removed with its contents when the process exits.
 */
#include "e2e/Photos.h"

#include "common/BmpImage.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace e2e {
namespace {

class PhotoFolder {
 public:
  PhotoFolder() {
    m_dir =
        std::filesystem::temp_directory_path() / ("tellan-e2e-photos-" + std::to_string(getpid()));
    std::filesystem::create_directories(m_dir);
    for (int i = 0; i < 3; ++i) std::ofstream(Path(i), std::ios::binary) << AcceptedPhotoImage(i);
  }
  ~PhotoFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
  }
  PhotoFolder(const PhotoFolder&) = delete;
  PhotoFolder& operator=(const PhotoFolder&) = delete;

  std::string Path(int index) const {
    return (m_dir / ("photo" + std::to_string(index) + ".bmp")).string();
  }

 private:
  std::filesystem::path m_dir;
};

}  // namespace

std::string AcceptedPhoto(int index) {
  static PhotoFolder folder;
  // Indices 0 to 2 match the three files the constructor writes.
  if (index < 0 || index > 2) throw std::out_of_range("no such photo");
  return folder.Path(index);
}

}  // namespace e2e
