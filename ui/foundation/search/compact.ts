// Search texts are kept at one byte per letter. JavaScript stores a string of Latin-1
// characters at one byte each and any other at two, so a journal written in Russian would
// otherwise hold its whole text a second time at twice its size.
//
// Each UTF-16 code unit becomes: itself below 0x80; 0xA0 plus its offset for the small
// Cyrillic letters U+0430–U+045F; else 0xD0 and three base-47 digits 0xD1–0xFF. No code starts
// with a byte that continues another, so one compact text holds another exactly where the
// texts themselves do. Bytes 0x80–0x9F are never used: the Latin-1 decoder (windows-1252)
// maps only those to other characters.

const cyrillic = 0x430;
const cyrillicEnd = 0x45f;
const cyrillicBase = 0xa0;
const escape = 0xd0;
const digit = 0xd1;

let buffer = new Uint8Array(1 << 16);
// Made on first use: opening the decoder loads the locale data, which start-up does not need.
let latin1: TextDecoder | undefined;

function decodeLatin1(bytes: Uint8Array): string {
  latin1 ??= new TextDecoder("latin1");
  return latin1.decode(bytes);
}

function room(units: number): Uint8Array {
  if (buffer.length < units * 4) buffer = new Uint8Array(units * 4);
  return buffer;
}

function put(out: Uint8Array, length: number, code: number): number {
  if (code < 0x80) {
    out[length++] = code;
  } else if (code >= cyrillic && code <= cyrillicEnd) {
    out[length++] = cyrillicBase + code - cyrillic;
  } else {
    out[length++] = escape;
    out[length++] = digit + Math.floor(code / 2209);
    out[length++] = digit + (Math.floor(code / 47) % 47);
    out[length++] = digit + (code % 47);
  }
  return length;
}

/** The text in the one-byte form; texts compare by `includes` as their compact forms do. */
export function compact(text: string): string {
  const out = room(text.length);
  let length = 0;
  for (let i = 0; i < text.length; i++) length = put(out, length, text.charCodeAt(i));
  return decodeLatin1(out.subarray(0, length));
}

// The lower case of each code unit that lowers alone to one code unit; 0 while not looked up,
// and `contextual` for the units lowered only with their neighbours: the surrogates, Σ (final
// or not by its place in a word) and the letters that lower to two units, such as İ.
const lowered = new Uint16Array(0x10000);
const contextual = 0xffff;
const sigma = 0x3a3;

function lowerUnit(code: number): number {
  let lower = lowered[code];
  if (lower === 0) {
    const text = String.fromCharCode(code).toLowerCase();
    const alone = text.length === 1 && code !== sigma && (code < 0xd800 || code > 0xdfff);
    lower = lowered[code] = alone ? text.charCodeAt(0) : contextual;
  }
  return lower;
}

/**
 * compact() of the texts joined by single spaces and lower-cased, without making either
 * string on the way: for a whole journal those would be twice its size again in passing.
 */
export function compactLowerJoined(texts: readonly string[]): string {
  let units = texts.length;
  for (const text of texts) units += text.length;
  const out = room(units);
  let length = 0;
  for (let t = 0; t < texts.length; t++) {
    if (t > 0) out[length++] = 32;
    const text = texts[t];
    for (let i = 0; i < text.length; i++) {
      const code = text.charCodeAt(i);
      let lower: number;
      if (code < 0x80) lower = code >= 65 && code <= 90 ? code + 32 : code;
      else if (code >= 0x400 && code <= cyrillicEnd)
        lower = code < 0x410 ? code + 80 : code < cyrillic ? code + 32 : code;
      else lower = lowerUnit(code);
      if (lower === contextual) return compact(texts.join(" ").toLowerCase());
      length = put(out, length, lower);
    }
  }
  return decodeLatin1(out.subarray(0, length));
}
