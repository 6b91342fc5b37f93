// The position search over the data written with the index (export/index/MoveCode.h
// describes a game's code): a game matches when, after some node of its main line (or at
// its start), the rectangle holds the pattern in one of its turnings, colours swapped
// too when the pattern says so. The same rule as export/index/PositionPattern.cpp, whose
// `--find` the tests hold it to.
import { turnedPoint } from './search-pattern.js';

export const ELSEWHERE = -1;
export const PASS = -2;
export const NONE = -3;

// A letter's value in a point (a-z 0-25, A-Z 26-51), by character code; -1 for others.
const LETTER = new Int8Array(128).fill(-1);
for (let i = 0; i < 26; i++) {
  LETTER[97 + i] = i;
  LETTER[65 + i] = 26 + i;
}

// A matcher for one pattern: find(width, height, code) gives the first hit as
// { move, variant, next, nextSign } (next: the pattern's point of the next move, or
// ELSEWHERE, PASS, NONE; nextSign 1 black, 2 white in the pattern's colours), or null.
export function makeMatcher(p) {
  const w = p.width;
  const h = p.height;
  const points = w * h;
  const symmetries = w === h ? 8 : 4;
  const colourings = p.swap ? 2 : 1;
  const variants = symmetries * colourings;
  const byPoint = Array.from({ length: points }, () => []);
  const initial = new Int32Array(variants);
  const cellAt = [];
  for (let v = 0; v < variants; v++) {
    const symmetry = Math.floor(v / colourings);
    const swapped = v % colourings === 1;
    const cells = new Int32Array(points).fill(-1);
    for (let row = 0; row < p.rows; row++) {
      for (let column = 0; column < p.columns; column++) {
        const cell = row * p.columns + column;
        const [x, y] = turnedPoint(symmetry, p.left + column, p.top + row, w, h);
        const point = y * w + x;
        cells[point] = cell;
        const c = p.cells[cell];
        if (c === '-') continue;
        let value = c === 'x' ? 1 : c === 'o' ? 2 : 0;
        if (swapped && value !== 0) value = 3 - value;
        byPoint[point].push(v, value);
        if (value !== 0) initial[v]++;
      }
    }
    cellAt.push(cells);
  }
  // For each point, its needs (variant, value) in one flat array from first[point].
  const first = new Int32Array(points + 1);
  const needs = [];
  for (let i = 0; i < points; i++) {
    first[i] = needs.length;
    needs.push(...byPoint[i]);
  }
  first[points] = needs.length;
  const need = Int32Array.from(needs);
  const board = new Uint8Array(points);
  const mismatch = new Int32Array(variants);
  const chain = new Int32Array(points);

  let zeros = 0; // how many turnings match: mismatch 0
  const matched = () => {
    if (zeros === 0) return -1;
    for (let v = 0; v < variants; v++) if (mismatch[v] === 0) return v;
    return -1;
  };
  const change = (point, value) => {
    const before = board[point];
    board[point] = value;
    for (let k = first[point]; k < first[point + 1]; k += 2) {
      const want = need[k + 1];
      const v = need[k];
      const was = mismatch[v];
      const now = was + (value !== want) - (before !== want);
      mismatch[v] = now;
      if (was === 0 && now !== 0) zeros--;
      else if (was !== 0 && now === 0) zeros++;
    }
  };

  // Takes off the chain of one colour at `start` (a capture: a few in a game).
  const takeChain = (start) => {
    const colour = board[start];
    if (colour === 0) return;
    let length = 1;
    chain[0] = start;
    change(start, 0);
    for (let k = 0; k < length; k++) {
      const q = chain[k];
      const x = q % w;
      if (x > 0 && board[q - 1] === colour) { change(q - 1, 0); chain[length++] = q - 1; }
      if (x < w - 1 && board[q + 1] === colour) { change(q + 1, 0); chain[length++] = q + 1; }
      if (q >= w && board[q - w] === colour) { change(q - w, 0); chain[length++] = q - w; }
      if (q + w < points && board[q + w] === colour) { change(q + w, 0); chain[length++] = q + w; }
    }
  };

  // The code being read, and where; kept here rather than in closures made for each game.
  let code = '';
  let n = 0;
  let at = 0;
  let last = 2; // the last move's colour: Black comes first
  let movePoint = -1;
  // A repeat, "(NODES)COUNT.", is read node by node where it stands: NODES, then again
  // from their start until COUNT times are read, then on after it.
  let repeatStart = -1;
  let repeatEnd = -1;
  let repeatsLeft = 0;
  let repeatAfter = -1;

  const point = () => {
    if (at + 2 > n) return -1;
    const a = code.charCodeAt(at);
    const b = code.charCodeAt(at + 1);
    const x = a < 128 ? LETTER[a] : -1;
    const y = b < 128 ? LETTER[b] : -1;
    if (x < 0 || y < 0 || x >= w || y >= h) return -1;
    at += 2;
    return y * w + x;
  };
  const enterRepeats = () => {
    for (;;) {
      if (at === repeatEnd) {
        if (--repeatsLeft > 0) at = repeatStart;
        else {
          at = repeatAfter;
          repeatEnd = -1;
        }
      } else if (repeatEnd < 0 && code.charCodeAt(at) === 40) {
        const close = code.indexOf(')', at);
        let end = close + 1;
        let count = 0;
        while (close > at + 1 && end < n && end - close < 10 && code.charCodeAt(end) >= 48 && code.charCodeAt(end) <= 57) count = count * 10 + code.charCodeAt(end++) - 48;
        if (close <= at + 1 || end === close + 1 || code.charCodeAt(end) !== 46) return false;
        if (count === 0) {
          at = end + 1;
          continue;
        }
        repeatStart = at + 1;
        repeatEnd = close;
        repeatsLeft = count;
        repeatAfter = end + 1;
        at = repeatStart;
      } else return true;
    }
  };
  // Reads one node, applying its changes (when `apply`): the colour of its move (its
  // point in movePoint, -1 for a pass), 0 for a node without a move, -1 at the end or
  // at bytes that are no code.
  const node = (apply) => {
    let c = code.charCodeAt(at);
    if ((c === 40 || at === repeatEnd) && !enterRepeats()) return -1;
    if (at >= n) return -1;
    c = code.charCodeAt(at);
    let moveFollows = true;
    if (c === 91 || c === 123) { // [ {
      moveFollows = c === 123;
      at++;
      let value = -1;
      for (;;) {
        if (at >= n) return -1;
        c = code.charCodeAt(at);
        if (c === 93) { // ]
          at++;
          break;
        }
        if (c === 43 || c === 61 || c === 95) { // + = _
          value = c === 43 ? 1 : c === 61 ? 2 : 0;
          at++;
          continue;
        }
        const q = value < 0 ? -1 : point();
        if (q < 0) return -1;
        if (apply) change(q, value);
      }
    }
    if (!moveFollows) return 0;
    if (at >= n) return -1;
    let sign = last === 1 ? 2 : 1;
    if (code.charCodeAt(at) === 33) { // !
      sign = last;
      at++;
    }
    last = sign;
    movePoint = -1;
    if (code.charCodeAt(at) === 45) { // -
      at++;
      return sign;
    }
    const q = point();
    if (q < 0) return -1;
    if (apply) change(q, sign);
    const x = q % w;
    for (let d = code.charCodeAt(at); d >= 48 && d <= 52; d = code.charCodeAt(at)) {
      at++;
      const side = d - 48;
      if ((side === 0 && x === 0) || (side === 1 && x === w - 1)) return -1;
      const r = side === 0 ? q - 1 : side === 1 ? q + 1 : side === 2 ? q - w : side === 3 ? q + w : q;
      if (r < 0 || r >= points) return -1;
      if (apply) takeChain(r);
    }
    movePoint = q;
    return sign;
  };

  function find(width, height, gameCode) {
    if (width !== w || height !== h) return null;
    board.fill(0);
    mismatch.set(initial);
    zeros = 0;
    for (let v = 0; v < variants; v++) if (initial[v] === 0) zeros++;
    code = gameCode;
    n = gameCode.length;
    at = 0;
    last = 2;
    repeatEnd = -1;
    let variant = matched();
    let moves = 0;
    while (variant < 0) {
      const played = node(true);
      if (played < 0) return null;
      if (played > 0) moves++;
      variant = matched();
    }
    const hit = { move: moves, variant, next: NONE, nextSign: 0 };
    // A pattern that is its own turning matches in several at once: the next move is
    // given on the lowest of the points it falls on in them, so that equal moves count
    // as one.
    const next = node(false);
    if (next > 0) {
      hit.next = movePoint < 0 ? PASS : ELSEWHERE;
      let chosen = variant;
      for (let v = variant; v < variants && movePoint >= 0; v++) {
        if (mismatch[v] !== 0) continue;
        const cell = cellAt[v][movePoint];
        if (cell >= 0 && (hit.next < 0 || cell < hit.next)) {
          hit.next = cell;
          chosen = v;
        }
      }
      const swapped = p.swap && chosen % 2 === 1;
      hit.nextSign = swapped ? 3 - next : next;
    }
    return hit;
  }
  return { find };
}
