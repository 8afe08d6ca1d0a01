#pragma once
// The page's half of the bridge, run at the start of every document of the app's own origin.

namespace shell {

// Marks the page as inside the desktop host. A large answer's reply is the ipc: address of its
// JSON text (reply.hpp); postMessage fetches it here, so that it resolves with the text either
// way. On the prototype: the handler's own object may be collected and made anew between calls.
inline constexpr const char* page_bridge_script = R"js(window.desktopHost = true;
(() => {
  const handler = Object.getPrototypeOf(window.webkit.messageHandlers.ipc);
  const post = handler.postMessage;
  const get = window.fetch.bind(window);
  // Decoded as it arrives, in WebKit's small chunks: the text is ready soon after the last
  // one, and no copy of the whole body is kept beside it.
  const fetched = async (address) => {
    try {
      const response = await get(address);
      const reader = response.body.pipeThrough(new TextDecoderStream()).getReader();
      let text = "";
      for (let part = await reader.read(); !part.done; part = await reader.read()) text += part.value;
      return text;
    } catch (error) {
      throw new Error("the host's answer did not arrive: " + error.message);
    }
  };
  handler.postMessage = function (message) {
    return post
      .call(this, message)
      .then((reply) => (typeof reply === "string" && reply.startsWith("ipc:") ? fetched(reply) : reply));
  };
})();
)js";

}  // namespace shell
