// Property values: text, points and point lists, board sizes.
import { parseCompressedVertices, unescapeString } from './vendor/sabaki-sgf/helper.js';

// Text (C, GC): escapes resolved, soft line breaks (a backslash before a line break) joined.
export function text(value) {
  return unescapeString(value.replace(/\r\n?/g, '\n'));
}

// Simple text (PB, EV...): as text, with line breaks as spaces.
export function simpleText(value) {
  return text(value).replace(/\s+/g, ' ').trim();
}

// A point "pd" as [x, y] counted from the top left, or null when the value is not one
// (an empty value or "tt" is a pass; both read as null).
export function point(value) {
  const v = value.trim();
  if (v.length !== 2) return null;
  const [x, y] = parseCompressedVertices(v)[0];
  return x < 0 || y < 0 ? null : [x, y];
}

// The points of AB, AW, AE, TR... values, with "aa:cc" rectangles expanded (at most the
// board's area, so a hostile rectangle cannot run away).
export function points(values, width, height) {
  const result = [];
  for (const value of values) {
    const v = value.trim();
    if (v.includes(':')) {
      if (v.length !== 5) continue;
      for (const [x, y] of parseCompressedVertices(v)) if (x >= 0 && y >= 0 && x < width && y < height) result.push([x, y]);
    } else {
      const p = point(v);
      if (p && p[0] < width && p[1] < height) result.push(p);
    }
  }
  return result;
}

// SZ[19] or SZ[7:9]: { width, height } as written, or null when the value is not a size.
export function size(value) {
  const m = /^\s*(\d{1,9})\s*(?::\s*(\d{1,9})\s*)?$/.exec(value);
  if (!m) return null;
  const width = Number(m[1]);
  return { width, height: m[2] === undefined ? width : Number(m[2]) };
}
