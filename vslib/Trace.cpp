#include "vslib/Trace.h"

#include <cstdio>

namespace vslib {

void AppendTraceLine(const std::string& path, const std::string& line) {
  // Binary, so that the lines end in LF on Windows too.
  std::FILE* file = std::fopen(path.c_str(), "ab");
  if (file == nullptr) return;
  // The trace is a test aid: a line that cannot be written is lost, and the
  // library's work goes on as if it had been.
  (void)std::fwrite(line.data(), 1, line.size(), file);
  (void)std::fputc('\n', file);
  (void)std::fclose(file);
}

}  // namespace vslib
