#include "shell/window.hpp"

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include "config.hpp"
#include "shell/held_answers.hpp"
#include "shell/page_bridge.hpp"
#include "shell/reply.hpp"
#include "shell/resources.hpp"
#include "shell/updater.hpp"
#include "uuid.hpp"

namespace shell {

namespace {

constexpr const char* scheme = "lumeth";
// The closing slash matters to own_origin: without it, a host such as "apps" would pass the prefix
// test too.
constexpr const char* origin = "lumeth://app/";
// An origin as CORS compares it has no path, hence no closing slash here.
constexpr const char* page_origin = "lumeth://app";
constexpr const char* answer_scheme = "ipc";
constexpr const char* start_page = "lumeth://app/index.html";
// With no script-src given, default-src applies to scripts, so inline ones are refused while
// inline styles are allowed. The ipc: source is what lets the page fetch held answers.
constexpr const char* security_policy =
    "default-src 'self'; connect-src ipc:; img-src 'self' asset: data:; "
    "style-src 'self' 'unsafe-inline'; object-src 'none'; frame-src 'none'";

struct Shell {
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
  CommandHandler handler;
  std::string bridge_key;  // random per start; only the top frame's page half holds it
};

Shell shell_state;
// Null until open_window has built the view; emit_event's callback tests it before running a
// script.
std::atomic<WebKitWebView*> live_view{nullptr};

// A null address, as a view has before its first load, counts as foreign.
bool own_origin(const char* uri) { return uri && g_str_has_prefix(uri, origin); }

// Answers a request with the bytes and one extra header. The stream holds its own reference to the
// bytes, so the caller may release its own on return.
void finish(WebKitURISchemeRequest* request, GBytes* bytes, const char* mime, const char* header, const char* value) {
  g_autoptr(GInputStream) stream = g_memory_input_stream_new_from_bytes(bytes);
  g_autoptr(WebKitURISchemeResponse) response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
  webkit_uri_scheme_response_set_content_type(response, mime);
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, header, value);
  // Given as a header too, so that the page's fetch can read it.
  soup_message_headers_set_content_type(headers, mime, nullptr);
  // The response takes over the headers, which is why they are not released here.
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
}

void not_found(WebKitURISchemeRequest* request, const char* what) {
  g_autoptr(GError) error = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found: %s", what);
  webkit_uri_scheme_request_finish_error(request, error);
}

void serve_resource(WebKitURISchemeRequest* request, gpointer) {
  const char* path = webkit_uri_scheme_request_get_path(request);
  auto served = serve(path ? path : "");
  if (!served) return not_found(request, path ? path : "");
  // g_bytes_new copies, so the response does not depend on served, which ends with this function.
  g_autoptr(GBytes) bytes = g_bytes_new(served->bytes.data(), served->bytes.size());
  finish(request, bytes, served->mime.c_str(), "Content-Security-Policy", security_policy);
}

// A held answer's part goes only to the app's own page in this view, and only once.
void serve_answer(WebKitURISchemeRequest* request, gpointer) {
  const char* given = webkit_uri_scheme_request_get_uri(request);
  const char* uri = given ? given : "";
  if (webkit_uri_scheme_request_get_web_view(request) != shell_state.view ||
      !own_origin(webkit_web_view_get_uri(shell_state.view)))
    return not_found(request, uri);
  auto part = take_part(uri);
  if (!part) return not_found(request, uri);
  // The bytes stay in the held text, which the part's own reference keeps until WebKit is done.
  auto* kept = new std::shared_ptr<const std::string>(part->text);
  g_autoptr(GBytes) bytes = g_bytes_new_with_free_func(
      part->text->data() + part->offset, part->size,
      [](gpointer data) { delete static_cast<std::shared_ptr<const std::string>*>(data); }, kept);
  finish(request, bytes, part->mime, "Access-Control-Allow-Origin", page_origin);
}

// Answers held for a page that is being replaced will never be fetched.
void on_load(WebKitWebView*, WebKitLoadEvent event, gpointer) {
  if (event == WEBKIT_LOAD_STARTED) drop_answers();
}

// The bridge answers only the main frame of the app's own document. WebKitGTK 4.1 tells the
// handler neither the frame nor the world a message came from, and the message handler is
// reachable from every frame, an about:blank one made by page script too. So the page half of
// the bridge is injected into the top frame alone (WEBKIT_USER_CONTENT_INJECT_TOP_FRAME) and
// puts a random key, made at start, into every message; a message without it is from some
// other frame (or from a page that bypassed the page half) and gets no answer: the reply is
// left alone, and WebKit settles it with undefined, which carries nothing. Other origins never
// get this far because navigation to them is refused, and frames are forbidden by the
// security policy.
gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer) {
  if (!own_origin(webkit_web_view_get_uri(shell_state.view))) return TRUE;
  nlohmann::ordered_json message;
  if (jsc_value_is_object(value)) {
    g_autofree char* text = jsc_value_to_json(value, 0);
    message = nlohmann::ordered_json::parse(text ? text : "null", nullptr, false);
  }
  if (!message.is_object() || !message.contains("key") || message["key"] != shell_state.bridge_key) return TRUE;
  if (!message.contains("cmd") || !message["cmd"].is_string()) {
    webkit_script_message_reply_return_error_message(reply, "invalid message: expected {cmd, args}");
    return TRUE;
  }
  const std::string name = message["cmd"].get<std::string>();
  const nlohmann::ordered_json args = message.value("args", nlohmann::ordered_json::object());
  JSCContext* context = JSC_CONTEXT(g_object_ref(jsc_value_get_context(value)));
  webkit_script_message_reply_ref(reply);
  const bool handled = shell_state.handler(
      name, args, [reply, context](Answer result) { send_answer(reply, context, std::move(result)); });
  if (!handled) send_answer(reply, context, fail("command " + name + " not found"));
  return TRUE;
}

