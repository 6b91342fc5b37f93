// The page's first script, a small one: it draws the board of the game's first position
// from the record's first part, where the viewer's first view will draw it, before the
// browser compiles and runs the viewer's script, most of the page's work before its first
// paint. The viewer then draws its first view in its place. When the viewer's first view
// would show more than the board of the first position (a position or a view named in
// the address, a page in a frame, a root with a move or marks, a size it cannot show),
// this draws nothing and leaves it all to the viewer.
import { at, boardMarkup, drawingSize, fitVertexSize, stoneRadius } from './board-drawing.js';
import { naming } from './coords.js';
import { firstPosition } from './first-position.js';
import { pageLanguage, readerLanguage } from './language.js';
import { bytesFromBase64 } from './record-bytes.js';

function drawFirstBoard() {
  const root = document.documentElement;
  const colour = root.getAttribute('data-colour') ?? '';
  // Set through the CSS object model, which the page's content security policy allows.
  if (/^[0-9A-Fa-f]{6}$/.test(colour)) document.body.style.backgroundColor = '#' + colour;
  if (window.location.hash.length > 1 || window.self !== window.top) return;
  const head = document.getElementById('kelvane-record-head');
  const app = document.getElementById('app');
  if (!head || !app) return;
  const position = firstPosition(bytesFromBase64(head.textContent));
  if (!position) return;

  const { width, height, stones } = position;
  const { w, hgt, pixelWidth, pixelHeight } = drawingSize(width, height, fitVertexSize(position, false));
  let drawn = '';
  for (const [x, y, sign] of stones) {
    drawn += `<circle cx="${at(x)}" cy="${at(y)}" r="${stoneRadius}" class="${sign > 0 ? 'kv-black' : 'kv-white'}" fill="url(#${sign > 0 ? 'kv-black-stone' : 'kv-white-stone'})"></circle>`;
  }
  // In the browser's language (else the publisher's); a reader who chose another sees
  // the viewer's board in it a frame later.
  const names = naming[readerLanguage(pageLanguage(root.lang) ?? 'en', false)];
  const board = document.createElement('div');
  board.className = 'kv-board-area';
  board.innerHTML = `<svg class="kv-board" viewBox="0 0 ${w} ${hgt}" width="${pixelWidth}" height="${pixelHeight}">` +
    `<g aria-hidden="true">${boardMarkup(width, height, names, w, hgt)}</g><g>${drawn}</g></svg>`;
  const title = document.createElement('h1');
  title.className = 'kv-title';
  title.textContent = document.title;
  const main = document.createElement('div');
  main.className = 'kv-main';
  const panel = document.createElement('div');
  panel.className = 'kv-panel';
  main.append(board, panel);
  const page = document.createElement('div');
  page.className = 'kv-page';
  page.setAttribute('aria-busy', 'true');
  page.append(title, main);
  app.append(page);
}

try {
  drawFirstBoard();
} catch {
  // the viewer draws its first view itself
}
