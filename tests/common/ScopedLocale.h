// One C locale category switched for a test, and put back when the test ends
// however it ends (a failed assertion returns early), so that no later test
// runs in a locale it did not choose.
#ifndef TELLAN_TESTS_COMMON_SCOPEDLOCALE_H
#define TELLAN_TESTS_COMMON_SCOPEDLOCALE_H

#include <clocale>
#include <string>

namespace tests {

class ScopedLocale {
 public:
  // category: LC_ALL, LC_CTYPE, ...; name: as for setlocale.
  ScopedLocale(int category, const char* name)
      : m_category(category), m_saved(std::setlocale(category, nullptr)) {
    Set(name);
  }
  ~ScopedLocale() { std::setlocale(m_category, m_saved.c_str()); }
  ScopedLocale(const ScopedLocale&) = delete;
  ScopedLocale& operator=(const ScopedLocale&) = delete;

  // Switches again within the same scope; false when the system lacks it.
  bool Set(const char* name) {
    m_available = std::setlocale(m_category, name) != nullptr;
    return m_available;
  }
  // Whether the last locale asked for exists on this system.
  bool Available() const { return m_available; }

 private:
  int m_category;
  std::string m_saved;
  bool m_available = false;
};

}  // namespace tests

#endif
