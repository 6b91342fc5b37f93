// A problem's answers: for every end of a line of its tree, right, wrong or unknown, and
// the conventions the record marks them by (verdicts.js reads one node). Worked out in one
// pass without recursion, so that a tree of a hundred thousand nodes or a line a thousand
// deep costs its size and no more.
//
// A line's end takes the verdict of the nearest marked node on its way up from the end
// (a refutation's own comment, "White lives", says nothing; the "Wrong" on the move before
// it does). Ends that no mark reaches follow what the record marks elsewhere:
//   right marks anywhere: the others are wrong (as the collections that mark them mean);
//   only WV's wrong marks: the others are right;
//   only other wrong marks: the main line is right, the others unknown;
//   no marks at all: the main line is the answer and the others are wrong.
import { points } from '../sgf-values.js';
import { markOf } from './verdicts.js';

export const conventionOrder = ['token', 'comment', 'move', 'position', 'wv', 'main-line'];

export const signOfMove = (node) => (node.has('B') ? 1 : node.has('W') ? -1 : 0);

// The children a line goes on by: those that play a move, add stones or go on, or when
// none does, the first. Empty branches (and lone comments) beside them are passed over.
export function nextNodes(node) {
  const children = node.children;
  if (children.length < 2) return children;
  const kept = children.filter((c) => c.first !== null || signOfMove(c) !== 0 || c.has('AB') || c.has('AW') || c.has('AE'));
  return kept.length > 0 ? kept : children.slice(0, 1);
}

// The solver's colour: PL at the root, else the colour of the tree's first move, else
// Black.
export function solverOf(root) {
  const pl = root.get('PL')?.[0]?.trim().toUpperCase();
  if (pl === 'B' || pl === '1') return 1;
  if (pl === 'W' || pl === '2') return -1;
  const stack = [root];
  while (stack.length > 0) {
    const node = stack.pop();
    const sign = signOfMove(node);
    if (sign !== 0 && node !== root) return sign;
    const next = nextNodes(node);
    for (let i = next.length - 1; i >= 0; i--) stack.push(next[i]);
  }
  return 1;
}

const verdictCode = { right: 1, wrong: 2 };

// A point's value read quickly ("pd"), or null; a pass, a point off the board or no
// point at all is null.
function quickPoint(value, width, height) {
  const v = value.trim();
  if (v.length !== 2) return null;
  const code = (c) => (c >= 97 && c <= 122 ? c - 97 : c >= 65 && c <= 90 ? c - 39 : -1);
  const x = code(v.charCodeAt(0));
  const y = code(v.charCodeAt(1));
  return x >= 0 && y >= 0 && x < width && y < height ? [x, y] : null;
}

// Read in slices (work()), so that a tree of a hundred thousand nodes keeps the page
// answering; Answers.of() reads it all at once.
export class Answers {
  constructor(root, width = 19, height = 19) {
    Object.assign(this, { root, width, height });
    this.solver = solverOf(root);
    this.ids = new Map(); // node -> its number, which indexes lo and hi
    this.lo = []; // the first of each node's line ends, in the tree's order
    this.hi = []; // and one past its last
    this.ends = []; // the line ends, in the tree's order
    this.verdicts = null; // the verdict of each end, once read
    this.steering = new Map(); // node -> its upper-case steering words (CHOICE, FORCE, NOTTHIS)
    // The points that set-up stones and moves use: x0, y0, x1, y1.
    this.box = [Infinity, Infinity, -Infinity, -Infinity];
    this.kinds = new Set(); // the conventions whose marks decide a line
    this.marked = []; // each end's nearest mark's verdict code, or 0
    this.onMain = [];
    this.any = 0; // the verdict codes met, as bits
    // The nodes to look at, with what they inherit; a null node closes the one below it.
    this.stack = [root];
    this.inherited = [0];
    this.main = [true];
    this.open = [];
  }

  static of(root, width, height) {
    const answers = new Answers(root, width, height);
    answers.work(Infinity);
    return answers;
  }

  addPoint(p) {
    const { box } = this;
    if (p[0] < box[0]) box[0] = p[0];
    if (p[1] < box[1]) box[1] = p[1];
    if (p[0] > box[2]) box[2] = p[0];
    if (p[1] > box[3]) box[3] = p[1];
  }

