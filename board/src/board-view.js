// The board, drawn as one SVG: wood, lines, star points, coordinates, stones and marks.
// Each stone is an element of its own with an accessible name ("D16 black", "黒 4-十六");
// the lines, coordinates and marks are hidden from assistive technology. Elements are
// keyed by point, so a step forward changes only the stones and marks that changed.
// What never changes while a game is shown (the wood, the lines, the star points and the
// coordinates, some eighty elements) goes in as one piece of markup (board-drawing.js)
// that the browser's parser builds: made element by element, it was most of the work of
// the page's first view.
import { h } from 'preact';
import { at, boardMarkup, cell, drawingSize, stoneRadius } from './board-drawing.js';

function markShape(type, x, y, sign, label) {
  const cx = at(x);
  const cy = at(y);
  const tone = sign > 0 ? 'kv-on-black' : sign < 0 ? 'kv-on-white' : 'kv-on-wood';
  const r = cell * 0.25;
  const common = { class: `kv-mark ${tone}`, key: `m${x}-${y}` };
  switch (type) {
    case 'point':
      return h('circle', { ...common, cx, cy, r: cell * 0.16, class: `kv-mark kv-filled ${tone}` });
    case 'circle':
      return h('circle', { ...common, cx, cy, r });
    case 'square':
      return h('rect', { ...common, x: cx - r, y: cy - r, width: 2 * r, height: 2 * r });
    case 'triangle':
      return h('path', { ...common, d: `M${cx} ${cy - r * 1.2}L${cx + r * 1.1} ${cy + r * 0.75}H${cx - r * 1.1}Z` });
    case 'selected':
      return h('circle', { ...common, cx, cy, r: r * 1.3, class: `kv-mark kv-selected ${tone}` });
    case 'territory': {
      const t = cell * 0.18;
      return h('rect', { key: common.key, x: cx - t, y: cy - t, width: 2 * t, height: 2 * t, class: label > 0 ? 'kv-territory-black' : 'kv-territory-white' });
    }
    case 'cross':
      return h('path', { ...common, d: `M${cx - r} ${cy - r}L${cx + r} ${cy + r}M${cx + r} ${cy - r}L${cx - r} ${cy + r}` });
    default: // a label
      return h('g', { key: common.key, class: `kv-label ${tone}` },
        sign === 0 && h('rect', { x: cx - cell * 0.42, y: cy - cell * 0.42, width: cell * 0.84, height: cell * 0.84 }),
        h('text', { x: cx, y: cy, 'font-size': label.length > 2 ? cell * 0.4 : cell * 0.55 }, label));
  }
}

// `view` ({ x0, y0, x1, y1 }, inclusive), when given, shows that part of the board alone:
// half a line beyond it, or to the board's edge where it reaches the last line.
export function viewBoxOf(width, height, view, vertexSize) {
  const { w, hgt, pixelWidth, pixelHeight } = drawingSize(width, height, vertexSize);
  if (!view) return { box: `0 0 ${w} ${hgt}`, pixelWidth, pixelHeight };
  const left = view.x0 === 0 ? 0 : at(view.x0) - cell * 0.6;
  const top = view.y0 === 0 ? 0 : at(view.y0) - cell * 0.6;
  const right = view.x1 === width - 1 ? w : at(view.x1) + cell * 0.6;
  const bottom = view.y1 === height - 1 ? hgt : at(view.y1) + cell * 0.6;
  const scale = vertexSize / cell;
  return { box: `${left} ${top} ${right - left} ${bottom - top}`, pixelWidth: Math.round((right - left) * scale), pixelHeight: Math.round((bottom - top) * scale) };
}

export function BoardView({ signMap, markerMap, dimmed = [], vertexSize, naming, label, view = null, ring = null }) {
  const height = signMap.length;
  const width = height ? signMap[0].length : 0;
  const { w, hgt } = drawingSize(width, height, vertexSize);
  const { box, pixelWidth, pixelHeight } = viewBoxOf(width, height, view, vertexSize);

  const stones = [];
  const marks = [];
  for (let y = 0; y < height; y++) {
    const row = signMap[y];
    const markRow = markerMap[y];
    for (let x = 0; x < width; x++) {
      const sign = row[x];
      if (sign) {
        stones.push(h('circle', {
          key: `${x}-${y}`, cx: at(x), cy: at(y), r: stoneRadius,
          class: sign > 0 ? 'kv-black' : 'kv-white', fill: sign > 0 ? 'url(#kv-black-stone)' : 'url(#kv-white-stone)',
          role: 'img', 'aria-label': naming.stone(sign, naming.point([x, y], height)),
        }));
      }
      const mark = markRow[x];
      if (mark) marks.push(markShape(mark.type, x, y, sign, mark.type === 'territory' ? mark.sign : mark.label ?? ''));
    }
  }

  return h('svg', {
    class: 'kv-board', role: 'group', 'aria-label': label, viewBox: box,
    width: pixelWidth, height: pixelHeight,
  },
    // Preact compares the markup with the last and leaves its elements alone when it is
    // the same, as it is at every step.
    h('g', { 'aria-hidden': 'true', dangerouslySetInnerHTML: { __html: boardMarkup(width, height, naming, w, hgt) } }),
    h('g', null, stones),
    // Dimmed points (DD) under a veil of the board's colour.
    h('g', { 'aria-hidden': 'true', class: 'kv-dimmed' },
      dimmed.map(([x, y]) => h('rect', { key: `d${x}-${y}`, x: at(x) - cell / 2, y: at(y) - cell / 2, width: cell, height: cell }))),
    h('g', { 'aria-hidden': 'true' }, marks),
    // The point a link in the comment names, ringed while it is hovered or focused.
    ring && h('circle', { class: 'kv-ring', cx: at(ring[0]), cy: at(ring[1]), r: cell * 0.62, 'aria-hidden': 'true' }));
}
