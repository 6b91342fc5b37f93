// One game tree as the reader walks it: the line of nodes from the root along the chosen
// variations, the board after each node, and the marks to draw on it.
import GoBoard from '@sabaki/go-board';
import { largestSide } from './board-drawing.js';
import { point, points, simpleText, size } from './sgf-values.js';

const checkpointEvery = 128;
const numbersLookBack = 20000;

// { width, height, bad }: bad is the SZ value when it cannot be shown (19 by 19 instead).
export function boardSize(root) {
  const value = root.get('SZ')?.[0];
  if (value === undefined) return { width: 19, height: 19, bad: null };
  const s = size(value);
  if (s && s.width >= 1 && s.height >= 1 && s.width <= largestSide && s.height <= largestSide) {
    return { width: s.width, height: s.height, bad: null };
  }
  return { width: 19, height: 19, bad: value.length > 40 ? value.slice(0, 40) + '…' : value };
}

// The move a node plays: { sign, vertex } (vertex null for a pass: an empty value, or "tt"
// on boards up to 19), { sign, vertex: null, off } for a point off the board or a value
// that is no point at all (as some programs write, "dundefined"), or null when the node
// plays none.
export function moveOf(node, width, height) {
  const sign = node.has('B') ? 1 : node.has('W') ? -1 : 0;
  if (sign === 0) return null;
  const value = node.get(sign > 0 ? 'B' : 'W')[0];
  if (value.trim() === '') return { sign, vertex: null };
  const v = point(value);
  if (v !== null && v[0] === 19 && v[1] === 19 && width <= 19 && height <= 19) return { sign, vertex: null };
  if (v === null || v[0] >= width || v[1] >= height) {
    const shown = simpleText(value.slice(0, 40));
    return { sign, vertex: null, off: value.length > 40 ? shown + '…' : shown };
  }
  return { sign, vertex: v };
}

function play(board, node, width, height) {
  const AB = node.get('AB');
  const AW = node.get('AW');
  const AE = node.get('AE');
  if (AB || AW || AE) {
    board = board.clone();
    for (const v of points(AE ?? [], width, height)) board.set(v, 0);
    for (const v of points(AB ?? [], width, height)) board.set(v, 1);
    for (const v of points(AW ?? [], width, height)) board.set(v, -1);
  }
  const move = moveOf(node, width, height);
  if (move?.vertex) board = board.makeMove(move.sign, move.vertex);
  return board;
}

export class Game {
  // `names` (when known) holds every property name of the record.
  constructor(root, names = null) {
    this.root = root;
    this.maybeDimmed = !names || names.has('DD');
    const { width, height, bad } = boardSize(root);
    Object.assign(this, { width, height, badSize: bad });
    this.choices = new Map(); // node -> index of the child the line follows
    this.line = [];
    this.moveNumbers = []; // moves played up to and including each node of the line
    this.boards = new Map(); // index in the line -> board after that node
    this.extendLine(0, root);
  }

  // The line is kept up to `index` and continues from `node` along the chosen children.
  extendLine(index, node) {
    this.line.length = index;
    this.moveNumbers.length = index;
    for (const k of this.boards.keys()) if (k >= index) this.boards.delete(k);
    let moves = index > 0 ? this.moveNumbers[index - 1] : 0;
    while (node) {
      if (node.has('B') || node.has('W')) moves++;
      this.line.push(node);
      this.moveNumbers.push(moves);
      // Only a node with variations can have a choice (asking the map about every node
      // of a line of a million would cost a hash for each).
      node = node.more === null ? node.first : node.child(this.choices.get(node) ?? 0);
    }
  }

  // Makes the line follow child `child` of the node at `index`.
  choose(index, child) {
    const node = this.line[index];
    if (!node || child < 0 || child >= node.childCount) return;
    this.choices.set(node, child);
    this.extendLine(index + 1, node.child(child));
  }

  chosen(index) {
    const node = this.line[index];
    return node.more === null ? 0 : this.choices.get(node) ?? 0;
  }

  // The nearest index at or before `index` whose board is known (-1: the empty board).
  // Boards are kept at every checkpoint (0 among them, so that a slice cut short there
  // is not played again) and wherever the reader has been.
  known(index) {
    if (this.boards.has(index)) return index;
    for (let k = index - (index % checkpointEvery); k >= 0; k -= checkpointEvery) if (this.boards.has(k)) return k;
    return -1;
  }

  // How many nodes must be played to know the board at `index`.
  distance(index) {
    return index - this.known(index);
  }

