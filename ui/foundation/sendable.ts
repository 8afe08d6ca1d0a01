// The host reads a command's arguments as JSON, and the page's bridge never answers a message
// it cannot carry (a function, a Symbol, a DOM node, nesting tens of thousands of levels
// deep): the caller would wait for ever. So arguments are checked before they go.

/**
 * Containers nested deeper than this are refused. The deepest arguments a command takes are
 * three levels (the arguments, the list of files, a file), and the bridge stops answering
 * somewhere past 20,000; a thousand is far from both.
 */
export const maxDepth = 1000;

interface Frame {
  value: unknown;
  key: string | number;
  /** the container holding the value; null for the arguments themselves */
  parent: Frame | null;
  /** 1 for the arguments, 2 for their values, and so on */
  depth: number;
}

const identifier = /^[A-Za-z_$][\w$]*$/;

function placeOf(frame: Frame): string {
  let place = "";
  for (let at: Frame | null = frame; at?.parent; at = at.parent) {
    const key = at.key;
    const step = typeof key === "number" ? `[${key}]` : identifier.test(key) ? `.${key}` : `[${JSON.stringify(key)}]`;
    place = step + place;
  }
  return place ? `\`${place.replace(/^\./, "")}\`` : "the top level";
}

function isPlainObject(value: object): boolean {
  const prototype = Object.getPrototypeOf(value);
  return prototype === Object.prototype || prototype === null;
}

/**
 * What the value is when JSON cannot carry it as it is, or "". NaN and the infinities would
 * arrive as null and a Date or a Map as something else, so they are refused too. Undefined is
 * allowed as an object's value, which JSON drops and the host reads as a missing key, but not
 * in an array, where it would turn into null.
 */
function refusal(value: unknown, inArray: boolean): string {
  switch (typeof value) {
    case "string":
    case "boolean":
      return "";
    case "number":
      return Number.isFinite(value) ? "" : String(value);
    case "undefined":
      return inArray ? "undefined" : "";
    case "object": {
      if (value === null || Array.isArray(value) || isPlainObject(value)) return "";
      const name: unknown = Object.getPrototypeOf(value)?.constructor?.name;
      return typeof name === "string" && name ? `an instance of ${name}` : "an object that is not plain";
    }
    default:
      return `a ${typeof value}`;
  }
}

/**
 * Why the arguments cannot be sent, naming the first value at fault ("a function at
 * `files[0].text`"), or "" when they can. The walk keeps its own stack, so arguments of any
 * depth are judged without exhausting the page's.
 */
export function unsendable(args: Record<string, unknown>): string {
  const open = new Set<object>();
  const stack: (Frame | { leave: object })[] = [{ value: args, key: "", parent: null, depth: 1 }];
  while (stack.length) {
    const frame = stack.pop()!;
    if ("leave" in frame) {
      open.delete(frame.leave);
      continue;
    }
    const { value, parent, depth } = frame;
    const what = refusal(value, Array.isArray(parent?.value));
    if (what) return `${what} at ${placeOf(frame)}`;
    if (typeof value !== "object" || value === null) continue;
    if (open.has(value)) return `a cycle at ${placeOf(frame)}`;
    if (depth > maxDepth) {
      let outermost = frame;
      while (outermost.parent?.parent) outermost = outermost.parent;
      return `nesting deeper than ${maxDepth} levels in ${placeOf(outermost)}`;
    }
    // A value met again below itself is a cycle; met again elsewhere it is only shared.
    open.add(value);
    stack.push({ leave: value });
    const record = value as Record<string, unknown>;
    const keys: (string | number)[] = Array.isArray(value)
      ? Array.from(value, (_, index) => index)
      : Object.keys(value);
    for (let i = keys.length - 1; i >= 0; i--)
      stack.push({ value: record[keys[i]], key: keys[i], parent: frame, depth: depth + 1 });
  }
  return "";
}
