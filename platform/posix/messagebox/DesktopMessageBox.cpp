// Message boxes on the desktop: a GTK 3 message dialog with no parent.
#include <poll.h>

#include <optional>

#include "platform/AsciiCase.h"
#include "platform/posix/messagebox/DesktopDialog.h"
#include "platform/posix/messagebox/GtkEntryPoints.h"
#include "platform/posix/messagebox/MessageBoxButtons.h"
#include "platform/posix/messagebox/MessageBoxIcon.h"
#include "platform/posix/messagebox/MessageBoxKinds.h"
#include "platform/posix/process/StopSignals.h"
#include "platform/posix/locale/Utf8Text.h"

namespace platform {
namespace {

static_assert(sizeof(gtk::PollFd) == sizeof(pollfd), "GPollFD is laid out as struct pollfd");

// The message loop waits here, so that a stop signal ends its wait.
int PollForGtk(gtk::PollFd* fds, unsigned count, int timeoutMs) {
  return PollOrStop(reinterpret_cast<pollfd*>(fds), count, timeoutMs);
}

struct Waiting {
  const MessageBoxButtons* buttons;
  std::optional<int> answer;
};

// Each button's response is its answer (all positive, as GTK leaves them to
// the application). GTK answers Escape and the closing of the window with a
// negative response: they give the style's Escape answer, and where it has
// none the dialog stays open, as Windows keeps a Yes/No box.
void OnResponse(void* /*dialog*/, int responseId, void* data) {
  Waiting* waiting = static_cast<Waiting*>(data);
  waiting->answer =
      responseId > 0 ? std::optional<int>(responseId) : waiting->buttons->EscapeAnswer();
}

// Escape and the window's close box ask the window to be deleted; GTK
// answers with the response above and then destroys the window unless a
// handler says otherwise. It stays, so that a box without an Escape answer
// stays open and the window is destroyed once, below.
int KeepWindow(void* /*dialog*/, void* /*event*/, void* /*data*/) { return 1; }

// The label with its mnemonic, and GTK's own translation of it where GTK
// has one (OK, Cancel, Yes, No), as GTK's stock message dialogs show them.
std::string ButtonLabel(const gtk::EntryPoints& gtk, const MessageBoxButton& button) {
  std::string label = button.label;
  for (std::size_t i = 0; i < label.size(); ++i) {
    if (AsciiUpper(label[i]) == button.key) {
      label.insert(i, "_");
      break;
    }
  }
  return gtk.dgettext("gtk30", label.c_str());
}

}  // namespace

void* NewDesktopDialog(const gtk::EntryPoints& gtk, const std::string& text,
                       const std::string& caption, unsigned style,
                       const MessageBoxButtons& buttons) {
  // "%s": the text is shown as it is, never read as a format or as markup.
  // GTK copies it while the dialog is made.
  const MessageBoxIconLook& icon = IconLookOfStyle(style);
  const std::string utf8Text = Utf8FromLocale(text);
  void* dialog = gtk.messageDialogNew(nullptr, gtk::kDialogModal, icon.gtkMessageType,
                                      gtk::kButtonsNone, "%s", utf8Text.c_str());
  if (dialog == nullptr) return nullptr;
  // GTK 3 message dialogs show no icon of their own any more.
  if (icon.gtkIconName != nullptr) {
    gtk.messageDialogSetImage(dialog,
                              gtk.imageNewFromIconName(icon.gtkIconName, gtk::kIconSizeDialog));
  }
  for (std::size_t i = 0; i < buttons.Count(); ++i) {
    gtk.dialogAddButton(dialog, ButtonLabel(gtk, buttons[i]).c_str(), buttons[i].answer);
  }
  gtk.windowSetTitle(dialog, Utf8FromLocale(caption).c_str());
  gtk.windowSetPosition(dialog, gtk::kWindowPositionCenter);
  gtk.windowSetKeepAbove(dialog, 1);
  gtk.dialogSetDefaultResponse(dialog, buttons.Default().answer);
  // Windows disables the close box of a box without an Escape answer.
  if (!buttons.EscapeAnswer()) gtk.windowSetDeletable(dialog, 0);
  return dialog;
}

std::optional<int> ShowDesktopMessageBox(const std::string& text, const std::string& caption,
                                         unsigned style) {
  // Held back from here on, so that every thread the toolkit starts leaves
  // the stop signals to this one, and this one takes them only while it waits.
  StopSignalsHeld held;
  const gtk::EntryPoints* gtk = gtk::InitialisedGtk();
  if (gtk == nullptr) return std::nullopt;

  MessageBoxButtons buttons(style);
  void* dialog = NewDesktopDialog(*gtk, text, caption, style, buttons);
  if (dialog == nullptr) return std::nullopt;
  Waiting waiting{&buttons, std::nullopt};
  gtk->signalConnectData(dialog, "response", reinterpret_cast<gtk::Callback>(&OnResponse), &waiting,
                         nullptr, 0);
  gtk->signalConnectData(dialog, "delete-event", reinterpret_cast<gtk::Callback>(&KeepWindow),
                         nullptr, nullptr, 0);

  gtk::PollFunction previousPoll = gtk->mainContextGetPollFunc(nullptr);
  gtk->mainContextSetPollFunc(nullptr, &PollForGtk);
  gtk->widgetShowAll(dialog);
  while (!waiting.answer && !StopRequested()) gtk->mainContextIteration(nullptr, 1);
  gtk->widgetDestroy(dialog);
  // Let the window leave the screen before the run goes on.
  for (int i = 0; i < 100 && gtk->mainContextPending(nullptr); ++i)
    gtk->mainContextIteration(nullptr, 0);
  gtk->mainContextSetPollFunc(nullptr, previousPoll);
  return waiting.answer.value_or(buttons.DismissedAnswer());
}

}  // namespace platform
