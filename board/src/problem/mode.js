// Which way the page shows a record, Solve or Replay, and the address that keeps the
// choice: "#solve" opens any record to be solved, "#replay" a problem to be replayed;
// without either, a record that looks like a problem opens in Solve.
import { hasFlag, readItems, withItem, writeItems } from '../address.js';
import { looksLikeProblem } from './detect.js';

export { drawProblemSheets } from './sheets.js';
export { modeSwitch, ProblemView } from './solve-view.js';

export function solveFrom(items, game) {
  if (!game) return false;
  if (hasFlag(items, 'solve')) return true;
  if (hasFlag(items, 'replay')) return false;
  return looksLikeProblem(game.root);
}

// Writes the choice into the address (replacing its entry in the history) and returns
// the address written.
export function writeMode(solve, game) {
  let items = withItem(withItem(readItems(window.location.hash), 'solve', undefined), 'replay', undefined);
  if (solve !== (game ? looksLikeProblem(game.root) : false)) items = withItem(items, solve ? 'solve' : 'replay', null);
  const hash = writeItems(items);
  try {
    window.history.replaceState(window.history.state, '', hash === '' ? window.location.pathname + window.location.search : hash);
  } catch {
    // Some frames refuse it: the choice holds until the page is left.
  }
  return hash;
}
