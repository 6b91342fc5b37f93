// The board, drawn as one SVG: wood, lines, star points, coordinates, stones and marks.
// Each stone is an element of its own with an accessible name ("D16 black", "黒 4-十六");
// the lines, coordinates and marks are hidden from assistive technology. Elements are
// keyed by point, so a step forward changes only the stones and marks that changed.
// What never changes while a game is shown (the wood, the lines, the star points and the
// coordinates, some eighty elements) goes in as one piece of markup that the browser's
// parser builds: made element by element, it was most of the work of the page's first view.
import { h } from 'preact';

const cell = 24; // the distance between two lines, in the drawing's units
const stoneRadius = cell * 0.48;
const edge = cell * 1.8; // from the board's edge to the first line, with room for coordinates
const labelAt = cell * 0.7; // from the board's edge to the middle of a coordinate

// Where the star points go: the 4-4 points (3-3 on boards under 13 lines), the middle
// point and the middles of the sides on boards with an odd number of lines.
export function starPoints(width, height) {
  if (Math.min(width, height) < 7) return [];
  const near = (n) => (n >= 13 ? 3 : 2);
  const xs = [near(width), width - 1 - near(width)];
  const ys = [near(height), height - 1 - near(height)];
  if (width % 2 && width > 7) xs.push((width - 1) / 2);
  if (height % 2 && height > 7) ys.push((height - 1) / 2);
  const points = [];
  for (const x of xs) for (const y of ys) points.push([x, y]);
  return points;
}

const at = (i) => edge + i * cell;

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

// Text for markup: the labels are letters and numbers, but nothing is taken on trust.
const escapeText = (text) => String(text).replace(/[&<>]/g, (c) => (c === '&' ? '&amp;' : c === '<' ? '&lt;' : '&gt;'));

// The markup of the board's fixed parts (the stones' shading too), for a board of `width`
// by `height` named by `naming`; w and hgt are the drawing's size.
export function boardMarkup(width, height, naming, w, hgt) {
  let lines = '';
  for (let x = 0; x < width; x++) lines += `M${at(x)} ${at(0)}V${at(height - 1)}`;
  for (let y = 0; y < height; y++) lines += `M${at(0)} ${at(y)}H${at(width - 1)}`;
  let markup = '<defs><radialGradient id="kv-black-stone" cx="35%" cy="30%" r="70%"><stop offset="0" stop-color="#5a5a5a"></stop><stop offset="1" stop-color="#0a0a0a"></stop></radialGradient>' +
    '<radialGradient id="kv-white-stone" cx="35%" cy="30%" r="75%"><stop offset="0" stop-color="#ffffff"></stop><stop offset="1" stop-color="#cfcfcf"></stop></radialGradient></defs>';
  markup += `<rect class="kv-wood" x="0" y="0" width="${w}" height="${hgt}" rx="${cell * 0.2}"></rect><path class="kv-lines" d="${lines}"></path>`;
  for (const [x, y] of starPoints(width, height)) markup += `<circle class="kv-star" cx="${at(x)}" cy="${at(y)}" r="${cell * 0.1}"></circle>`;
  markup += '<g class="kv-coordinates">';
  for (let x = 0; x < width; x++) {
    const text = escapeText(naming.columnLabel(x));
    markup += `<text x="${at(x)}" y="${labelAt}">${text}</text><text x="${at(x)}" y="${hgt - labelAt}">${text}</text>`;
  }
  for (let y = 0; y < height; y++) {
    const label = naming.rowLabel(y, height);
    // Kanji row numbers run to three characters (二十一): they shrink to fit their band.
    const size = label.length > 2 ? ` font-size="${cell * Math.min(0.5, 1.1 / label.length)}"` : '';
    const text = escapeText(label);
    markup += `<text x="${labelAt}" y="${at(y)}"${size}>${text}</text><text x="${w - labelAt}" y="${at(y)}"${size}>${text}</text>`;
  }
  return markup + '</g>';
}

export function BoardView({ signMap, markerMap, dimmed = [], vertexSize, naming, label }) {
  const height = signMap.length;
  const width = height ? signMap[0].length : 0;
  const w = (width - 1) * cell + 2 * edge;
  const hgt = (height - 1) * cell + 2 * edge;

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
    class: 'kv-board', role: 'group', 'aria-label': label, viewBox: `0 0 ${w} ${hgt}`,
    width: Math.round((w / cell) * vertexSize), height: Math.round((hgt / cell) * vertexSize),
  },
    // Preact compares the markup with the last and leaves its elements alone when it is
    // the same, as it is at every step.
    h('g', { 'aria-hidden': 'true', dangerouslySetInnerHTML: { __html: boardMarkup(width, height, naming, w, hgt) } }),
    h('g', null, stones),
    // Dimmed points (DD) under a veil of the board's colour.
    h('g', { 'aria-hidden': 'true', class: 'kv-dimmed' },
      dimmed.map(([x, y]) => h('rect', { key: `d${x}-${y}`, x: at(x) - cell / 2, y: at(y) - cell / 2, width: cell, height: cell }))),
    h('g', { 'aria-hidden': 'true' }, marks));
}
