// The picture of a desktop message box for the translators' checker: the
// dialog the program shows (DesktopDialog.h), shown on the display there is
// without waiting for an answer, drawn by GTK onto an image and written as
// PNG, and the characters of its texts that no font of the box draws.
#include <dlfcn.h>
#include <locale.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/CheckerSystem.h"
#include "platform/posix/messagebox/DesktopDialog.h"
#include "platform/posix/messagebox/GtkEntryPoints.h"
#include "platform/posix/messagebox/MessageBoxButtons.h"
#include "platform/posix/locale/LcidTable.h"
#include "platform/posix/process/StopSignals.h"
#include "platform/posix/locale/Utf8Text.h"

namespace platform {
namespace checker {
namespace {

struct List {  // GList
  void* data;
  List* next;
  List* prev;
};

// What the picture needs of GTK, GLib, Pango and cairo beyond the box's own
// entry points, all reached through GTK's library and its dependencies.
struct PictureEntryPoints {
  void* (*messageDialogGetMessageArea)(void* dialog);
  List* (*containerGetChildren)(void* container);
  void (*listFree)(List* list);
  std::size_t (*labelGetType)();
  int (*typeCheckInstanceIsA)(void* instance, std::size_t type);
  void* (*labelGetLayout)(void* label);
  void* (*widgetCreatePangoLayout)(void* widget, const char* text);
  int (*layoutGetUnknownGlyphsCount)(void* layout);
  void (*objectUnref)(void* object);
  void (*signalHandlerDisconnect)(void* instance, unsigned long handler);
  int (*widgetGetAllocatedWidth)(void* widget);
  int (*widgetGetAllocatedHeight)(void* widget);
  void (*widgetDraw)(void* widget, void* cairo);
  void* (*imageSurfaceCreate)(int format, int width, int height);
  void* (*cairoCreate)(void* surface);
  void (*cairoDestroy)(void* cairo);
  int (*surfaceWriteToPng)(void* surface, const char* path);
  void (*surfaceDestroy)(void* surface);
};
constexpr int kCairoFormatArgb32 = 0;
constexpr int kCairoStatusSuccess = 0;

template <typename Function>
bool Resolve(void* library, const char* name, Function* function) {
  *function = reinterpret_cast<Function>(dlsym(library, name));
  return *function != nullptr;
}

const PictureEntryPoints* LoadPictureEntryPoints() {
  static PictureEntryPoints p{};
  // GTK is loaded already (InitialisedGtk): this only finds it again.
  void* library = dlopen("libgtk-3.so.0", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
  if (library == nullptr) return nullptr;
  const bool all =
      Resolve(library, "gtk_message_dialog_get_message_area", &p.messageDialogGetMessageArea) &&
      Resolve(library, "gtk_container_get_children", &p.containerGetChildren) &&
      Resolve(library, "g_list_free", &p.listFree) &&
      Resolve(library, "gtk_label_get_type", &p.labelGetType) &&
      Resolve(library, "g_type_check_instance_is_a", &p.typeCheckInstanceIsA) &&
      Resolve(library, "gtk_label_get_layout", &p.labelGetLayout) &&
      Resolve(library, "gtk_widget_create_pango_layout", &p.widgetCreatePangoLayout) &&
      Resolve(library, "pango_layout_get_unknown_glyphs_count", &p.layoutGetUnknownGlyphsCount) &&
      Resolve(library, "g_object_unref", &p.objectUnref) &&
      Resolve(library, "g_signal_handler_disconnect", &p.signalHandlerDisconnect) &&
      Resolve(library, "gtk_widget_get_allocated_width", &p.widgetGetAllocatedWidth) &&
      Resolve(library, "gtk_widget_get_allocated_height", &p.widgetGetAllocatedHeight) &&
      Resolve(library, "gtk_widget_draw", &p.widgetDraw) &&
      Resolve(library, "cairo_image_surface_create", &p.imageSurfaceCreate) &&
      Resolve(library, "cairo_create", &p.cairoCreate) &&
      Resolve(library, "cairo_destroy", &p.cairoDestroy) &&
      Resolve(library, "cairo_surface_write_to_png", &p.surfaceWriteToPng) &&
      Resolve(library, "cairo_surface_destroy", &p.surfaceDestroy);
  // The handle only counts a reference to a library that stays loaded.
  (void)dlclose(library);
  return all ? &p : nullptr;
}

// The characters of a UTF-8 text, each once, without the controls.
std::vector<std::string> DistinctCharacters(const std::string& text) {
  std::vector<std::string> characters;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    std::string character = text.substr(i, length);
    i += length;
    if (lead < 0x20 || lead == 0x7F) continue;
    bool seen = false;
    for (const std::string& known : characters) seen = seen || known == character;
    if (!seen) characters.push_back(character);
  }
  return characters;
}

unsigned UnknownIn(const PictureEntryPoints& p, void* layout) {
  const int count = p.layoutGetUnknownGlyphsCount(layout);
  return count > 0 ? static_cast<unsigned>(count) : 0;
}

// Which characters of text the fonts of widget lack, each laid out alone
// with the widget's own font, once its own layout of the text lacks any.
std::string UnknownCharacters(const PictureEntryPoints& p, void* widget, const std::string& text) {
  std::string unknown;
  for (const std::string& character : DistinctCharacters(text)) {
    void* layout = p.widgetCreatePangoLayout(widget, character.c_str());
    if (layout == nullptr) continue;
    if (UnknownIn(p, layout) > 0) unknown += character;
    p.objectUnref(layout);
  }
  return unknown;
}

// The label of the box's text: the first label of the message area.
void* TextLabel(const PictureEntryPoints& p, void* dialog) {
  void* area = p.messageDialogGetMessageArea(dialog);
  if (area == nullptr) return nullptr;
  List* children = p.containerGetChildren(area);
  void* label = nullptr;
  for (List* child = children; child != nullptr && label == nullptr; child = child->next) {
    if (p.typeCheckInstanceIsA(child->data, p.labelGetType())) label = child->data;
  }
  p.listFree(children);
  return label;
}

void CheckGlyphs(const PictureEntryPoints& p, void* dialog, const std::string& utf8Text,
                 const std::string& utf8Caption, BoxPicture* picture) {
  if (void* label = TextLabel(p, dialog)) {
    picture->textUnknownCount = UnknownIn(p, p.labelGetLayout(label));
    if (picture->textUnknownCount > 0) picture->textUnknown = UnknownCharacters(p, label, utf8Text);
  }
  // The title, in the font of the box itself: the window manager's own
  // font may differ, and a display without one shows no title at all.
  if (void* layout = p.widgetCreatePangoLayout(dialog, utf8Caption.c_str())) {
    picture->captionUnknownCount = UnknownIn(p, layout);
    p.objectUnref(layout);
    if (picture->captionUnknownCount > 0)
      picture->captionUnknown = UnknownCharacters(p, dialog, utf8Caption);
  }
}

bool WritePng(const PictureEntryPoints& p, void* dialog, const std::string& path) {
  const int width = p.widgetGetAllocatedWidth(dialog);
  const int height = p.widgetGetAllocatedHeight(dialog);
  if (width <= 0 || height <= 0) return false;
  void* surface = p.imageSurfaceCreate(kCairoFormatArgb32, width, height);
  void* cairo = p.cairoCreate(surface);
  p.widgetDraw(dialog, cairo);
  p.cairoDestroy(cairo);
  const bool written = p.surfaceWriteToPng(surface, path.c_str()) == kCairoStatusSuccess;
  p.surfaceDestroy(surface);
  return written;
}

// Set once the window has been painted on the screen: by then GTK has laid
// out every part of it, which mapping alone does not promise.
int NotePainted(void* /*widget*/, void* /*cairo*/, void* data) {
  *static_cast<bool*>(data) = true;
  return 0;  // the window's own drawing goes on
}

// Until the window has been painted; at most about five seconds.
void SettleOnScreen(const gtk::EntryPoints& gtk, const PictureEntryPoints& p, void* dialog) {
  bool painted = false;
  constexpr int kConnectAfter = 1;
  const unsigned long handler =
      gtk.signalConnectData(dialog, "draw", reinterpret_cast<gtk::Callback>(&NotePainted), &painted,
                            nullptr, kConnectAfter);
  gtk.widgetShowAll(dialog);
  for (int i = 0; i < 500 && !painted; ++i) {
    if (!gtk.mainContextIteration(nullptr, 0)) (void)usleep(10000);
  }
  for (int i = 0; i < 100 && gtk.mainContextPending(nullptr); ++i)
    gtk.mainContextIteration(nullptr, 0);
  p.signalHandlerDisconnect(dialog, handler);
}

// The toolkit's own words (the buttons' labels) in the language of a user of
// lcid, for as long as it lives: the first locale named for lcid, as
// "ja_JP.UTF-8", when this machine has it; else they stay as they are.
class ToolkitLanguage {
 public:
  explicit ToolkitLanguage(std::uint32_t lcid) {
    struct Wanted {
      std::uint32_t lcid;
      std::string name;
    } wanted{lcid, std::string()};
    ForEachNamedLcid(
        [](const char* name, std::uint32_t named, void* context) {
          auto* w = static_cast<Wanted*>(context);
          const std::string windows(name);
          // Language and region alone: a POSIX name has no script there.
          if (named != w->lcid || !w->name.empty() || windows.size() != 5 || windows[2] != '-')
            return;
          w->name = windows.substr(0, 2) + "_" + windows.substr(3) + ".UTF-8";
          for (std::size_t i = 3; i < 5; ++i)
            w->name[i] = static_cast<char>(
                w->name[i] >= 'a' && w->name[i] <= 'z' ? w->name[i] - 'a' + 'A' : w->name[i]);
        },
        &wanted);
    const char* current = setlocale(LC_MESSAGES, nullptr);
    m_previous = current != nullptr ? current : "C";
    if (wanted.name.empty() || setlocale(LC_MESSAGES, wanted.name.c_str()) == nullptr) {
      m_previous.clear();
    }
  }
  ~ToolkitLanguage() {
    if (!m_previous.empty()) (void)setlocale(LC_MESSAGES, m_previous.c_str());
  }
  ToolkitLanguage(const ToolkitLanguage&) = delete;
  ToolkitLanguage& operator=(const ToolkitLanguage&) = delete;

