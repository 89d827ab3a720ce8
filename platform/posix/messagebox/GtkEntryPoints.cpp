#include "platform/posix/messagebox/GtkEntryPoints.h"

#include <dlfcn.h>

#include <cstddef>
#include <cstdlib>

namespace platform {
namespace gtk {
namespace {

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

template <typename Function>
bool Resolve(void* library, const char* name, Function* function) {
  *function = reinterpret_cast<Function>(dlsym(library, name));
  return *function != nullptr;
}

bool Load(EntryPoints* gtk, void** loaded) {
  // Never closed: GTK cannot be unloaded safely once it has run.
  void* library = dlopen("libgtk-3.so.0", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return false;
  *loaded = library;
  // GLib's symbols are reached through GTK's own dependencies.
  return Resolve(library, "gtk_init_check", &gtk->initCheck) &&
         Resolve(library, "gtk_message_dialog_new", &gtk->messageDialogNew) &&
         Resolve(library, "gtk_image_new_from_icon_name", &gtk->imageNewFromIconName) &&
         Resolve(library, "gtk_message_dialog_set_image", &gtk->messageDialogSetImage) &&
         Resolve(library, "gtk_window_set_title", &gtk->windowSetTitle) &&
         Resolve(library, "gtk_window_set_position", &gtk->windowSetPosition) &&
         Resolve(library, "gtk_window_set_keep_above", &gtk->windowSetKeepAbove) &&
         Resolve(library, "gtk_window_set_deletable", &gtk->windowSetDeletable) &&
         Resolve(library, "gtk_dialog_add_button", &gtk->dialogAddButton) &&
         Resolve(library, "gtk_dialog_set_default_response", &gtk->dialogSetDefaultResponse) &&
         Resolve(library, "gtk_widget_show_all", &gtk->widgetShowAll) &&
         Resolve(library, "gtk_widget_destroy", &gtk->widgetDestroy) &&
         Resolve(library, "g_signal_connect_data", &gtk->signalConnectData) &&
         Resolve(library, "g_main_context_iteration", &gtk->mainContextIteration) &&
         Resolve(library, "g_main_context_pending", &gtk->mainContextPending) &&
         Resolve(library, "g_main_context_get_poll_func", &gtk->mainContextGetPollFunc) &&
         Resolve(library, "g_main_context_set_poll_func", &gtk->mainContextSetPollFunc) &&
         Resolve(library, "g_dgettext", &gtk->dgettext);
}

// GLib's logging types, as GLib 2.50 and later define them.
struct LogField;
constexpr int kLogWriterHandled = 1;
using LogWriter = int (*)(int level, const LogField* fields, std::size_t count, void* data);
using LogHandler = void (*)(const char* domain, int level, const char* message, void* data);

int DiscardLogRecord(int, const LogField*, std::size_t, void*) { return kLogWriterHandled; }
void DiscardLogMessage(const char*, int, const char*, void*) {}

// GTK, GDK and GLib report their own troubles (a compositor without a
// keyboard, a missing theme) on standard error, where the program writes
// only what it means to: a box that could not be shown on the desktop. Their
// messages go nowhere instead, both the structured ones and the classic
// ones. Set once, before GTK starts; GLib allows the writer only once per
// process.
void DiscardToolkitLogs(void* library) {
  void (*setWriter)(LogWriter writer, void* data, void (*destroyData)(void*)) = nullptr;
  LogHandler (*setDefaultHandler)(LogHandler handler, void* data) = nullptr;
  if (Resolve(library, "g_log_set_writer_func", &setWriter))
    setWriter(DiscardLogRecord, nullptr, nullptr);
  if (Resolve(library, "g_log_set_default_handler", &setDefaultHandler)) {
    setDefaultHandler(DiscardLogMessage, nullptr);
  }
}

const EntryPoints* LoadAndInitialise() {
  if (!IsSet("WAYLAND_DISPLAY") && !IsSet("DISPLAY")) return nullptr;
  static EntryPoints gtk{};
  void* library = nullptr;
  if (!Load(&gtk, &library)) return nullptr;
  DiscardToolkitLogs(library);
  if (!gtk.initCheck(nullptr, nullptr)) return nullptr;
  return &gtk;
}

}  // namespace

const EntryPoints* InitialisedGtk() {
  static const EntryPoints* const gtk = LoadAndInitialise();
  return gtk;
}

}  // namespace gtk
}  // namespace platform