  // Reads on until done (true) or the clock passes `deadline` (performance.now() time).
  work(deadline) {
    const { root, stack, inherited, main, open, ids, lo, hi, width, height } = this;
    let count = 0;
    while (stack.length > 0) {
      if ((++count & 1023) === 0 && performance.now() > deadline) return false;
      const node = stack.pop();
      let verdict = inherited.pop();
      const onMain = main.pop();
      if (node === null) {
        hi[ids.get(open.pop())] = this.ends.length;
        continue;
      }
      const sign = signOfMove(node);
      if (sign !== 0) {
        const p = quickPoint(node.get(sign > 0 ? 'B' : 'W')[0], width, height);
        if (p) this.addPoint(p);
      }
      if (node.raw !== null || sign === 0) {
        for (const name of ['AB', 'AW', 'AE']) if (node.has(name)) points(node.get(name), width, height).forEach((p) => this.addPoint(p));
        if (node !== root) {
          const mark = markOf(node, this.solver, sign);
          if (mark?.tokens?.size) this.steering.set(node, mark.tokens);
          if (mark?.verdict) {
            verdict = verdictCode[mark.verdict];
            this.kinds.add(mark.how);
            this.any |= verdict;
          }
        }
      }
      const id = lo.length;
      ids.set(node, id);
      lo.push(this.ends.length);
      const next = nextNodes(node);
      if (next.length === 0) {
        hi.push(this.ends.length + 1);
        this.ends.push(node);
        this.marked.push(verdict);
        this.onMain.push(onMain);
        continue;
      }
      hi.push(0);
      open.push(node);
      stack.push(null);
      inherited.push(0);
      main.push(false);
      for (let i = next.length - 1; i >= 0; i--) {
        stack.push(next[i]);
        inherited.push(verdict);
        main.push(onMain && next[i] === node.first);
      }
    }
    this.finish();
    return true;
  }

  finish() {
    const { kinds, any } = this;
    const anyRight = (any & 1) !== 0;
    const anyWrong = (any & 2) !== 0;
    const onlyWv = !anyRight && anyWrong && kinds.size === 1 && kinds.has('wv');
    if (!anyRight && !anyWrong) kinds.add('main-line');
    this.conventions = conventionOrder.filter((c) => kinds.has(c));
    this.verdicts = this.marked.map((v, i) => {
      if (v) return v === 1 ? 'right' : 'wrong';
      if (anyRight) return 'wrong';
      if (onlyWv) return 'right';
      if (this.onMain[i]) return 'right';
      return anyWrong ? 'unknown' : 'wrong';
    });
    this.rightEnds = [];
    this.verdicts.forEach((v, i) => { if (v === 'right') this.rightEnds.push(i); });
  }

  // The verdict at `node` when a line ends there, else null.
  verdictAt(node) {
    const id = this.ids.get(node);
    return id !== undefined && this.hi[id] - this.lo[id] === 1 && this.ends[this.lo[id]] === node ? this.verdicts[this.lo[id]] : null;
  }

  has(node, word) {
    return this.steering.get(node)?.has(word) ?? false;
  }

  // The right ends under `node` (itself included) that are not in `found` (end indices).
  rightUnder(node, found = null, limit = Infinity) {
    const id = this.ids.get(node);
    if (id === undefined) return [];
    const r = [this.lo[id], this.hi[id]];
    const out = [];
    // The right ends are in the tree's order: look from the first one at or after r[0].
    let lo = 0;
    let hi = this.rightEnds.length;
    while (lo < hi) {
      const mid = (lo + hi) >> 1;
      if (this.rightEnds[mid] < r[0]) lo = mid + 1;
      else hi = mid;
    }
    for (let k = lo; k < this.rightEnds.length && this.rightEnds[k] < r[1] && out.length < limit; k++) {
      if (!found || !found.has(this.rightEnds[k])) out.push(this.rightEnds[k]);
    }
    return out;
  }

  rightBelow(node, found = null) {
    return this.rightUnder(node, found, 1).length > 0;
  }

  // The nodes from the root's child to line end `end`.
  path(end) {
    const nodes = [];
    for (let node = this.ends[end]; node && node !== this.root; node = node.parent) nodes.push(node);
    return nodes.reverse();
  }

  indexOfEnd(node) {
    const id = this.ids.get(node);
    return id === undefined ? -1 : this.lo[id];
  }
}
