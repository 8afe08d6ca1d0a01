// Makes (once) the development signing key in the build folder and prints its public half as the
// update key setting: base64 of a minisign public key file. Tests sign packages with the private
// half; it never leaves the build folder and is never compiled into the program.
import { createPublicKey, generateKeyPairSync, randomBytes } from "node:crypto";
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";

const folder = process.argv[2];
const file = join(folder, "dev-key.json");
if (!existsSync(file)) {
  mkdirSync(folder, { recursive: true, mode: 0o700 });
  const { privateKey } = generateKeyPairSync("ed25519");
  const pem = privateKey.export({ format: "pem", type: "pkcs8" }).toString();
  writeFileSync(file, JSON.stringify({ id: randomBytes(8).toString("hex"), pem }), { mode: 0o600, flag: "wx" });
}
const { id, pem } = JSON.parse(readFileSync(file, "utf8"));
const raw = createPublicKey(pem).export({ format: "der", type: "spki" }).subarray(-32);
const line = Buffer.concat([Buffer.from("Ed"), Buffer.from(id, "hex"), raw]).toString("base64");
const shown = Buffer.from(id, "hex").reverse().toString("hex").toUpperCase();
const keyFile = `untrusted comment: minisign public key ${shown}\n${line}\n`;
process.stdout.write(Buffer.from(keyFile).toString("base64"));
