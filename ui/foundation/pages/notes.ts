import type { App } from "../app.svelte";
import { newEntry, type EntryRecord } from "../entries";
import { pick } from "../host";
import { reportError } from "../report";
import { openEditor } from "../editor/open";

/** The note a picked Markdown file becomes; it is written only when saved in the editor. */
export function importedNote(fileName: string, text: string): EntryRecord {
  return { ...newEntry("note", fileName.replace(/\.md$/i, "")), $body: text };
}

export async function importNote(app: App): Promise<void> {
  const { session } = app;
  try {
    const picked = await pick(session.token, true);
    if (picked) openEditor(app, importedNote(picked[0], picked[1]));
  } catch (error) {
    reportError(app, error);
  }
}
