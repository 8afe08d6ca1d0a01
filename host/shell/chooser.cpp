#include "shell/chooser.hpp"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>

#include <gio/gio.h>
#include <gtk/gtk.h>

namespace shell {

namespace {

namespace fs = std::filesystem;

using Choice = Result<std::optional<fs::path>>;

struct Request {
  bool folder;
  bool markdown;  // files only: offer the one "Markdown" filter
};

constexpr const char* portal_name = "org.freedesktop.portal.Desktop";
constexpr const char* portal_object = "/org/freedesktop/portal/desktop";
constexpr const char* request_interface = "org.freedesktop.portal.Request";

std::string message_of(GError* error) {
  g_dbus_error_strip_remote_error(error);
  return error->message;
}

// Errors meaning that nobody is there to show a dialog, as opposed to a portal that
// answered with a refusal.
bool no_portal(const GError* error) {
  for (const int code : {G_DBUS_ERROR_SERVICE_UNKNOWN, G_DBUS_ERROR_NAME_HAS_NO_OWNER, G_DBUS_ERROR_NO_REPLY,
                         G_DBUS_ERROR_UNKNOWN_METHOD, G_DBUS_ERROR_UNKNOWN_INTERFACE, G_DBUS_ERROR_UNKNOWN_OBJECT}) {
    if (g_error_matches(error, G_DBUS_ERROR, code)) return true;
  }
  return g_error_matches(error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT);
}

GVariant* portal_options(const Request& request, const std::string& token) {
  GVariantBuilder options;
  g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
  if (request.folder) {
    g_variant_builder_add(&options, "{sv}", "directory", g_variant_new_boolean(TRUE));
  } else {
    g_variant_builder_add(&options, "{sv}", "multiple", g_variant_new_boolean(FALSE));
    if (request.markdown) {
      g_variant_builder_add(&options, "{sv}", "filters",
                            g_variant_new_parsed("[('Markdown', [(uint32 0, '*.md'), (uint32 0, '*.txt')])]"));
    }
  }
  return g_variant_builder_end(&options);
}

// The object path the portal answers on: derived from our bus name and the token, so that
// we can listen before asking and miss no answer.
std::string request_path(GDBusConnection* bus, const std::string& token) {
  std::string sender = g_dbus_connection_get_unique_name(bus) + 1;  // without the leading ':'
  for (char& c : sender) {
    if (c == '.') c = '_';
  }
  return std::string(portal_object) + "/request/" + sender + "/" + token;
}

Choice read_response(GVariant* parameters) {
  if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ua{sv})"))) return fail("file chooser: unexpected answer");
  guint32 code = 0;
  g_autoptr(GVariant) results = nullptr;
  g_variant_get(parameters, "(u@a{sv})", &code, &results);
  g_autofree const char** uris = nullptr;
  const bool listed = g_variant_lookup(results, "uris", "^a&s", &uris);
  // 1: cancelled by the user; 2: the dialog ended some other way.
  if (code != 0 || !listed || !uris[0]) return std::optional<fs::path>();
  g_autoptr(GError) error = nullptr;
  g_autofree char* name = g_filename_from_uri(uris[0], nullptr, &error);
  if (!name) return fail(message_of(error));
  return fs::path(name);
}

// One portal request, waited for on a private main context of the calling thread.
struct PortalWait {
  GMainContext* context = g_main_context_new();
  GMainLoop* loop = g_main_loop_new(context, FALSE);
  std::optional<Choice> answer;
  int live_callbacks = 0;  // subscriptions whose last callback may still be queued

  PortalWait() { g_main_context_push_thread_default(context); }
  ~PortalWait() {
    // GDBus releases subscriptions through the context; let it finish before it goes.
    while (live_callbacks > 0) g_main_context_iteration(context, TRUE);
    g_main_context_pop_thread_default(context);
    g_main_loop_unref(loop);
    g_main_context_unref(context);
  }
  PortalWait(const PortalWait&) = delete;
  PortalWait& operator=(const PortalWait&) = delete;

