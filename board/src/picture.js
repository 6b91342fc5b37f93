// A position as a picture: a list of shapes (the board, its lines, star points,
// coordinates, stones and marks) that becomes an SVG file, is drawn on a canvas for a PNG,
// or shows in a printed kifu figure. Everything is given by attributes, with no style
// sheet, so that the SVG looks the same wherever it is opened.
import { starPoints } from './board-drawing.js';
import { wood } from './wood.js';

const cell = 24;
const edge = cell * 1.8;
const labelAt = cell * 0.7;
const at = (i) => edge + i * cell;

// The board's colours on the screen, and black and white for print.
export const styles = {
  board: {
    background: wood, frame: '#b7812f', line: '#3b1d06', coordinate: '#3b1d06',
    black: '#111111', blackEdge: '#000000', white: '#ffffff', whiteEdge: '#6b6b6b', lineWidth: 1,
  },
  print: {
    background: '#ffffff', frame: null, line: '#000000', coordinate: '#000000',
    black: '#000000', blackEdge: '#000000', white: '#ffffff', whiteEdge: '#000000', lineWidth: 1.2,
  },
};

// The shapes of a position: signMap [y][x] of 1, -1, 0; markerMap [y][x] of null or
// { type, label } (as the page's board has them); naming the language's coordinates.
// { width, height, items }, each item { shape: 'rect' | 'path' | 'circle' | 'text', ... }.
export function boardScene({ signMap, markerMap, naming, style = styles.board }) {
  const rows = signMap.length;
  const columns = rows ? signMap[0].length : 0;
  const width = (columns - 1) * cell + 2 * edge;
  const height = (rows - 1) * cell + 2 * edge;
  const items = [{ shape: 'rect', x: 0, y: 0, width, height, fill: style.background, stroke: style.frame, strokeWidth: 2 }];

  let d = '';
  for (let x = 0; x < columns; x++) d += `M${at(x)} ${at(0)}V${at(rows - 1)}`;
  for (let y = 0; y < rows; y++) d += `M${at(0)} ${at(y)}H${at(columns - 1)}`;
  items.push({ shape: 'path', d, stroke: style.line, strokeWidth: style.lineWidth });
  for (const [x, y] of starPoints(columns, rows)) items.push({ shape: 'circle', cx: at(x), cy: at(y), r: cell * 0.1, fill: style.line });

  const coordinate = (x, y, text, size = cell * 0.5) => items.push({ shape: 'text', x, y, text, size, fill: style.coordinate });
  for (let x = 0; x < columns; x++) {
    const text = naming.columnLabel(x);
    coordinate(at(x), labelAt, text);
    coordinate(at(x), height - labelAt, text);
  }
  for (let y = 0; y < rows; y++) {
    const text = naming.rowLabel(y, rows);
    const size = text.length > 2 ? cell * Math.min(0.5, 1.1 / text.length) : cell * 0.5;
    coordinate(labelAt, at(y), text, size);
    coordinate(width - labelAt, at(y), text, size);
  }

  for (let y = 0; y < rows; y++) {
    for (let x = 0; x < columns; x++) {
      const sign = signMap[y][x];
      if (sign) {
        items.push({
          shape: 'circle', cx: at(x), cy: at(y), r: cell * 0.48, stone: sign,
          fill: sign > 0 ? style.black : style.white, stroke: sign > 0 ? style.blackEdge : style.whiteEdge, strokeWidth: 0.8,
        });
      }
    }
  }
  for (let y = 0; y < rows; y++) {
    for (let x = 0; x < columns; x++) {
      const mark = markerMap?.[y]?.[x];
      if (mark) items.push(...markShapes(mark, x, y, signMap[y][x], style));
    }
  }
  return { width, height, items };
}

