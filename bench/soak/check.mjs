// After a step: what the page holds and shows, against the disk.
import { show } from "./actions.mjs";
import { diskFiles, diskHashes, notesRows } from "./disk.mjs";
import { heldFiles } from "./held.mjs";

const rowsScript = `return [...document.querySelectorAll("main button.wide .taskname, main div.wide .taskname")].map((row) => {
  const preview = row.querySelector("small")?.textContent ?? "";
  return row.textContent.slice(0, row.textContent.length - preview.length) + " | " + preview;
});`;

function differences(label, shown, expected) {
  const missing = expected.filter((row) => !shown.includes(row));
  const extra = shown.filter((row) => !expected.includes(row));
  return [
    ...missing.slice(0, 3).map((row) => `${label}: missing ${JSON.stringify(row)}`),
    ...extra.slice(0, 3).map((row) => `${label}: shows ${JSON.stringify(row)}`),
  ];
}

/** The differences between the page and the disk; none when they agree. */
export async function compare(s, root) {
  const files = diskFiles(root);
  const disk = diskHashes(files);
  const { files: held, error } = await heldFiles(s);
  const found = error ? [`an answer the record did not understand: ${error}`] : [];
  for (const file of new Set([...Object.keys(disk), ...Object.keys(held)])) {
    if (held[file] === disk[file]) continue;
    found.push(
      `${file}: ${!held[file] ? "not held by the page" : !disk[file] ? "held, gone from disk" : "held with another text"}`,
    );
  }
  await show(s, "Заметки");
  found.push(...differences("notes page", (await s.execute(rowsScript)).sort(), notesRows(files)));
  await show(s, "Моя папка");
  const counted = await s.execute("return document.querySelector('main .box small')?.textContent ?? ''");
  const expected = `${Object.keys(files).length} Markdown · Пропущено 0`;
  if (counted !== expected)
    found.push(`folder page: ${JSON.stringify(counted)} instead of ${JSON.stringify(expected)}`);
  return found;
}
