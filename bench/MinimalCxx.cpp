// The floor of a start-up now that the program loads the shared C++ runtime
// on purpose: a C++ program that does nothing but is linked to it.
#include <string>

int main(int argc, char**) {
  // One use of the runtime keeps the linker from dropping it.
  std::string unused(static_cast<std::size_t>(argc), 'x');
  return unused.size() > 1000 ? 1 : 0;
}
