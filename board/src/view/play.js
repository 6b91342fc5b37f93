// Watching the game: Play or Pause (Space does the same) and the speed; move numbers on
// the stones of the last moves.
import { h } from 'preact';
import { field, icon } from './fields.js';

export const speeds = [4000, 2000, 1000, 400];
export const numberChoices = [1, 5, 10, 20, 50, 'all'];

// play: { playing, delay, atEnd }; act: togglePlay, speed.
export function playControls(t, play, act) {
  return h('div', { class: 'kv-play' },
    h('button', {
      type: 'button', class: 'kv-play-button', disabled: !play.playing && play.atEnd, onClick: () => act.togglePlay(), 'aria-keyshortcuts': 'Space',
    }, icon(play.playing ? 'M6 5h4v14H6zM14 5h4v14h-4z' : 'M7 5v14l12-7z'), h('span', null, play.playing ? t.pause : t.play)),
    field({ label: t.speed, className: 'kv-speed', value: play.delay, options: speeds.map((d) => [d, t.speeds[d]]), onChange: (v) => act.speed(Number(v)) }));
}

// numbers: { shown, last }; act: showNumbers, numbersLast.
export function numberControls(t, numbers, act) {
  return h('div', { class: 'kv-numbers' },
    h('label', { class: 'kv-check' },
      h('input', { type: 'checkbox', checked: numbers.shown, onChange: (e) => act.showNumbers(e.currentTarget.checked) }),
      h('span', null, t.moveNumbers)),
    field({
      label: t.numbersFor, name: t.numbersForName, className: 'kv-numbers-last', value: numbers.last,
      options: numberChoices.map((n) => [n, n === 'all' ? t.numbersChoice.all : t.numbersChoice.last(n)]),
      onChange: (v) => act.numbersLast(v === 'all' ? 'all' : Number(v)),
    }));
}
