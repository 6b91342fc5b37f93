// The controls for taking the game elsewhere and for watching it: printing kifu sheets,
// saving a picture or the record, copying a link, playing by itself, move numbers for the
// last moves. Each gets what it shows and what it does from the viewer.
import { h } from 'preact';

export const figureSizes = [50, 100, 'all'];
export const speeds = [4000, 2000, 1000, 400];
export const numberChoices = [1, 5, 10, 20, 50, 'all'];

const icon = (d) => h('svg', { viewBox: '0 0 24 24', width: 20, height: 20, 'aria-hidden': 'true', focusable: 'false' }, h('path', { d, fill: 'currentColor' }));

function select({ label, name, className, value, options, onChange }) {
  return h('label', { class: 'kv-field' },
    h('span', null, label),
    h('select', { class: className, value: String(value), 'aria-label': name, onChange: (e) => onChange(e.currentTarget.value) },
      options.map(([v, text]) => h('option', { value: String(v) }, text))));
}

// Play or Pause, and the speed.
export function PlayControls({ t, playing, delay, onToggle, onSpeed, disabled }) {
  return h('div', { class: 'kv-play' },
    h('button', {
      type: 'button', class: 'kv-play-button', disabled, onClick: onToggle, 'aria-keyshortcuts': 'Space',
    }, icon(playing ? 'M6 5h4v14H6zM14 5h4v14h-4z' : 'M7 5v14l12-7z'), h('span', null, playing ? t.pause : t.play)),
    select({ label: t.speed, className: 'kv-speed', value: delay, options: speeds.map((d) => [d, t.speeds[d]]), onChange: (v) => onSpeed(Number(v)) }));
}

// Move numbers on the stones: on or off, and for how many of the last moves.
export function NumberControls({ t, shown, last, onShown, onLast }) {
  return h('div', { class: 'kv-numbers' },
    h('label', { class: 'kv-check' },
      h('input', { type: 'checkbox', checked: shown, onChange: (e) => onShown(e.currentTarget.checked) }),
      h('span', null, t.moveNumbers)),
    select({
      label: t.numbersFor, name: t.numbersForName, className: 'kv-numbers-last', value: last,
      options: numberChoices.map((n) => [n, n === 'all' ? t.numbersChoice.all : t.numbersChoice.last(n)]),
      onChange: (v) => onLast(v === 'all' ? 'all' : Number(v)),
    }));
}

// Print, pictures, the record, the link; `message` tells what the last of them did.
export function ShareControls({ t, perFigure, onPerFigure, onPrint, onPicture, onRecord, onLink, message }) {
  const button = (className, text, onClick, d) => h('button', { type: 'button', class: className, onClick }, icon(d), h('span', null, text));
  return h('section', { class: 'kv-share', 'aria-label': t.share },
    h('h2', null, t.share),
    h('div', { class: 'kv-share-buttons' },
      button('kv-print-button', t.print, onPrint, 'M7 3h10v4H7zM4 8h16v8h-3v5H7v-5H4zM9 14v5h6v-5z'),
      select({
        label: t.figureSize, className: 'kv-figure-size', value: perFigure,
        options: figureSizes.map((n) => [n, t.figureSizes[n]]), onChange: (v) => onPerFigure(v === 'all' ? 'all' : Number(v)),
      })),
    h('div', { class: 'kv-share-buttons' },
      button('kv-save-png', t.savePng, () => onPicture('png'), 'M4 4h16v16H4zM6 17h12l-4-5-3 4-2-2z'),
      button('kv-save-svg', t.saveSvg, () => onPicture('svg'), 'M4 4h16v16H4zM6 17h12l-4-5-3 4-2-2z'),
      button('kv-download', t.download, onRecord, 'M11 4h2v9l3-3 1.4 1.4L12 16.8 6.6 11.4 8 10l3 3zM5 18h14v2H5z'),
      button('kv-copy-link', t.copyLink, onLink, 'M10 14a4 4 0 0 1 0-5.7l3-3a4 4 0 0 1 5.7 5.7l-1.5 1.5-1.4-1.4 1.5-1.5a2 2 0 0 0-2.9-2.9l-3 3a2 2 0 0 0 0 2.9zM14 10a4 4 0 0 1 0 5.7l-3 3A4 4 0 0 1 5.3 13l1.5-1.5 1.4 1.4-1.5 1.5a2 2 0 0 0 2.9 2.9l3-3a2 2 0 0 0 0-2.9z')),
    h('p', { class: 'kv-announce', role: 'status', 'aria-live': 'polite' }, message ?? ''));
}
