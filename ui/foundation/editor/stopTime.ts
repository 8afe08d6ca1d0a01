// A day's `stop` is minutes after local midnight; the editor shows it as a time of day.

const pad = (value: number) => String(value).padStart(2, "0");

/** "1080" gives "18:00"; a missing or hand-mangled value gives an empty field. */
export function stopText(stop: string | null | undefined): string {
  const text = stop?.trim() ?? "";
  if (!/^\d+$/.test(text)) return "";
  const minutes = Number(text);
  return `${pad(Math.floor(minutes / 60))}:${pad(minutes % 60)}`;
}

/** "18:30" gives "1110"; an empty field gives "", which removes `stop` from the file. */
export function stopMinutes(text: string): string {
  const match = /^(\d{1,2}):(\d{2})/.exec(text.trim());
  return match ? String(Number(match[1]) * 60 + Number(match[2])) : "";
}
