import type { App } from "../app.svelte";
import { pick, show } from "../host";
import { reportError } from "../report";

/** How an entry's body points into the attachments folder. */
const attachmentsLink = "../Вложения/";

const unreserved = /^[A-Za-z0-9\-_.!~*'()]$/;
const utf8 = new TextEncoder();

/** A stored file name as a URI component: bytes of every other character as %XX. */
export function encodeStoredName(name: string): string {
  let encoded = "";
  for (const char of name) {
    if (unreserved.test(char)) encoded += char;
    else for (const byte of utf8.encode(char)) encoded += "%" + byte.toString(16).toUpperCase().padStart(2, "0");
  }
  return encoded;
}

/** The Markdown link to an attachment, on a line of its own. */
export function attachmentLine(displayName: string, storedName: string): string {
  return `\n[${displayName}](${attachmentsLink}${encodeStoredName(storedName)})\n`;
}

export function hasAttachmentLinks(body: string | null | undefined): boolean {
  return (body ?? "").includes(attachmentsLink);
}

/**
 * Copies a chosen file into the journal and links it from the body in the sheet only; the
 * link reaches the disk when the entry is saved, the copy stays either way.
 */
export async function attachFile(app: App): Promise<void> {
  const { session, view } = app;
  const record = view.record;
  if (!record || session.sample) return;
  try {
    const picked = await pick(session.token, false);
    if (picked) record.$body = (record.$body ?? "") + attachmentLine(picked[0], picked[1]);
  } catch (error) {
    reportError(app, error);
  }
}

export async function showAttachments(app: App): Promise<void> {
  const { session } = app;
  try {
    await show(session.token, true);
  } catch (error) {
    reportError(app, error);
  }
}
