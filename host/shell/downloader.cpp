/*
 * Downloads a body with GET into a string or a file descriptor, following redirects itself. Both
 * entry points go through drain, which opens the stream and passes it on in pieces under a size
 * limit. A Deadline spans the whole exchange, redirects included: its timer or the caller's stop
 * cancels one cancellable, which ends the blocking call in progress, and problem then words the
 * reason. The timer fires only while the main loop runs, so a download blocking that loop's own
 * thread would hold back its own deadline.
 */
#include "shell/downloader.hpp"

#include <atomic>
#include <memory>

#include <libsoup/soup.h>

#include "os.hpp"
#include "update.hpp"

namespace shell {

namespace {

constexpr int max_redirects = 5;
constexpr gsize chunk = gsize{64} * 1024;

// Cancels the exchange when the time is up or when stop is cancelled. The timer runs on the
// main loop and its data outlives this object; cancelling is safe from any thread.
struct Deadline {
  GCancellable* cancellable = g_cancellable_new();
  std::shared_ptr<std::atomic<bool>> expired = std::make_shared<std::atomic<bool>>(false);
  GCancellable* stop = nullptr;
  gulong stop_handler = 0;
  GSource* source = nullptr;
  const gint64 started = g_get_monotonic_time();

  Deadline(unsigned ms, GCancellable* stopped_by) {
    run_to(ms);
    if (!stopped_by) return;
    stop = G_CANCELLABLE(g_object_ref(stopped_by));
    // If stop is already cancelled, the callback runs at once and the handler id is 0, which the
    // disconnect in the destructor ignores.
    stop_handler = g_cancellable_connect(
        stop, G_CALLBACK(+[](GCancellable*, gpointer own) { g_cancellable_cancel(G_CANCELLABLE(own)); }),
        g_object_ref(cancellable), g_object_unref);
  }
  ~Deadline() {
    if (stop) {
      g_cancellable_disconnect(stop, stop_handler);
      g_object_unref(stop);
    }
    clear();
    g_object_unref(cancellable);
  }
  // Ends the exchange ms after it started; 0 for never.
  void run_to(unsigned ms) {
    clear();
    if (ms == 0) return;
    // Time already spent counts: 2000 ms in, run_to(10000) sets a timer of 8000 ms. Once the limit
    // has passed, the timer gets 1 ms. A cancellation that has already happened is not undone by a
    // longer limit.
    const gint64 spent = (g_get_monotonic_time() - started) / 1000;
    source = g_timeout_source_new(spent < ms ? static_cast<guint>(ms - spent) : 1);
    struct Fire {
      GCancellable* cancellable;
      std::shared_ptr<std::atomic<bool>> expired;
    };
    g_source_set_callback(
        source,
        [](gpointer data) -> gboolean {
          auto* fire = static_cast<Fire*>(data);
          // Set before cancelling, so that the thread woken by the cancellation finds passed()
          // true when it words the error.
          fire->expired->store(true);
          g_cancellable_cancel(fire->cancellable);
          return G_SOURCE_REMOVE;
        },
        new Fire{G_CANCELLABLE(g_object_ref(cancellable)), expired},
        [](gpointer data) {
          auto* fire = static_cast<Fire*>(data);
          g_object_unref(fire->cancellable);
          delete fire;
        });
    g_source_attach(source, nullptr);
  }
  void clear() {
    if (!source) return;
    // Destroying detaches the timer from the main loop; the unref then gives up the reference held
    // here.
    g_source_destroy(source);
    g_source_unref(source);
    source = nullptr;
  }
  bool passed() const { return expired->load(); }
  bool stopped() const { return stop && g_cancellable_is_cancelled(stop); }
};

std::string problem(const std::string& address, GError* error, const Deadline& deadline, const Fetch& options) {
  // The caller's stop is tested first, so it wins when the time ran out as well. Both must come
  // before the last line, which would report a mere cancellation as an unreachable address.
  if (deadline.stopped()) return std::string(cancelled);
  if (deadline.passed() && options.sized) return std::string(too_slow);
  if (deadline.passed())
    return "the update service did not answer within " + std::to_string(options.timeout_ms) + " ms";
  return "cannot reach " + address + ": " + (error ? error->message : "unknown error");
}

// Sends a GET and answers the body stream of the final response after checked redirects.
Result<GInputStream*> open(SoupSession* session, std::string address, const Deadline& deadline, const Fetch& options,
                           goffset* length) {
  for (int hop = 0;; ++hop) {
    // Runs again for every hop, so a redirect's target passes the same check as the first address
    // before anything is sent to it. This depends on SOUP_MESSAGE_NO_REDIRECT below, without which
    // libsoup would follow redirects on its own.
    if (auto allowed = update::allowed_address(address); !allowed) return fail(allowed.error());
    g_autoptr(SoupMessage) message = soup_message_new("GET", address.c_str());
    if (!message) return fail("refused update address: " + address);
    soup_message_add_flags(message, SOUP_MESSAGE_NO_REDIRECT);
    g_autoptr(GError) error = nullptr;
    GInputStream* body = soup_session_send(session, message, deadline.cancellable, &error);
    if (!body) return fail(problem(address, error, deadline, options));
    const guint status = soup_message_get_status(message);
    if (SOUP_STATUS_IS_REDIRECTION(status)) {
      g_object_unref(body);
      const char* location = soup_message_headers_get_one(soup_message_get_response_headers(message), "Location");
      // Hops count from 0, so five redirects are followed and a sixth fails, after six requests at
      // most.
      if (!location || hop >= max_redirects) return fail("too many or broken redirects from " + address);
      g_autofree char* next = g_uri_resolve_relative(address.c_str(), location, G_URI_FLAGS_NONE, nullptr);
      if (!next) return fail("a broken redirect from " + address);
      address = next;
      continue;
    }
    // Only 200 is accepted; another success such as 204 is an error too.
    if (status != SOUP_STATUS_OK) {
      g_object_unref(body);
      return fail(address + " answered " + std::to_string(status) + " " +
                  (soup_message_get_reason_phrase(message) ? soup_message_get_reason_phrase(message) : ""));
    }
    *length = soup_message_headers_get_content_length(soup_message_get_response_headers(message));
    // The caller owns the stream and must unref it; length is 0 when none was announced.
    return body;
  }
}

// The 60 seconds limit a stalled connection, apart from Deadline; when they run out first, problem
// reports the address as unreachable.
SoupSession* new_session() {
  // The system's trust store is libsoup's default; the user agent names the program.
  return soup_session_new_with_options("user-agent", "Lumeth Day", "timeout", 60u, nullptr);
}

// Reads the whole body, handing each piece to take.
template <class Take>
Result<void> drain(const std::string& address, const Fetch& options, Take take) {
  g_autoptr(SoupSession) session = new_session();
  // Until the length is announced, a sized exchange has the least time any package gets.
  Deadline deadline(options.sized ? update::download_deadline_ms(1) : options.timeout_ms, options.stop);
  goffset length = 0;
  auto opened = open(session, address, deadline, options, &length);
  if (!opened) return fail(opened.error());
  g_autoptr(GInputStream) body = *opened;
  if (options.sized) deadline.run_to(update::download_deadline_ms(length > 0 ? static_cast<std::uint64_t>(length) : 0));
  // Refuses an announced excess before reading anything. The count in the loop is still needed,
  // since the length may be absent.
  if (length > 0 && static_cast<std::uint64_t>(length) > options.limit)
    return fail(address + " is larger than the " + std::to_string(options.limit) + " bytes allowed");
  std::string buffer(chunk, '\0');
  std::uint64_t received = 0;
  for (;;) {
    g_autoptr(GError) error = nullptr;
    const gssize read = g_input_stream_read(body, buffer.data(), chunk, deadline.cancellable, &error);
    if (read < 0) return fail(problem(address, error, deadline, options));
    if (read == 0) break;
    received += static_cast<std::uint64_t>(read);
    // Checked before take, so the piece that crosses the limit is not handed over, though earlier
    // ones were: with a limit of 100000, a first piece of 65536 bytes is taken and a second is
    // refused.
    if (received > options.limit)
      return fail(address + " is larger than the " + std::to_string(options.limit) + " bytes allowed");
    if (auto taken = take(std::string_view(buffer.data(), static_cast<std::size_t>(read)), received,
                          length > 0 ? static_cast<std::uint64_t>(length) : 0);
        !taken)
      return fail(taken.error());
  }
  // A stream can end without a read error and still be short: 900 bytes of an announced 1000 fail
  // here. Without an announced length there is nothing to compare.
  if (length > 0 && received != static_cast<std::uint64_t>(length))
    return fail("the download from " + address + " ended early");
  return {};
}

}  // namespace

Result<std::string> fetch_text(const std::string& address, const Fetch& options) {
  std::string text;
  auto done = drain(address, options, [&](std::string_view piece, std::uint64_t, std::uint64_t) -> Result<void> {
    text.append(piece);
    return {};
  });
  // Text gathered before a failure is dropped; the caller gets the whole body or an error.
  if (!done) return fail(done.error());
  return text;
}

// Pieces are written as they arrive, so after a failure fd may hold part of the body. It is left
// open either way. Progress is told after each write, on the calling thread, with a total of 0
// when the length is unknown.
Result<void> fetch_into(const std::string& address, int fd, const Fetch& options,
                        const std::function<void(std::uint64_t, std::uint64_t)>& progress) {
  return drain(address, options, [&](std::string_view piece, std::uint64_t received, std::uint64_t total) {
    if (auto written = os::write_all(fd, piece); !written)
      return Result<void>(fail("cannot save the update: " + written.error()));
    progress(received, total);
    return Result<void>{};
  });
}

}  // namespace shell