  // Plays toward `index` until it is reached or the clock passes `deadline` (in
  // performance.now() time); true when the board at `index` is known.
  advance(index, deadline) {
    let start = this.known(index);
    let board = start >= 0 ? this.boards.get(start) : GoBoard.fromDimensions(this.width, this.height);
    for (let i = start + 1; i <= index; i++) {
      board = play(board, this.line[i], this.width, this.height);
      if (i % checkpointEvery === 0) this.boards.set(i, board);
      if (i % 256 === 0 && performance.now() > deadline && i < index) return false;
    }
    this.boards.set(index, board);
    return true;
  }

  boardAt(index) {
    this.advance(index, Infinity);
    return this.boards.get(index);
  }

  // Which move number put each stone of the board at `index` there (0 where none did),
  // looking back from `index` until every stone is accounted for. Setup stones have no
  // number; the look back stops after `numbersLookBack` nodes, so that a record of a
  // million moves still answers at once.
  stoneNumbers(index, board) {
    const numbers = board.signMap.map((row) => row.map(() => 0));
    let left = 0;
    for (const row of board.signMap) for (const sign of row) if (sign) left++;
    for (let i = index; i >= 0 && left > 0 && i > index - numbersLookBack; i--) {
      const move = moveOf(this.line[i], this.width, this.height);
      if (!move?.vertex) continue;
      const [x, y] = move.vertex;
      if (numbers[y][x] !== 0 || board.signMap[y][x] === 0) continue;
      // The last move on a point put its stone there, unless setup changed its colour since.
      numbers[y][x] = board.signMap[y][x] === move.sign ? this.moveNumbers[i] : -1;
      left--;
    }
    for (const row of numbers) for (let x = 0; x < row.length; x++) if (row[x] < 0) row[x] = 0;
    return numbers;
  }

  // The marks for the position at `index`: the last move, the numbers of the last
  // `numbers` moves' stones (0: none, Infinity: every move's), letters on the next moves of
  // the variations, and the node's own markup.
  markers(index, board, numbers = 0) {
    const { width, height } = this;
    const map = board.signMap.map((row) => row.map(() => null));
    const node = this.line[index];
    const move = moveOf(node, width, height);
    if (move?.vertex) map[move.vertex[1]][move.vertex[0]] = { type: 'point' };
    if (numbers > 0) {
      const from = this.moveNumbers[index] - numbers;
      const stones = this.stoneNumbers(index, board);
      for (let y = 0; y < height; y++) {
        for (let x = 0; x < width; x++) {
          if (stones[y][x] > 0 && stones[y][x] > from) map[y][x] = { type: 'label', label: String(stones[y][x]) };
        }
      }
    }
    if (node.childCount > 1) {
      node.children.forEach((child, i) => {
        const next = moveOf(child, width, height);
        if (next?.vertex) map[next.vertex[1]][next.vertex[0]] = { type: 'label', label: variationLetter(i) };
      });
    }
    // Territory (TB, TW), as the scoring at the end of a game has it.
    for (const [name, sign] of [['TB', 1], ['TW', -1]]) {
      for (const [x, y] of points(node.get(name) ?? [], width, height)) map[y][x] = { type: 'territory', sign };
    }
    const shapes = { CR: 'circle', SQ: 'square', TR: 'triangle', MA: 'cross', SL: 'selected' };
    for (const [name, type] of Object.entries(shapes)) {
      for (const [x, y] of points(node.get(name) ?? [], width, height)) map[y][x] = { type };
    }
    for (const value of node.get('LB') ?? []) {
      const colon = value.indexOf(':');
      const v = colon < 0 ? null : point(value.slice(0, colon));
      if (v && v[0] < width && v[1] < height) map[v[1]][v[0]] = { type: 'label', label: simpleText(value.slice(colon + 1, colon + 65)).slice(0, 8) };
    }
    return map;
  }
  // The points dimmed at `index` (DD): set by the nearest node on the line up to it that
  // has DD, which lasts until another changes it; DD[] dims none again.
  dimmed(index) {
    if (!this.maybeDimmed) return [];
    for (let i = index; i >= 0; i--) {
      const values = this.line[i].get('DD');
      if (values) return points(values, this.width, this.height);
    }
    return [];
  }

  // Whether the line up to `index` follows the first variation everywhere: the game as
  // played, to which the record's result belongs.
  mainLine(index) {
    for (let i = 0; i < index; i++) if (this.line[i].more !== null && this.chosen(i) !== 0) return false;
    return true;
  }
}

export function variationLetter(i) {
  const letters = 'ABCDEFGHIJKLMNOPQRSTUVWXYZ';
  return i < 26 ? letters[i] : String(i + 1);
}
