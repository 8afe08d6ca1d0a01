/*
 * Fetches an address over HTTP into a string or a file descriptor, within a time and a size limit.
 * Both public functions go through drain, which gets the final response from open and passes the
 * body on in pieces to a callback. One Deadline covers the whole exchange, redirects and body
 * included, because its cancellable is handed to the send and to each read.
 */
#include "shell/downloader.hpp"

#include <libsoup/soup.h>

#include "os.hpp"
#include "update.hpp"

namespace shell {

namespace {

constexpr int max_redirects = 5;
constexpr gsize chunk = 64 * 1024;

// Cancels the exchange when the time is up; the timer runs on the main loop, cancelling is
// safe from any thread.
struct Deadline {
  GCancellable* cancellable = g_cancellable_new();
  GSource* source = nullptr;

  explicit Deadline(unsigned ms) {
    // With 0 no timer is made, and passed() stays false.
    if (ms == 0) return;
    source = g_timeout_source_new(ms);
    // The source owns a reference of its own, so a callback still running when the destructor
    // drops the other one finds a live object.
    g_source_set_callback(
        source,
        [](gpointer data) -> gboolean {
          g_cancellable_cancel(static_cast<GCancellable*>(data));
          return G_SOURCE_REMOVE;
        },
        g_object_ref(cancellable), g_object_unref);
    g_source_attach(source, nullptr);
  }
  ~Deadline() {
    if (source) {
      g_source_destroy(source);
      g_source_unref(source);
    }
    g_object_unref(cancellable);
  }
  bool passed() const { return g_cancellable_is_cancelled(cancellable); }
};

std::string problem(const std::string& address, GError* error, const Deadline& deadline, unsigned ms) {
  // Asked first, since a cancelled call reports only a generic cancellation error.
  if (deadline.passed()) return "the update service did not answer within " + std::to_string(ms) + " ms";
  return "cannot reach " + address + ": " + (error ? error->message : "unknown error");
}

// Sends a GET and answers the body stream of the final response after checked redirects.
Result<GInputStream*> open(SoupSession* session, std::string address, const Deadline& deadline, unsigned ms,
                           goffset* length) {
  // Hop 0 is the first request, so five redirects are followed and a redirect answered at hop 5
  // fails.
  for (int hop = 0;; ++hop) {
    if (auto allowed = update::allowed_address(address); !allowed) return fail(allowed.error());
    g_autoptr(SoupMessage) message = soup_message_new("GET", address.c_str());
    if (!message) return fail("refused update address: " + address);
    // libsoup would otherwise follow redirects itself, and the new address would skip the check at
    // the top of the loop.
    soup_message_add_flags(message, SOUP_MESSAGE_NO_REDIRECT);
    g_autoptr(GError) error = nullptr;
    GInputStream* body = soup_session_send(session, message, deadline.cancellable, &error);
    if (!body) return fail(problem(address, error, deadline, ms));
    const guint status = soup_message_get_status(message);
    if (SOUP_STATUS_IS_REDIRECTION(status)) {
      g_object_unref(body);
      const char* location = soup_message_headers_get_one(soup_message_get_response_headers(message), "Location");
      if (!location || hop >= max_redirects) return fail("too many or broken redirects from " + address);
      // Location may be relative, so it is resolved against the address that sent it.
      g_autofree char* next = g_uri_resolve_relative(address.c_str(), location, G_URI_FLAGS_NONE, nullptr);
      if (!next) return fail("a broken redirect from " + address);
      address = next;
      continue;
    }
    if (status != SOUP_STATUS_OK) {
      g_object_unref(body);
      return fail(address + " answered " + std::to_string(status) + " " +
                  (soup_message_get_reason_phrase(message) ? soup_message_get_reason_phrase(message) : ""));
    }
    *length = soup_message_headers_get_content_length(soup_message_get_response_headers(message));
    // The caller takes over this reference.
    return body;
  }
}

SoupSession* new_session() {
  // The system's trust store is libsoup's default; the user agent names the program.
  return soup_session_new_with_options("user-agent", "Lumeth Day", "timeout", 60u, nullptr);
}

// Reads the whole body, handing each piece to take.
template <class Take>
Result<void> drain(const std::string& address, const Fetch& options, Take take) {
  g_autoptr(SoupSession) session = new_session();
  Deadline deadline(options.timeout_ms);
  goffset length = 0;
  auto opened = open(session, address, deadline, options.timeout_ms, &length);
  if (!opened) return fail(opened.error());
  g_autoptr(GInputStream) body = *opened;
  // A declared length over the limit fails before the body is read; 0 stands for no declared
  // length.
  if (length > 0 && static_cast<std::uint64_t>(length) > options.limit)
    return fail(address + " is larger than the " + std::to_string(options.limit) + " bytes allowed");
  std::string buffer(chunk, '\0');
  std::uint64_t received = 0;
  for (;;) {
    g_autoptr(GError) error = nullptr;
    const gssize read = g_input_stream_read(body, buffer.data(), chunk, deadline.cancellable, &error);
    if (read < 0) return fail(problem(address, error, deadline, options.timeout_ms));
    if (read == 0) break;
    received += static_cast<std::uint64_t>(read);
    // Checked before the piece is handed on, as the declared length may be missing. With a limit
    // of 100000 and two full reads of 65536, the second makes 131072 and never reaches take.
    if (received > options.limit)
      return fail(address + " is larger than the " + std::to_string(options.limit) + " bytes allowed");
    if (auto taken = take(std::string_view(buffer.data(), static_cast<std::size_t>(read)), received,
                          length > 0 ? static_cast<std::uint64_t>(length) : 0);
        !taken)
      return fail(taken.error());
  }
  // Without a declared length, an early end that raises no read error passes as complete.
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
  if (!done) return fail(done.error());
  return text;
}

// Pieces written before a failure stay in fd, which is neither truncated nor closed here; progress
// runs after each successful write.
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
