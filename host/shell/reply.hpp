#pragma once
// Handing a command's answer back to the page that asked.
#include <webkit2/webkit2.h>

#include "answer.hpp"

namespace shell {

// Takes over one reference to reply and to context. The JSON text becomes a JavaScript string
// on the main thread; a large one is made a slice per turn of the main loop, so the window
// keeps drawing while a whole journal is handed over.
void send_answer(WebKitScriptMessageReply* reply, JSCContext* context, Answer answer);

}  // namespace shell
