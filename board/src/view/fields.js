// Small pieces the controls share: an icon drawn from one path, and a labelled choice.
import { h } from 'preact';

export const icon = (path, size = 20) => h('svg', { viewBox: '0 0 24 24', width: size, height: size, 'aria-hidden': 'true', focusable: 'false' },
  h('path', { d: path, fill: 'currentColor' }));

// A <select> with its label; `name` is its accessible name when the label alone is short.
export function field({ label, name, className, value, options, onChange }) {
  return h('label', { class: 'kv-field' },
    h('span', null, label),
    h('select', { class: className, value: String(value), 'aria-label': name, onChange: (e) => onChange(e.currentTarget.value) },
      options.map(([v, text]) => h('option', { value: String(v) }, text))));
}
