// Playing the game by itself: a step every `delay` milliseconds along the line the reader
// follows, stopping at the end of the line and where the game branches (after the step
// that reached the branch: the reader chooses how it goes on).

// Why playing must stop at position `index` of the game's line, or null when it goes on.
export function stopAt(game, index) {
  if (index >= game.line.length - 1) return 'end';
  if (game.line[index].childCount > 1) return 'branch';
  return null;
}

export class Autoplay {
  // game(): the game now shown; step(): takes one step and gives the new index; reasons
  // go to onStop('end' | 'branch' | 'paused'). The timer functions are the window's unless
  // given.
  constructor({ game, step, onStop, timers = globalThis }) {
    Object.assign(this, { game, step, onStop, timers });
    this.timer = null;
  }

  get playing() {
    return this.timer !== null;
  }

  // Starts playing from position `index`; false (and onStop('end')) at the end already.
  start(index, delay) {
    this.stop(null);
    this.delay = delay;
    if (index >= this.game().line.length - 1) {
      this.onStop('end');
      return false;
    }
    this.schedule();
    return true;
  }

  schedule() {
    this.timer = this.timers.setTimeout(() => {
      this.timer = null;
      const index = this.step();
      const reason = stopAt(this.game(), index);
      if (reason) this.onStop(reason);
      else this.schedule();
    }, this.delay);
  }

  // A new speed takes effect from the next step.
  setDelay(delay) {
    this.delay = delay;
  }

  stop(reason = 'paused') {
    if (this.timer === null) return;
    this.timers.clearTimeout(this.timer);
    this.timer = null;
    if (reason) this.onStop(reason);
  }
}
