/*
 * Opens a file exclusively for reading through the platform's file services and reads it line by
 * line through a TextModeReader. The inline fast path in the header falls through to
 * ReadStringAcrossReads, which turns a read error into a CFileException naming the file.
 */
#include "framework/StdioFile.h"

#include "platform/Services.h"

CFileException::CFileException(int cause, long osError, std::string fileName)
    : m_cause(cause), m_lOsError(osError), m_strFileName(std::move(fileName)) {
  m_what = "file error " + std::to_string(m_lOsError) + " on " + m_strFileName;
}

const char* CFileException::what() const noexcept { return m_what.c_str(); }

CStdioFile::CStdioFile() = default;

CStdioFile::~CStdioFile() { Close(); }

BOOL CStdioFile::Open(LPCSTR lpszFileName, UINT nOpenFlags) {
  Close();
  // Only read access with exclusive sharing passes, judged by the access bits (0x3) and the
  // sharing bits (0x70); anything else fails before any file is opened.
  if ((nOpenFlags & 0x3) != modeRead || (nOpenFlags & 0x70) != shareExclusive) return FALSE;
  m_file = platform::GetServices().files->OpenExclusiveForRead(lpszFileName);
  if (!m_file) return FALSE;
  m_strFileName = lpszFileName;
  m_reader = std::make_unique<TextModeReader>(*m_file);
  return TRUE;
}

BOOL CStdioFile::ReadStringAcrossReads(CString& rString) {
  if (!m_reader) {
    rString.clear();
    return FALSE;
  }
  long error = 0;
  switch (m_reader->ReadLine(rString, &error)) {
    case TextModeReader::Result::Line:
      return TRUE;
    case TextModeReader::Result::EndOfFile:
      return FALSE;
    case TextModeReader::Result::Error:
      break;
  }
  // Reached only on Result::Error, with error holding the system's error number.
  throw CFileException(CFileException::genericException, error, m_strFileName);
}

void CStdioFile::Close() {
  // The reader goes first because it refers to the file, which must outlive it.
  m_reader.reset();
  m_file.reset();
}
