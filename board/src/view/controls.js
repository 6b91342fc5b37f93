// The controls that move through the game: the step buttons and the slider. Each takes
// the page's words, the navigation and the viewer's actions.
import { h } from 'preact';

// name, icon path, what it does, and when it is of no use (at the start or at the end).
const buttons = [
  ['first', 'M5 5h2v14H5zM19 5v14L8 12z', (act) => act.goTo(0), 'start'],
  ['back10', 'M12 5v14L3 12zM21 5v14l-9-7z', (act) => act.step(-10), 'start'],
  ['back', 'M16 5v14L6 12z', (act) => act.step(-1), 'start'],
  ['forward', 'M8 5v14l10-7z', (act) => act.step(1), 'end'],
  ['forward10', 'M3 5v14l9-7zM12 5v14l9-7z', (act) => act.step(10), 'end'],
  ['last', 'M5 5v14l11-7zM17 5h2v14h-2z', (act) => act.goTo(Infinity), 'end'],
];

export function stepButtons(t, nav, act) {
  const { index, last } = nav;
  return h('div', { class: 'kv-buttons' }, buttons.map(([name, path, action, useless]) =>
    h('button', {
      type: 'button', class: `kv-${name}`, 'aria-label': t[name], title: t[name],
      disabled: useless === 'start' ? index === 0 : index === last, onClick: () => action(act),
    },
    h('svg', { viewBox: '0 0 24 24', width: 22, height: 22, 'aria-hidden': 'true', focusable: 'false' },
      h('path', { d: path, fill: 'currentColor' })))));
}

export function slider(t, nav, act) {
  const { last } = nav;
  // During a far jump, how far it has got.
  const index = nav.progress()?.reached ?? nav.index;
  return h('label', { class: 'kv-slider' },
    h('span', null, t.slider),
    h('input', {
      type: 'range', min: 0, max: last, step: 1, value: index,
      'aria-valuetext': t.position(index, last),
      onInput: (e) => act.goTo(Number(e.currentTarget.value)),
    }));
}
