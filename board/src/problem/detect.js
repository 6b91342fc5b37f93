// Whether a record looks like a problem rather than a game, and the part of the board its
// tree uses. A problem is opened to be solved; a game is opened to be replayed.
import { points, simpleText, text } from '../sgf-values.js';
import { commentVerdict, tokensOf } from './verdicts.js';
import { nextNodes, signOfMove } from './answers.js';

// "Black to play", "White to live", 黒先, 白先, 흑선, 백선, 黑先, 白先 and the like.
const toPlay = /\b(?:black|white) to (?:play|move|live|kill|win|capture|connect|save)\b|[黒白黑]先|[黒白黑](?:番|の手番)|[흑백]\s*선|[黑白](?:棋)?先行/i;

const nodesLooked = 2000;

export function looksLikeProblem(root) {
  if ((root.get('GM')?.[0] ?? '1').trim() !== '1') return false;
  const handicap = root.has('HA') && Number(root.get('HA')[0]) > 1;
  const words = ['C', 'GN', 'GC', 'EV'].map((n) => root.get(n)?.[0] ?? '').join('\n');
  if (toPlay.test(simpleText(words.slice(0, 4000)))) return true;
  if (root.has('PL') && !handicap) return true;
  // Moves only in branches: a root that plays none goes on by two or more moves.
  if (signOfMove(root) === 0 && nextNodes(root).filter((c) => signOfMove(c) !== 0).length > 1) return true;
  // A short main line (a game, even one from a given position, runs longer)...
  let depth = 0;
  for (let node = root; node && depth < 60; node = node.first) if (signOfMove(node)) depth++;
  if (depth >= 60) return false;
  // ... with answer marks in its first nodes (a verdict in words at a line's end only:
  // the comments along a game say "wrong" and "right" too)...
  let looked = 0;
  const stack = [root];
  while (stack.length > 0 && looked < nodesLooked) {
    const node = stack.pop();
    looked++;
    const c = node.get('C')?.[0];
    if (node !== root && (node.has('WV') || (c && (tokensOf(c).has('RIGHT') || (node.first === null && commentVerdict(text(c)) !== null))))) return true;
    for (const child of node.children) stack.push(child);
  }
  // ... or set-up stones of both colours, never a handicap.
  return !handicap && root.has('AB') && root.has('AW');
}

// The part of the board the problem uses: VW when the record names one, else the set-up
// stones and the moves of the tree (`box`, as Answers found them: x0, y0, x1, y1) with a
// margin of one line, running to the edge when they come within two lines of it.
// { x0, y0, x1, y1 } (inclusive), or null for all of it.
export function cropOf(root, width, height, box) {
  const view = points(root.get('VW') ?? [], width, height);
  if (view.length > 0) {
    const xs = view.map((p) => p[0]);
    const ys = view.map((p) => p[1]);
    return { x0: Math.min(...xs), y0: Math.min(...ys), x1: Math.max(...xs), y1: Math.max(...ys) };
  }
  if (box[0] === Infinity) return null;
  const margin = 1;
  const snap = 2;
  const low = (v) => (v - margin <= snap ? 0 : v - margin);
  const high = (v, n) => (v + margin >= n - 1 - snap ? n - 1 : v + margin);
  const crop = { x0: low(box[0]), y0: low(box[1]), x1: high(box[2], width), y1: high(box[3], height) };
  if (crop.x0 === 0 && crop.y0 === 0 && crop.x1 === width - 1 && crop.y1 === height - 1) return null;
  return crop;
}