  void finish(Choice value) {
    if (answer) return;
    answer = std::move(value);
    g_main_loop_quit(loop);
  }
};

void released(gpointer data) { --static_cast<PortalWait*>(data)->live_callbacks; }

void on_response(GDBusConnection*, const char*, const char*, const char*, const char*, GVariant* parameters,
                 gpointer data) {
  static_cast<PortalWait*>(data)->finish(read_response(parameters));
}

void on_portal_gone(GDBusConnection*, const char*, gpointer data) {
  static_cast<PortalWait*>(data)->finish(fail("file chooser: the desktop portal stopped"));
}

guint listen(GDBusConnection* bus, const std::string& path, PortalWait& wait) {
  ++wait.live_callbacks;
  return g_dbus_connection_signal_subscribe(bus, portal_name, request_interface, "Response", path.c_str(), nullptr,
                                            G_DBUS_SIGNAL_FLAGS_NONE, on_response, &wait, released);
}

// Nothing when no portal answers, so that the caller can show GTK's own dialog instead.
std::optional<Choice> ask_portal(const Request& request) {
  static std::atomic<unsigned> counter = 0;
  g_autoptr(GError) error = nullptr;
  // Taken before the private context is pushed: a connection made here must not be tied to it.
  g_autoptr(GDBusConnection) bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!bus) return std::nullopt;
  const std::string token = "lumeth" + std::to_string(++counter);
  std::optional<Choice> outcome;
  {
    PortalWait wait;
    guint subscription = listen(bus, request_path(bus, token), wait);
    g_autoptr(GVariant) reply =
        g_dbus_connection_call_sync(bus, portal_name, portal_object, "org.freedesktop.portal.FileChooser", "OpenFile",
                                    g_variant_new("(ss@a{sv})", "", "", portal_options(request, token)),
                                    G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
    if (!reply) {
      if (!no_portal(error)) outcome = Choice(fail(message_of(error)));
      g_dbus_connection_signal_unsubscribe(bus, subscription);
    } else {
      const char* handle = nullptr;
      g_variant_get(reply, "(&o)", &handle);
      // Portals older than handle_token answer on a path of their own choosing.
      if (handle != request_path(bus, token)) {
        g_dbus_connection_signal_unsubscribe(bus, subscription);
        subscription = listen(bus, handle, wait);
      }
      ++wait.live_callbacks;
      const guint watch = g_bus_watch_name_on_connection(bus, portal_name, G_BUS_NAME_WATCHER_FLAGS_NONE, nullptr,
                                                         on_portal_gone, &wait, released);
      if (!wait.answer) g_main_loop_run(wait.loop);
      outcome = std::move(wait.answer);
      g_bus_unwatch_name(watch);
      g_dbus_connection_signal_unsubscribe(bus, subscription);
    }
  }
  return outcome;
}

// GTK's dialog, for desktops without a portal. It lives on the main loop; the asking
// worker thread waits for its answer.
struct DialogWait {
  explicit DialogWait(const Request& asked) : request(asked) {}
  const Request request;
  std::mutex mutex;
  std::condition_variable done;
  std::optional<Choice> answer;
};

void on_dialog_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  auto* wait = static_cast<DialogWait*>(data);
  std::optional<fs::path> chosen;
  if (response == GTK_RESPONSE_ACCEPT) {
    g_autofree char* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog));
    if (name) chosen = fs::path(name);
  }
  g_object_unref(dialog);  // the reference show_dialog handed to the open dialog
  // Notified under the lock: the waiting thread may free wait as soon as it sees the answer.
  std::lock_guard lock(wait->mutex);
  wait->answer = chosen;
  wait->done.notify_one();
}

gboolean show_dialog(gpointer data) {
  auto* wait = static_cast<DialogWait*>(data);
  const auto action = wait->request.folder ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN;
  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(nullptr, nullptr, action, nullptr, nullptr);
  if (!wait->request.folder && wait->request.markdown) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, "Markdown");
    gtk_file_filter_add_pattern(filter, "*.md");
    gtk_file_filter_add_pattern(filter, "*.txt");
    gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(dialog), filter);
  }
  g_signal_connect(dialog, "response", G_CALLBACK(on_dialog_response), wait);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
  return G_SOURCE_REMOVE;
}

Choice ask_gtk(const Request& request) {
  DialogWait wait(request);
  g_main_context_invoke(nullptr, show_dialog, &wait);
  std::unique_lock lock(wait.mutex);
  wait.done.wait(lock, [&] { return wait.answer.has_value(); });
  return std::move(*wait.answer);
}

Choice choose(const Request& request) {
  if (auto answer = ask_portal(request)) return std::move(*answer);
  return ask_gtk(request);
}

class DesktopChooser final : public Chooser {
 public:
  Result<std::optional<fs::path>> folder() override { return choose({.folder = true, .markdown = false}); }
  Result<std::optional<fs::path>> file(bool markdown) override {
    return choose({.folder = false, .markdown = markdown});
  }
};

}  // namespace

Chooser& desktop_chooser() {
  static DesktopChooser chooser;
  return chooser;
}

}  // namespace shell