// Keeps the view on the app's own pages: new windows are refused, and so is navigation to an
// address outside the origin, an https one for example. FALSE leaves the remaining decisions to
// WebKit's default.
gboolean on_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
    auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
    WebKitURIRequest* request =
        webkit_navigation_action_get_request(webkit_navigation_policy_decision_get_navigation_action(navigation));
    if (!own_origin(webkit_uri_request_get_uri(request))) {
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
  }
  return FALSE;
}

// Null means that no view is made for a page that asks for another window.
GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

// Automation drives the existing view instead of a new one, which works because open_window
// creates it as controlled by automation.
WebKitWebView* on_automation_view(WebKitAutomationSession*, gpointer) { return shell_state.view; }

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer) {
  g_autoptr(WebKitApplicationInfo) info = webkit_application_info_new();
  webkit_application_info_set_name(info, std::string(config::product).c_str());
  webkit_application_info_set_version(info, config::version_major, config::version_minor, config::version_patch);
  webkit_automation_session_set_application_info(session, info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_view), nullptr);
}

// The page's preferred language follows the system's (LANGUAGE, LC_ALL, LC_MESSAGES, LANG),
// also where that locale is not installed.
void set_languages(WebKitWebContext* context) {
  std::vector<std::string> tags;
  // GLib lists the locale's variants from most to least specific and ends with "C". For
  // de_DE.UTF-8 the forms with an encoding are skipped, de_DE becomes de-DE, de stays, and C is
  // dropped, leaving de-DE, de.
  for (const char* const* name = g_get_language_names(); *name; ++name) {
    std::string tag = *name;
    if (tag == "C" || tag == "POSIX" || tag.find('.') != std::string::npos || tag.find('@') != std::string::npos)
      continue;
    std::replace(tag.begin(), tag.end(), '_', '-');
    if (std::find(tags.begin(), tags.end(), tag) == tags.end()) tags.push_back(tag);
  }
  if (tags.empty()) return;
  // The pointers borrow the strings in tags, so tags must not change from here on. The closing
  // null marks the end of the list for WebKit.
  std::vector<const char*> list;
  for (const auto& tag : tags) list.push_back(tag.c_str());
  list.push_back(nullptr);
  webkit_web_context_set_preferred_languages(context, list.data());
}

// Returns a reference that the caller must release. Both schemes are registered here, before a
// view exists that could ask for them.
WebKitWebContext* make_context(const WindowOptions& options) {
  const std::string data = options.data_dir.string();
  const std::string cache = (options.data_dir / "cache").string();
  g_autoptr(WebKitWebsiteDataManager) manager = webkit_website_data_manager_new(
      "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(manager);
  webkit_web_context_register_uri_scheme(context, scheme, serve_resource, nullptr, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme);
  // The page and the held answers have different schemes, so fetching one is a cross-origin
  // request: it needs this scheme CORS-enabled as well as the allowing header that serve_answer
  // sends.
  webkit_web_context_register_uri_scheme(context, answer_scheme, serve_answer, nullptr, nullptr);
  webkit_security_manager_register_uri_scheme_as_secure(security, answer_scheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, answer_scheme);
  set_languages(context);
  webkit_web_context_set_automation_allowed(context, options.automation);
  if (options.automation) g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started), nullptr);
  return context;
}

WebKitUserContentManager* make_bridge() {
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  const char* const allow[] = {"lumeth://app/*", nullptr};
  // Where updates come from is known before the page's first script runs.
  std::string script =
      "window.desktopUpdates = " + nlohmann::ordered_json(update_source()).dump() + ";\n" + std::string(page_bridge);
  shell_state.bridge_key = uuid_lower(random_uuid());
  script.replace(script.find(bridge_key_slot), bridge_key_slot.size(), shell_state.bridge_key);
  g_autoptr(WebKitUserScript) page_half =
      webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr);
  webkit_user_content_manager_add_script(content, page_half);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, "ipc", nullptr);
  g_signal_connect(content, "script-message-with-reply-received::ipc", G_CALLBACK(on_message), nullptr);
  return content;
}