 private:
  std::string m_previous;
};

}  // namespace

BoxPicture PictureOfBox(const std::string& text, const std::string& caption, unsigned style,
                        std::uint32_t lcid, const std::string& pngPath) {
  StopSignalsHeld held;
  BoxPicture picture;
  picture.outcome = BoxPicture::Outcome::kNoDisplay;
  const gtk::EntryPoints* gtk = gtk::InitialisedGtk();
  if (gtk == nullptr) return picture;
  static const PictureEntryPoints* const p = LoadPictureEntryPoints();
  if (p == nullptr) return picture;

  const ToolkitLanguage language(lcid);
  const MessageBoxButtons buttons(style);
  void* dialog = NewDesktopDialog(*gtk, text, caption, style, buttons);
  if (dialog == nullptr) return picture;
  SettleOnScreen(*gtk, *p, dialog);
  CheckGlyphs(*p, dialog, Utf8FromLocale(text), Utf8FromLocale(caption), &picture);
  picture.outcome = WritePng(*p, dialog, pngPath) ? BoxPicture::Outcome::kWritten
                                                  : BoxPicture::Outcome::kNotWritten;
  gtk->widgetDestroy(dialog);
  for (int i = 0; i < 100 && gtk->mainContextPending(nullptr); ++i)
    gtk->mainContextIteration(nullptr, 0);
  return picture;
}

}  // namespace checker
}  // namespace platform
