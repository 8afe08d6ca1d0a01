import { kindFolders, serializeEntry, type EntryRecord, type File, type Kind } from "./entries";
import type { Difference, Host, Listing } from "./host";

let uids = 0;

/** The path and text of an entry file, for filling a fake journal folder. */
export function entryFile(kind: Kind, name: string, fields: Record<string, string> = {}, body = ""): [string, string] {
  const uid = `00000000-0000-4000-8000-${(++uids).toString(16).padStart(12, "0")}`;
  const record = {
    uid,
    title: name,
    ...fields,
    $path: `${kindFolders[kind]}/${name}.md`,
    $kind: kind,
    $body: body,
    $hash: null,
  };
  return [record.$path, serializeEntry(record as EntryRecord).text];
}

interface Call {
  cmd: string;
  args: Record<string, unknown>;
}

/**
 * A journal folder and the host in front of it: answers the journal commands from an
 * in-memory disk, checks write hashes as the real host does, and emits change events on
 * request. Commands named in `holding` wait until `release` is called.
 */
export function fakeHost(files: Iterable<[string, string]> = []) {
  const disk = new Map<string, { text: string; hash: string }>();
  let version = 0;
  const put = (path: string, text: string) => disk.set(path, { text, hash: `hash-${++version}` });
  for (const [path, text] of files) put(path, text);
  const listeners = new Set<(payload: unknown) => void>();
  const calls: Call[] = [];
  const held: (() => void)[] = [];
  const holding = new Set<string>();
  // failWrite: the error every write answers while it is set.
  const state = { desktop: true, path: "/home/u/Дневник", token: "T1", cancel: false, failWrite: "" };
  /** files the host refuses to read, and why */
  const skips = new Map<string, string>();
  /** the texts `keep` and `settle` kept, by the entry path they were kept for */
  const kept = new Map<string, string[]>();

  const file = (path: string): File => ({ path, text: disk.get(path)!.text, hash: disk.get(path)!.hash });

  // What the last listing held, as the real host remembers it: each path's place and hash.
  let listings = 0;
  let last = { id: 0, at: new Map<string, { index: number; hash: string }>() };
  function listing(since: number): Difference {
    const base = since !== 0 && since === last.id ? last.at : new Map();
    const entries: Difference["entries"] = [];
    const at = new Map<string, { index: number; hash: string }>();
    for (const [path, { hash }] of disk) {
      at.set(path, { index: at.size, hash });
      const was = base.get(path);
      const run = entries.at(-1);
      if (!was || was.hash !== hash) entries.push(file(path));
      else if (Array.isArray(run) && run[0] + run[1] === was.index) run[1]++;
      else entries.push([was.index, 1]);
    }
    for (const [path, skip] of skips) entries.push({ path, skip });
    last = { id: ++listings, at };
    return { listing: last.id, entries };
  }

  function answer(cmd: string, args: Record<string, unknown>): unknown {
    switch (cmd) {
      case "choose":
        if (args.mode === "close" || state.cancel) return null;
        return {
          files: listing(0).entries,
          listing: last.id,
          path: state.path,
          token: state.token,
        };
      case "load":
        return listing(args.since as number);
      case "changed":
        return (args.paths as string[]).flatMap((path): Listing[] =>
          skips.has(path) ? [{ path, skip: skips.get(path)! }] : disk.has(path) ? [file(path)] : [],
        );
      case "capture":
        return null;
      case "keep": {
        const path = args.path as string;
        if (!disk.has(path)) throw "No such file or directory (os error 2)";
        kept.set(path, [...(kept.get(path) ?? []), args.text as string]);
        return null;
      }
      case "settle": {
        const [path, copy] = [args.path as string, args.copy as string];
        if (!disk.has(path) || !disk.has(copy)) throw "path";
        kept.set(path, [...(kept.get(path) ?? []), disk.get(copy)!.text]);
        if (args.remove) disk.delete(copy);
        return null;
      }
      case "write": {
        const batch = args.files as File[];
        if (state.failWrite) throw state.failWrite;
        for (const item of batch) {
          if ((disk.get(item.path)?.hash ?? null) !== (item.hash ?? null)) throw `conflict ${item.path}`;
        }
        for (const item of batch) if (disk.get(item.path)?.text !== item.text) put(item.path, item.text);
        return batch.map((item) => file(item.path));
      }
      default:
        throw "unknown command";
    }
  }

  const host: Host = {
    invoke(cmd, args) {
      calls.push({ cmd, args });
      let outcome: () => unknown;
      try {
        const result = answer(cmd, args);
        outcome = () => result;
      } catch (error) {
        outcome = () => {
          throw error;
        };
      }
      return new Promise((resolve, reject) => {
        const settle = () => {
          try {
            resolve(outcome());
          } catch (error) {
            reject(error);
          }
        };
        if (holding.has(cmd)) held.push(settle);
        else settle();
      });
    },
    listen(name, handler) {
      if (name === "journal-change") listeners.add(handler);
      return () => listeners.delete(handler);
    },
    inDesktopHost: () => state.desktop,
  };

  return {
    host,
    state,
    calls,
    holding,
    disk,
    skips,
    kept,
    /** Another program edits the folder. */
    edit(path: string, text: string) {
      put(path, text);
    },
    remove(path: string) {
      disk.delete(path);
    },
    /** The host lost track of the folder, as when the watcher overflows: the next listing is read afresh. */
    forget() {
      last = { id: 0, at: new Map() };
    },
    emit(token: string, paths: string[]) {
      for (const listener of listeners) listener([token, paths]);
    },
    /** Answers the oldest held command. */
    release() {
      held.shift()?.();
    },
    commands: () => calls.map((call) => call.cmd),
  };
}
