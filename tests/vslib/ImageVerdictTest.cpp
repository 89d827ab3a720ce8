// Which files VSLibAddFile accepts for printing, and the reason it gives for
// each one it refuses.
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "LibraryTest.h"
#include "TestImages.h"
#include "vslib/VSLib.h"
#include "vslib/ResultCodes.h"

namespace vslib_test {
namespace {

// make writes the file at path before it is added; expected is the result code VSLibAddFile must
// return for that file.
struct FileCase {
  const char* name;  // also the file's name in the test folder
  std::function<void(const std::string& path)> make;
  int32_t expected;
};

class ImageVerdictTest : public LibraryTest {
 protected:
  // Opens once, then for each case writes the file under its own name and adds it, all within that
  // same opening; SCOPED_TRACE names the case in any failure.
  void ExpectVerdicts(const std::vector<FileCase>& cases) {
    OpenForFiles();
    for (const FileCase& c : cases) {
      SCOPED_TRACE(c.name);
      const std::string path = PathOf(c.name);
      c.make(path);
      EXPECT_EQ(VSLibAddFile(path.c_str(), 1), c.expected);
    }
  }
};

// The verdict follows the bytes: a PNG named .jpg and a JPEG with no extension both pass, as do a
// bottom-up and a top-down BMP of the same sides.
TEST_F(ImageVerdictTest, AcceptsPrintableImagesOfEveryFormat) {
  ExpectVerdicts({
      {"photo.jpg", [](const std::string& p) { WriteJpeg(p, 640, 480); }, vslib::kOk},
      {"photo.png", [](const std::string& p) { WritePng(p, 800, 600); }, vslib::kOk},
      {"photo.bmp", [](const std::string& p) { WriteBmp(p, 100, 80); }, vslib::kOk},
      {"top-down.bmp", [](const std::string& p) { WriteBmp(p, 100, 80, true); }, vslib::kOk},
      {"photo.gif", [](const std::string& p) { WriteGifHeader(p, 300, 200); }, vslib::kOk},
      // The name does not decide the format, the content does.
      {"png-named.jpg", [](const std::string& p) { WritePng(p, 64, 64); }, vslib::kOk},
      {"no-extension", [](const std::string& p) { WriteJpeg(p, 64, 64); }, vslib::kOk},
  });
}

// Empty, null, absent and folder paths all give kFileMissing, the same code the special files
// below get.
TEST_F(ImageVerdictTest, MissingOrUnreadableFiles) {
  OpenForFiles();
  EXPECT_EQ(VSLibAddFile("", 1), vslib::kFileMissing);
  EXPECT_EQ(VSLibAddFile(nullptr, 1), vslib::kFileMissing);
  EXPECT_EQ(VSLibAddFile(PathOf("absent.jpg").c_str(), 1), vslib::kFileMissing);
  ASSERT_EQ(mkdir(PathOf("folder.jpg").c_str(), 0755), 0);
  EXPECT_EQ(VSLibAddFile(PathOf("folder.jpg").c_str(), 1), vslib::kFileMissing);
  // The path is used exactly as given: a blank or CR around it is part of it.
  WriteJpeg(PathOf("photo.jpg"), 640, 480);
  EXPECT_EQ(VSLibAddFile((PathOf("photo.jpg") + "\r").c_str(), 1), vslib::kFileMissing);
  EXPECT_EQ(VSLibAddFile((" " + PathOf("photo.jpg")).c_str(), 1), vslib::kFileMissing);
  // Only regular files are opened: a FIFO without a writer would hold the
  // run at its open forever, a device would be read as if it were a photo.
  ASSERT_EQ(mkfifo(PathOf("pipe.jpg").c_str(), 0600), 0);
  // The link to the FIFO must be refused as well, so the regular-file check applies to what the
  // link points at, not only to the link itself; /dev/zero and /dev/tty are character devices.
  ASSERT_EQ(symlink(PathOf("pipe.jpg").c_str(), PathOf("link-to-pipe.jpg").c_str()), 0);
  for (const std::string& path : {PathOf("pipe.jpg"), PathOf("link-to-pipe.jpg"),
                                  std::string("/dev/zero"), std::string("/dev/tty")}) {
    EXPECT_EQ(VSLibAddFile(path.c_str(), 1), vslib::kFileMissing) << path;
  }
}

// Every case here ends as kNotAnImage: bytes of no known image, a TIFF signature, a bare JPEG
// start, a cut header, a zero side, or a header value the format does not allow.
TEST_F(ImageVerdictTest, NotAnImageOrCorruptHeader) {
  ExpectVerdicts({
      {"empty.jpg", [](const std::string& p) { WriteBytes(p, ""); }, vslib::kNotAnImage},
      {"text.jpg", [](const std::string& p) { WriteBytes(p, "holiday photos\n"); },
       vslib::kNotAnImage},
      {"tiff.tif", [](const std::string& p) { WriteBytes(p, std::string("II*\0\x08\0\0\0", 8)); },
       vslib::kNotAnImage},
      {"soi-only.jpg", [](const std::string& p) { WriteBytes(p, "\xFF\xD8\xFF"); },
       vslib::kNotAnImage},
      {"cut-in-header.png",
       [](const std::string& p) {
         // At 20 bytes the PNG keeps its 8-byte signature, the IHDR length and type, and the
         // width, but loses the height.
         WritePng(p, 800, 600);
         WriteBytes(p, ReadBytes(p).substr(0, 20));
       },
       vslib::kNotAnImage},
      {"cut-in-header.jpg",
       [](const std::string& p) {
         WriteJpeg(p, 640, 480);
         WriteBytes(p, ReadBytes(p).substr(0, 40));
       },
       vslib::kNotAnImage},
      {"zero-width.png", [](const std::string& p) { WritePngHeader(p, 0, 600); },
       vslib::kNotAnImage},
      {"zero-height.gif", [](const std::string& p) { WriteGifHeader(p, 300, 0); },
       vslib::kNotAnImage},
      {"bad-version.gif",
       [](const std::string& p) {
         WriteGifHeader(p, 300, 200);
         std::string bytes = ReadBytes(p);
         // Byte 4 is the version digit of the GIF signature ("GIF87a" or "GIF89a"); '5' makes a
         // version that is neither.
         bytes[4] = '5';
         WriteBytes(p, bytes);
       },
       vslib::kNotAnImage},
      {"negative-width.bmp",
       [](const std::string& p) {
         WriteBmp(p, 100, 80);
         std::string bytes = ReadBytes(p);
         bytes[21] = '\xFF';  // width's high byte: negative
         WriteBytes(p, bytes);
       },
       vslib::kNotAnImage},
      {"lowest-height.bmp",
       [](const std::string& p) {
         WriteBmp(p, 100, 80);
         std::string bytes = ReadBytes(p);
         bytes.replace(22, 4, std::string("\0\0\0\x80", 4));  // INT32_MIN has no top-down size
         WriteBytes(p, bytes);
       },
       vslib::kNotAnImage},
  });
}

// The cases fix the sides at 64 to 20000 pixels: 64 and 20000 pass, while 63 and 20001 fail, in
// width or height. 40000 by 40000 (1.6 billion pixels) and 0x7FFFFFFF on both sides still get the
// size code. 2000 by 10 has ratio 200, but its 10-pixel side decides first.
TEST_F(ImageVerdictTest, SidesOutsideThePrintLimits) {
  ExpectVerdicts({
      {"smallest.gif", [](const std::string& p) { WriteGifHeader(p, 64, 64); }, vslib::kOk},
      {"largest.png", [](const std::string& p) { WritePngHeader(p, 20000, 5000); }, vslib::kOk},
      {"one-pixel.png", [](const std::string& p) { WritePng(p, 1, 1); }, vslib::kBadDimensions},
      {"narrow.gif", [](const std::string& p) { WriteGifHeader(p, 63, 100); },
       vslib::kBadDimensions},
      {"low.jpg", [](const std::string& p) { WriteJpeg(p, 100, 63); }, vslib::kBadDimensions},
      {"wide.png", [](const std::string& p) { WritePngHeader(p, 20001, 6000); },
       vslib::kBadDimensions},
      {"tall.gif", [](const std::string& p) { WriteGifHeader(p, 6000, 20001); },
       vslib::kBadDimensions},
      // Too many pixels for the header reader's decoder: still a size verdict.
      {"huge.png", [](const std::string& p) { WritePngHeader(p, 40000, 40000); },
       vslib::kBadDimensions},
      {"largest-declared.png",
       [](const std::string& p) { WritePngHeader(p, 0x7FFFFFFF, 0x7FFFFFFF); },
       vslib::kBadDimensions},
      // Too small wins over the aspect ratio.
      {"thin-strip.gif", [](const std::string& p) { WriteGifHeader(p, 2000, 10); },
       vslib::kBadDimensions},
  });
}

// 256 by 64 is exactly 4 and passes either way round, while 257 by 64 (about 4.016) is refused, so
// a ratio of four itself is allowed. 2000 by 100 is 20, and the top-down BMP 64 by 300 is about
// 4.69, so the check also holds for bitmaps stored top down.
TEST_F(ImageVerdictTest, AspectRatioAboveFour) {
  ExpectVerdicts({
      {"four-to-one.gif", [](const std::string& p) { WriteGifHeader(p, 256, 64); }, vslib::kOk},
      {"one-to-four.gif", [](const std::string& p) { WriteGifHeader(p, 64, 256); }, vslib::kOk},
      {"just-over.gif", [](const std::string& p) { WriteGifHeader(p, 257, 64); },
       vslib::kBadAspectRatio},
      {"just-over-tall.gif", [](const std::string& p) { WriteGifHeader(p, 64, 257); },
       vslib::kBadAspectRatio},
      {"panorama.jpg", [](const std::string& p) { WriteJpeg(p, 2000, 100); },
       vslib::kBadAspectRatio},
      {"top-down-strip.bmp", [](const std::string& p) { WriteBmp(p, 64, 300, true); },
       vslib::kBadAspectRatio},
  });
}

}  // namespace
}  // namespace vslib_test
