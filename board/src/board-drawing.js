// The board's drawing that needs no library: its geometry, the markup of its fixed parts
// and the size of a point that fits the window. The viewer's board (board-view.js) and the
// first board the page draws before the viewer's script runs (first-board.js) share it,
// so that the two draw the same board in the same place.

// The largest board shown, lines on a side (SGF's letters name 52).
export const largestSide = 52;

export const cell = 24; // the distance between two lines, in the drawing's units
export const stoneRadius = cell * 0.48;
export const edge = cell * 1.8; // from the board's edge to the first line, with room for coordinates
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

export const at = (i) => edge + i * cell;

// The drawing's size for a board of `width` by `height` lines, and its size on the screen
// for points of `vertexSize` pixels.
export function drawingSize(width, height, vertexSize) {
  const w = (width - 1) * cell + 2 * edge;
  const hgt = (height - 1) * cell + 2 * edge;
  return { w, hgt, pixelWidth: Math.round((w / cell) * vertexSize), pixelHeight: Math.round((hgt / cell) * vertexSize) };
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

// The size of a point in pixels that lets the board fit the window: beside the panel on
// a wide screen, the full width on a narrow one; in a frame, with room for the controls
// within the frame's height. (The window's inner size needs no layout, which reading an
// element's size would force before the page is drawn.)
export function fitVertexSize(game, embedded) {
  if (!game) return 24;
  const vw = window.innerWidth || 800;
  const vh = window.innerHeight || 600;
  const wide = embedded ? vw >= vh * 1.25 : vw >= 760;
  const room = embedded ? (wide ? [vw - 250, vh - 8] : [vw - 8, vh - 150])
    : wide ? [vw - 380, vh - 24] : [vw - 12, Math.max(vh - 60, vw)];
  const side = Math.min(room[0] / (game.width + 2.8), room[1] / (game.height + 2.8));
  return Math.max(6, Math.min(48, Math.floor(side)));
}
