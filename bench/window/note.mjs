// The note the interactions open, save and edit from outside: the newest generated one, so
// that it heads the Notes page, under a title no other entry has.
import fs from "node:fs";
import path from "node:path";

const titleLine = /^title: .*$/m;

/** Renames the newest note of the journal and returns its file. */
export function chooseNote(root, title) {
  const folder = path.join(root, "Заметки");
  const created = (file) => /^created: "?([0-9-]+)"?$/m.exec(fs.readFileSync(file, "utf8"))?.[1] ?? "";
  const [newest] = fs
    .readdirSync(folder)
    .map((name) => path.join(folder, name))
    .sort((a, b) => created(b).localeCompare(created(a)));
  if (!newest) throw new Error(`the generated journal holds no note in ${folder}`);
  retitle(newest, title);
  return newest;
}

/** Rewrites the note's file with a new title, as another editor would. */
export function retitle(file, title) {
  const text = fs.readFileSync(file, "utf8");
  if (!titleLine.test(text)) throw new Error(`no title line in ${file}`);
  fs.writeFileSync(file, text.replace(titleLine, `title: ${JSON.stringify(title)}`));
}
