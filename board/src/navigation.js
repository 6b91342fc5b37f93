// Where the reader is in a record: the encoding it is read in, the game, the line of
// variations the reader follows and the position on it. Plain state and steps with no
// page: the viewer draws what it holds and calls its steps for keys, clicks and the wheel.
import { decode, detect } from './encoding.js';
import { Game, moveOf, variationLetter } from './game.js';
import { readGameTrees } from './sgf-read.js';

// Nodes played for a step at once; a farther jump is worked out in slices (work()).
export const playAtOnce = 3000;

// The record's games read from its decoded text: { encoding, how, text, games, cutOff }.
export function readRecord(decoded) {
  const { games, cutOff, names } = readGameTrees(decoded.text);
  return { ...decoded, games, cutOff, names };
}

export class Navigation {
  // `decoded` is the record's text and encoding when already known, else detected here.
  constructor(bytes, decoded = detect(bytes)) {
    this.bytes = bytes;
    this.open(readRecord(decoded), 0);
  }

  open(record, gameIndex) {
    this.record = record;
    this.gameIndex = gameIndex;
    const root = record.games[gameIndex];
    this.game = root ? new Game(root, record.names) : null;
    this.index = 0;
    this.target = null; // where a far jump that is being worked out goes
  }

  // The index of the line's last position.
  get last() {
    return this.game ? this.game.line.length - 1 : 0;
  }

  get node() {
    return this.game?.line[this.index] ?? null;
  }

  // True while a far jump is being worked out.
  get busy() {
    return this.target !== null;
  }

  // Goes to position `index` (kept within the line). A far jump in a long record only
  // sets the target, which work() reaches a slice at a time; returns true when the
  // reader is at the position now.
  goTo(index) {
    const { game } = this;
    if (!game) return false;
    const to = Math.max(0, Math.min(game.line.length - 1, index));
    if (game.distance(to) > playAtOnce) {
      this.target = to;
      return false;
    }
    this.target = null;
    this.index = to;
    return true;
  }

  // Steps from where the reader is; a step during a far jump stops it where it has got
  // to and steps from there.
  step(delta) {
    this.cancel();
    return this.goTo(this.index + delta);
  }

  // How far a pending far jump has got: { reached, target } (positions on the line; the
  // board at `reached` is known), or null when none is pending.
  progress() {
    if (this.target === null || !this.game) return null;
    return { reached: Math.max(this.index, Math.min(this.target, this.game.known(this.target))), target: this.target };
  }

  // Stops a pending far jump where it has got to; false when none was pending.
  cancel() {
    const progress = this.progress();
    this.target = null;
    if (!progress) return false;
    this.index = progress.reached;
    return true;
  }

  // Plays toward the pending target until `deadline` (performance.now() time); true
  // when nothing is left to do.
  work(deadline) {
    const { game } = this;
    if (this.target === null || !game) {
      this.target = null;
      return true;
    }
    // The line may have changed meanwhile (another variation chosen): it ends sooner.
    const to = Math.min(this.target, game.line.length - 1);
    if (!game.advance(to, deadline)) return false;
    this.index = to;
    this.target = null;
    return true;
  }

  // Up and Down cycle through the next moves when the position has variations; false
  // when it has none.
  chooseVariation(delta) {
    const node = this.node;
    if (!node || node.childCount < 2) return false;
    const n = node.childCount;
    this.game.choose(this.index, (this.game.chosen(this.index) + delta + n) % n);
    return true;
  }

  // Follows next move `child` and steps onto it.
  pickVariation(child) {
    const node = this.node;
    if (!node || child < 0 || child >= node.childCount) return false;
    this.game.choose(this.index, child);
    this.index++;
    this.target = null;
    return true;
  }

  // The next moves to choose from: { child, letter, move, chosen } for each of at most
  // `listed` of them, those around the chosen one when there are more.
  nextMoves(listed = Infinity) {
    const node = this.node;
    const count = node ? node.childCount : 0;
    if (count < 2) return [];
    const { game } = this;
    const chosen = game.chosen(this.index);
    const from = Math.max(0, Math.min(count - listed, chosen - Math.floor(listed / 2)));
    const children = node.children.slice(from, from + listed);
    return children.map((child, k) => ({
      child: from + k, letter: variationLetter(from + k), move: moveOf(child, game.width, game.height), chosen: from + k === chosen,
    }));
  }

  // The same bytes read in another encoding, staying in the same game and at the same
  // position when they still exist.
  chooseEncoding(encoding) {
    const record = readRecord({ encoding, how: 'chosen', text: decode(this.bytes, encoding) });
    const index = this.index;
    this.open(record, Math.min(this.gameIndex, Math.max(0, record.games.length - 1)));
    if (this.game) this.index = Math.min(index, this.last);
  }

  chooseGame(gameIndex) {
    if (gameIndex < 0 || gameIndex >= this.record.games.length) return false;
    this.open(this.record, gameIndex);
    return true;
  }

  // The board at the position and the move that led to it ({ sign, vertex } or null).
  board() {
    return this.game.boardAt(this.index);
  }

  move() {
    const { game } = this;
    return game ? moveOf(this.node, game.width, game.height) : null;
  }

  // How many moves have been played up to the position.
  get moveNumber() {
    return this.game ? this.game.moveNumbers[this.index] : 0;
  }
}
