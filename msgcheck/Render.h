// --render: a picture of every box each culture of the message file shows,
// drawn by the program's own desktop box on the display there is, and the
// characters of those boxes that no font of the box draws, as findings.
#ifndef TELLAN_MSGCHECK_RENDER_H
#define TELLAN_MSGCHECK_RENDER_H

#include <cstdint>
#include <string>
#include <vector>

#include "msgcheck/FileCheck.h"
#include "msgcheck/Findings.h"

namespace msgcheck {

struct Picture {
  long culture = 0;  // of the message file, from 0
  std::uint32_t lcid = 0;
  std::string key;   // the box's text
  std::string path;  // the PNG file written
};

struct Rendering {
  std::vector<Picture> pictures;
  std::vector<Finding> findings;  // "glyph-missing"
  std::string problem;            // why nothing more could be drawn; empty when all were
  bool noDisplay = false;         // the problem is that no display can be used
};

// "0411-ErrVSTNoSupportFile.png": the LCID, at least four capital hexadecimal
// digits, and the key.
std::string PictureName(std::uint32_t lcid, const std::string& key);

// Draws into folder dir (made when missing) the boxes a user of each
// culture's LCID gets from messagePath and neutralPath: one picture per key
// a box shows as its text, titled as the program titles it. A later culture
// with an LCID already drawn is never chosen and is not drawn. message is
// the message file's check, for the places of the findings.
Rendering RenderBoxes(const std::string& dir, const FileCheck& message,
                      const std::string& messagePath, const std::string& neutralPath);

}  // namespace msgcheck

#endif