// The icon compiled into the program, so the window and the taskbar show it wherever the
// program runs from, installed or not.
void set_icon(GtkWindow* window) {
  auto served = serve("icon.png");
  if (!served) return;
  g_autoptr(GdkPixbufLoader) loader = gdk_pixbuf_loader_new();
  const auto* data = reinterpret_cast<const guchar*>(served->bytes.data());
  // Closing the loader completes the image, so it comes before the pixbuf is asked for. Data that
  // does not decode leaves the window without this icon and is not an error.
  if (!gdk_pixbuf_loader_write(loader, data, served->bytes.size(), nullptr) ||
      !gdk_pixbuf_loader_close(loader, nullptr))
    return;
  // The pixbuf belongs to the loader, so it is not released here.
  if (GdkPixbuf* icon = gdk_pixbuf_loader_get_pixbuf(loader)) gtk_window_set_icon(window, icon);
}

// Ctrl+Q and Ctrl+W close the window as its close button does. The window's accelerators come
// before the web view gets the key, so they work in a text field and while the page is busy.
void add_close_keys(GtkApplication* application, GtkWidget* window) {
  static const GActionEntry close_action[] = {
      {"close",
       [](GSimpleAction*, GVariant*, gpointer data) { gtk_window_close(GTK_WINDOW(data)); },
       nullptr,
       nullptr,
       nullptr,
       {}},
  };
  g_action_map_add_action_entries(G_ACTION_MAP(window), close_action, G_N_ELEMENTS(close_action), window);
  const char* const keys[] = {"<Control>q", "<Control>w", nullptr};
  gtk_application_set_accels_for_action(application, "win.close", keys);
}

}  // namespace

void open_window(const WindowOptions& options, CommandHandler handler) {
  shell_state.handler = std::move(handler);
  g_autoptr(WebKitWebContext) context = make_context(options);
  g_autoptr(WebKitUserContentManager) content = make_bridge();
  shell_state.view =
      WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content,
                                   "is-controlled-by-automation", options.automation ? TRUE : FALSE, nullptr));

  WebKitSettings* settings = webkit_web_view_get_settings(shell_state.view);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
#ifndef NDEBUG
  webkit_settings_set_enable_developer_extras(settings, TRUE);
#endif
  g_signal_connect(shell_state.view, "decide-policy", G_CALLBACK(on_policy), nullptr);
  g_signal_connect(shell_state.view, "create", G_CALLBACK(on_create), nullptr);
  g_signal_connect(shell_state.view, "load-changed", G_CALLBACK(on_load), nullptr);

  GtkWidget* window = gtk_application_window_new(options.application);
  shell_state.window = window;
  gtk_widget_set_name(window, "main");
  gtk_window_set_title(GTK_WINDOW(window), std::string(config::product).c_str());
  gtk_window_set_default_size(GTK_WINDOW(window), 1220, 810);
  GdkGeometry hints{};
  hints.min_width = 760;
  hints.min_height = 570;
  gtk_window_set_geometry_hints(GTK_WINDOW(window), nullptr, &hints, GDK_HINT_MIN_SIZE);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(shell_state.view));
  set_icon(GTK_WINDOW(window));
  add_close_keys(options.application, window);

  // Files dropped onto the window are neither opened nor allowed to navigate the view.
  gtk_drag_dest_unset(GTK_WIDGET(shell_state.view));
  live_view.store(shell_state.view);
  webkit_web_view_load_uri(shell_state.view, start_page);
  gtk_widget_show_all(window);
  gtk_widget_grab_focus(GTK_WIDGET(shell_state.view));
}

// Does nothing while no window has been opened.
void present_window() {
  if (shell_state.window) gtk_window_present(GTK_WINDOW(shell_state.window));
}

void set_spelling(bool on, const std::vector<std::string>& languages) {
  if (!shell_state.view) return;
  std::vector<const char*> list;
  for (const auto& language : languages) list.push_back(language.c_str());
  list.push_back(nullptr);
  WebKitWebContext* context = webkit_web_view_get_context(shell_state.view);
  webkit_web_context_set_spell_checking_languages(context, list.data());
  webkit_web_context_set_spell_checking_enabled(context, on);
}

void emit_event(const std::string& name, const nlohmann::ordered_json& payload) {
  // Name and payload are written as JSON, which JavaScript reads as literals, so quotes or line
  // breaks in them cannot break the script. Bytes in the payload that are not UTF-8 become
  // replacement characters instead of making dump throw.
  const std::string script =
      "window.dispatchEvent(new CustomEvent(" + nlohmann::ordered_json("host:" + name).dump() +
      ", {detail: " + payload.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "}));";
  auto* copy = new std::string(script);
  // Runs at once when the caller already owns the main context, otherwise from the main loop. The
  // last function frees the copy whether or not there was a view.
  g_main_context_invoke_full(
      nullptr, G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        auto* text = static_cast<std::string*>(data);
        if (WebKitWebView* view = live_view.load())
          webkit_web_view_evaluate_javascript(view, text->c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
        return G_SOURCE_REMOVE;
      },
      copy, [](gpointer data) { delete static_cast<std::string*>(data); });
}

}  // namespace shell
