/* Holds the Wine session's desktop open for as long as the tests' session
 * lasts, as a logged-on user's shell holds it on Windows. Wine closes the
 * desktop a second after the last program that used it has ended, and at the
 * next program's first window starts its desktop process (explorer.exe)
 * again: seconds a run under emulation, for nothing the tests look at.
 * It shows no window, draws nothing and waits until the session is ended
 * (wineserver -k). */
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show) {
  (void)instance;
  (void)previous;
  (void)command_line;
  (void)show;
  /* The first call of a program that needs the desktop window: it makes
   * this process one of the desktop's users and the desktop process start. */
  if (!GetDesktopWindow()) return 1;
  Sleep(INFINITE);
  return 0;
}
