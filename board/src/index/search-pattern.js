// A position to look for, in the text that the address and `kelvane-export --find` share:
//   SIZE ":" COLUMN "," ROW ":" ROWS [":swap"]
// SIZE "19" or "19x13"; COLUMN,ROW the rectangle's top left point from 0,0 at the board's
// top left; ROWS its rows from the top joined by "/", a character a point: x black,
// o white, . empty, - any; ":swap" the colours either way round.
// e.g. "19:0,0:...../...../..o../...x./.....". Read as export/index/PositionPattern.cpp reads it.

const LARGEST = 52;

// The pattern a text names: { width, height, left, top, columns, rows, cells, swap }, or
// { error } saying what is wrong.
export function parsePattern(text) {
  const m = /^(\d{1,3})(?:x(\d{1,3}))?:(\d{1,3}),(\d{1,3}):(.*?)(:swap)?$/.exec(text);
  if (!m) return { error: 'the form is SIZE:COLUMN,ROW:ROWS, e.g. 19:0,0:..x/.o./...' };
  const width = +m[1];
  const height = m[2] === undefined ? width : +m[2];
  if (width < 1 || height < 1 || width > LARGEST || height > LARGEST) return { error: 'the board is 1 to 52 a side' };
  const rowTexts = m[5].split('/');
  const columns = rowTexts[0].length;
  if (rowTexts.some((r) => r.length === 0 || r.length !== columns)) return { error: 'the rows are of one length' };
  if (!/^[xo.\-/]*$/.test(m[5])) return { error: 'a point is x, o, . or -' };
  const left = +m[3];
  const top = +m[4];
  if (left + columns > width || top + rowTexts.length > height) return { error: 'the rectangle goes off the board' };
  return { width, height, left, top, columns, rows: rowTexts.length, cells: rowTexts.join(''), swap: m[6] !== undefined };
}

export function patternText(p) {
  const rows = [];
  for (let r = 0; r < p.rows; r++) rows.push(p.cells.slice(r * p.columns, (r + 1) * p.columns));
  return `${p.width}${p.height !== p.width ? `x${p.height}` : ''}:${p.left},${p.top}:${rows.join('/')}${p.swap ? ':swap' : ''}`;
}

// The point turning `symmetry` (0-7: 4 swaps columns and rows, then 1 mirrors the columns
// and 2 the rows) puts (x, y) on.
export function turnedPoint(symmetry, x, y, width, height) {
  if (symmetry & 4) [x, y, width, height] = [y, x, height, width];
  if (symmetry & 1) x = width - 1 - x;
  if (symmetry & 2) y = height - 1 - y;
  return [x, y];
}

// The rectangle of a region ('corner', 'side' or 'whole') at the top left of a board of
// width w and height h: a corner of nine points a side on boards of 13 and up.
export function regionRect(region, w, h) {
  const k = Math.min(Math.max(w, h) >= 13 ? 9 : Math.ceil(Math.max(w, h) / 2) + 1, w, h);
  if (region === 'whole') return { left: 0, top: 0, columns: w, rows: h };
  if (region === 'side') return { left: 0, top: 0, columns: w, rows: Math.min(k, h) };
  return { left: 0, top: 0, columns: Math.min(k, w), rows: Math.min(k, h) };
}
