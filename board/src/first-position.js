// The first position of a record's first game, read from the bytes of its root node alone:
// what the page draws before the viewer's script has even been compiled. Only a root that
// the viewer's first view shows as its board alone qualifies: a size it can show, stones
// set up (AB, AW, AE) and nothing else that is drawn. Anything else (a move or a mark in
// the root, a size it cannot show, bytes it does not understand) gives null, and the
// viewer draws its first view itself.
import { largestSide } from './board-drawing.js';
import { points, size } from './sgf-values.js';

// Properties of the root that change nothing on the board of the first view.
const drawnOnTheBoard = new Set(['B', 'W', 'CR', 'SQ', 'TR', 'MA', 'SL', 'LB', 'AR', 'LN', 'DD', 'TB', 'TW', 'VW']);

const isSpace = (c) => c === 32 || c === 9 || c === 10 || c === 13;
const isUpper = (c) => c >= 65 && c <= 90;

// The root node's properties as a Map of name -> values (each value's bytes as Latin-1
// text), or null when the bytes do not start a game tree the usual way.
export function rootProperties(bytes, limit = 1 << 16) {
  const end = Math.min(bytes.length, limit);
  let i = bytes.indexOf(40); // "("
  if (i < 0 || i >= end) return null;
  i++;
  while (i < end && isSpace(bytes[i])) i++;
  if (bytes[i] !== 59) return null; // ";"
  i++;
  const properties = new Map();
  for (;;) {
    while (i < end && isSpace(bytes[i])) i++;
    if (i >= end) return null; // the root goes on past what is read: too much to draw at once
    const c = bytes[i];
    if (c === 59 || c === 40 || c === 41) return properties; // the next node, a variation, the end
    if (!isUpper(c)) return null;
    let name = '';
    while (i < end && isUpper(bytes[i])) name += String.fromCharCode(bytes[i++]);
    const values = properties.get(name) ?? [];
    let count = 0;
    for (;;) {
      while (i < end && isSpace(bytes[i])) i++;
      if (bytes[i] !== 91) break; // "["
      let value = '';
      for (i++; i < end && bytes[i] !== 93; i++) {
        if (bytes[i] === 92) i++; // "\": the next byte as it is
        if (i < end) value += String.fromCharCode(bytes[i]);
      }
      if (i >= end) return null;
      i++; // "]"
      values.push(value);
      count++;
    }
    if (count === 0) return null;
    properties.set(name, values);
  }
}

// { width, height, stones: [[x, y, sign], ...] } with sign 1 black, -1 white, or null.
export function firstPosition(bytes) {
  const root = rootProperties(bytes);
  if (!root) return null;
  for (const name of root.keys()) if (drawnOnTheBoard.has(name)) return null;
  const game = root.get('GM');
  if (game && game[0].trim() !== '1') return null;
  let width = 19;
  let height = 19;
  if (root.has('SZ')) {
    const s = size(root.get('SZ')[0]);
    if (!s || s.width < 1 || s.height < 1 || s.width > largestSide || s.height > largestSide) return null;
    ({ width, height } = s);
  }
  // As the game sets them up: cleared points first, then black, then white.
  const signs = new Map();
  for (const [name, sign] of [['AE', 0], ['AB', 1], ['AW', -1]]) {
    for (const [x, y] of points(root.get(name) ?? [], width, height)) signs.set(y * width + x, sign);
  }
  const stones = [];
  for (const [at, sign] of signs) if (sign) stones.push([at % width, Math.floor(at / width), sign]);
  return { width, height, stones };
}
