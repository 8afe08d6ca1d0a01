// Reads the pixels of the PNG files WebDriver's screenshots are: 8 bits a channel, RGB or RGBA,
// not interlaced.
import zlib from "node:zlib";

const paeth = (left, up, corner) => {
  const guess = left + up - corner;
  const [l, u, c] = [Math.abs(guess - left), Math.abs(guess - up), Math.abs(guess - corner)];
  return l <= u && l <= c ? left : u <= c ? up : corner;
};

/** {width, height, pixel(x, y) → [r, g, b]} of a PNG's bytes. */
export function decodePng(bytes) {
  const chunks = [];
  let width = 0;
  let height = 0;
  let channels = 0;
  for (let at = 8; at < bytes.length;) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString("latin1", at + 4, at + 8);
    const data = bytes.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      [width, height] = [data.readUInt32BE(0), data.readUInt32BE(4)];
      const [depth, colour, interlace] = [data[8], data[9], data[12]];
      if (depth !== 8 || ![2, 6].includes(colour) || interlace) throw new Error("an unexpected kind of PNG");
      channels = colour === 6 ? 4 : 3;
    } else if (type === "IDAT") chunks.push(data);
    at += length + 12;
  }
  const packed = zlib.inflateSync(Buffer.concat(chunks));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = packed[y * (stride + 1)];
    const line = packed.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const left = i >= channels ? rows[y * stride + i - channels] : 0;
      const up = y ? rows[(y - 1) * stride + i] : 0;
      const corner = y && i >= channels ? rows[(y - 1) * stride + i - channels] : 0;
      const base = [0, left, up, (left + up) >> 1, paeth(left, up, corner)][filter];
      rows[y * stride + i] = (line[i] + base) & 0xff;
    }
  }
  const pixel = (x, y) => [...rows.subarray(y * stride + x * channels, y * stride + x * channels + 3)];
  return { width, height, pixel };
}
