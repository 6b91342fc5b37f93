// Runs a search over the site's games a slice at a time, so that the page answers the
// reader meanwhile (a slice stops after `budget` ms), and a new pattern cancels the old
// search. Plain over its inputs: the page gives it the rows and the data, a test its own.
import { gameIndex } from './search-data.js';
import { makeMatcher } from './search-match.js';

// A task soon after this one, without the clamping of nested timers.
function soon(callback) {
  const channel = new MessageChannel();
  channel.port1.onmessage = () => {
    channel.port1.close();
    callback();
  };
  channel.port2.postMessage(0);
}

// Searches `count` rows, row i being game gameOf[i] of record recordOf[i] in `data`
// (readSearchData's).
// onProgress(done, count) after each slice; onDone(hits: Map row -> hit). Returns cancel().
export function runSearch({ pattern, data, count, recordOf, gameOf, onProgress, onDone, budget = 12, later = soon }) {
  const matcher = makeMatcher(pattern);
  const hits = new Map();
  let cancelled = false;
  let i = 0;
  const slice = () => {
    if (cancelled) return;
    const deadline = performance.now() + budget;
    while (i < count) {
      const k = gameIndex(data, recordOf[i], gameOf[i]);
      if (k >= 0) {
        const hit = matcher.find(data.widths[k], data.heights[k], data.codes[k]);
        if (hit) hits.set(i, hit);
      }
      i++;
      if (performance.now() > deadline) break;
    }
    if (i < count) {
      onProgress?.(i, count);
      later(slice);
    } else {
      onDone(hits);
    }
  };
  later(slice);
  return () => {
    cancelled = true;
  };
}

// Who won a game, from its result ("B+R", "W+3.5"): 1 Black, 2 White, 0 neither.
export function winner(result) {
  const text = String(result ?? '').trim().toUpperCase();
  return text.startsWith('B+') ? 1 : text.startsWith('W+') ? 2 : 0;
}

// The next moves from the hits: for each place (the pattern's point, or ELSEWHERE,
// PASS), how many games played it there and how many of them each colour won, the
// colours as the pattern has them (swapped for a hit with its colours swapped). Most
// played first.
export function nextMoves(hits, resultOf, swapped) {
  const byPlace = new Map();
  for (const [row, hit] of hits) {
    if (hit.nextSign === 0) continue;
    const entry = byPlace.get(hit.next) ?? { place: hit.next, count: 0, black: 0, white: 0 };
    entry.count++;
    let won = winner(resultOf(row));
    if (won && swapped(hit)) won = 3 - won;
    if (won === 1) entry.black++;
    if (won === 2) entry.white++;
    byPlace.set(hit.next, entry);
  }
  return [...byPlace.values()].sort((a, b) => b.count - a.count || a.place - b.place);
}
