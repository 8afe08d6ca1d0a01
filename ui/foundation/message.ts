/**
 * A notice or an error as the view keeps it: one of our texts by its Russian source, so it
 * is translated each time it is drawn and follows a change of language, or a text from
 * elsewhere (the host's error strings), which is shown as it came.
 */
export type Message = { source: string; values?: Readonly<Record<string, string>> } | { text: string };

/** The text to draw; nothing while there is no message. Values go into their {name} after translation. */
export function shownIn(translate: (source: string) => string, message: Message | null): string {
  if (!message) return "";
  if (!("source" in message)) return message.text;
  const text = translate(message.source);
  const values = message.values;
  return values ? text.replace(/\{(\w+)\}/g, (whole, name: string) => values[name] ?? whole) : text;
}
