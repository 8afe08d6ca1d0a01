#include "shell/reply.hpp"

#include <glib.h>

#include <string>

#include "shell/held_answers.hpp"
#include "split_listing.hpp"

// WebKitGTK declares no cleanup for this boxed type.
G_DEFINE_AUTOPTR_CLEANUP_FUNC(WebKitScriptMessageReply, webkit_script_message_reply_unref)

namespace shell {

namespace {

// A reply of a megabyte costs the main thread a few milliseconds to make and to send; a larger
// one is fetched by the page instead.
constexpr std::size_t reply_bytes = std::size_t{1} << 20;

}  // namespace

void send_answer(WebKitScriptMessageReply* taken_reply, JSCContext* taken_context, Answer answer) {
  g_autoptr(WebKitScriptMessageReply) reply = taken_reply;
  g_autoptr(JSCContext) context = taken_context;
  if (!answer) {
    webkit_script_message_reply_return_error_message(reply, answer.error().c_str());
    return;
  }
  // No answer's JSON text begins with "ipc:", so the page's bridge tells an address apart.
  // A split listing is read from its bytes, so it is fetched whatever its size.
  const bool inline_text = answer->size() <= reply_bytes && !host::split_json_start(*answer);
  const std::string text = inline_text ? std::move(*answer) : hold_answer(std::move(*answer));
  g_autoptr(JSCValue) value = jsc_value_new_string(context, text.c_str());
  webkit_script_message_reply_return_value(reply, value);
}

}  // namespace shell