function markShapes({ type, label = '' }, x, y, sign, style) {
  const cx = at(x);
  const cy = at(y);
  const ink = sign > 0 ? style.white : '#000000';
  const r = cell * 0.25;
  const line = { fill: 'none', stroke: ink, strokeWidth: 2 };
  switch (type) {
    case 'point':
      return [{ shape: 'circle', cx, cy, r: cell * 0.16, fill: ink }];
    case 'circle':
      return [{ shape: 'circle', cx, cy, r, ...line }];
    case 'square':
      return [{ shape: 'rect', x: cx - r, y: cy - r, width: 2 * r, height: 2 * r, ...line }];
    case 'triangle':
      return [{ shape: 'path', d: `M${cx} ${cy - r * 1.2}L${cx + r * 1.1} ${cy + r * 0.75}H${cx - r * 1.1}Z`, ...line }];
    case 'cross':
      return [{ shape: 'path', d: `M${cx - r} ${cy - r}L${cx + r} ${cy + r}M${cx + r} ${cy - r}L${cx - r} ${cy + r}`, ...line }];
    default: { // a label: on an empty point, over a patch of the board that hides the lines
      const size = label.length > 2 ? cell * (label.length > 3 ? 0.34 : 0.45) : cell * 0.55;
      const patch = sign === 0 ? [{ shape: 'rect', x: cx - cell * 0.42, y: cy - cell * 0.42, width: cell * 0.84, height: cell * 0.84, fill: style.background }] : [];
      return [...patch, { shape: 'text', x: cx, y: cy, text: label, size, fill: ink, bold: true }];
    }
  }
}

// Characters that XML does not allow, and those it does not want in text.
// eslint-disable-next-line no-control-regex -- control characters are what it takes out
const notXml = /[\u0000-\u0008\u000b\u000c\u000e-\u001f\ufffe\uffff]|[\ud800-\udbff](?![\udc00-\udfff])|(?<![\ud800-\udbff])[\udc00-\udfff]/g;
const escapeXml = (text) => String(text).replace(notXml, '').replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
const number = (n) => String(Math.round(n * 100) / 100);

const fonts = 'system-ui, -apple-system, Segoe UI, Noto Sans, Noto Sans CJK JP, IPAGothic, sans-serif';

// The attributes of an item in SVG's own names.
export function svgAttributes(item) {
  const a = {};
  for (const key of ['x', 'y', 'width', 'height', 'cx', 'cy', 'r']) if (item[key] !== undefined) a[key] = number(item[key]);
  if (item.d !== undefined) a.d = item.d;
  a.fill = item.fill ?? 'none';
  if (item.stroke) {
    a.stroke = item.stroke;
    a['stroke-width'] = number(item.strokeWidth ?? 1);
  }
  if (item.shape === 'text') {
    a['font-size'] = number(item.size);
    if (item.bold) a['font-weight'] = 'bold';
    a['text-anchor'] = 'middle';
    a['dominant-baseline'] = 'central';
  }
  return a;
}

// The scene as an SVG file's text; `scale` sets its size in pixels, `title` its name.
export function svgText(scene, { scale = 1, title = '' } = {}) {
  const parts = [
    '<?xml version="1.0" encoding="UTF-8"?>\n',
    `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${number(scene.width)} ${number(scene.height)}" width="${Math.round(scene.width * scale)}" height="${Math.round(scene.height * scale)}" font-family="${fonts}">\n`,
  ];
  if (title) parts.push(`<title>${escapeXml(title)}</title>\n`);
  for (const item of scene.items) {
    const shape = item.shape === 'text' ? 'text' : item.shape;
    const attributes = Object.entries(svgAttributes(item)).map(([k, v]) => ` ${k}="${escapeXml(v)}"`).join('');
    parts.push(shape === 'text' ? `<text${attributes}>${escapeXml(item.text)}</text>\n` : `<${shape}${attributes}/>\n`);
  }
  parts.push('</svg>\n');
  return parts.join('');
}

// Draws the scene on a canvas's 2D context, `scale` pixels to a unit.
export function drawScene(context, scene, scale = 1) {
  context.save();
  context.scale(scale, scale);
  context.textAlign = 'center';
  context.textBaseline = 'middle';
  for (const item of scene.items) {
    context.beginPath();
    if (item.shape === 'rect') context.rect(item.x, item.y, item.width, item.height);
    else if (item.shape === 'circle') context.arc(item.cx, item.cy, item.r, 0, 2 * Math.PI);
    if (item.shape === 'text') {
      context.font = `${item.bold ? 'bold ' : ''}${item.size}px ${fonts}`;
      context.fillStyle = item.fill;
      context.fillText(String(item.text).replace(notXml, ''), item.x, item.y);
      continue;
    }
    const path = item.shape === 'path' ? new Path2D(item.d) : null;
    if (item.fill && item.fill !== 'none') {
      context.fillStyle = item.fill;
      if (path) context.fill(path);
      else context.fill();
    }
    if (item.stroke) {
      context.strokeStyle = item.stroke;
      context.lineWidth = item.strokeWidth ?? 1;
      if (path) context.stroke(path);
      else context.stroke();
    }
  }
  context.restore();
}
