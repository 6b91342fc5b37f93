// The kifu sheets that print in place of the screen: the game's information, then its
// main line in figures, each a black and white diagram with the figure's moves numbered,
// the notes for moves the diagram cannot show, the count of variations left out and the
// comments of its moves. They are drawn into a block of their own just before printing,
// which only print media show.
import { h, render } from 'preact';
import { figureRange, kifuFigures } from './kifu.js';
import { boardScene, styles, svgAttributes } from './picture.js';
import { text as commentText } from './sgf-values.js';
import { textLanguage } from './text-language.js';
import { infoRows, limited } from './view/record-texts.js';

const longestComment = 100000;

// A scene of picture.js as SVG elements.
export function SceneSvg({ scene, label, className }) {
  return h('svg', {
    class: className, viewBox: `0 0 ${scene.width} ${scene.height}`, role: 'img', 'aria-label': label,
    'font-family': 'system-ui, sans-serif',
  }, scene.items.map((item) => h(item.shape, svgAttributes(item), item.shape === 'text' ? item.text : null)));
}

function Figure({ figure, n, t, names }) {
  const signMap = figure.diagram.map((row) => row.map((cell) => cell?.sign ?? 0));
  const markerMap = figure.diagram.map((row) => row.map((cell) => (cell?.number !== undefined ? { type: 'label', label: String(cell.number) } : null)));
  const scene = boardScene({ signMap, markerMap, naming: names, style: styles.print });
  const title = t.figure(n, figureRange(figure));
  const notes = figure.notes.map((note) => (note.pass ? t.notePass(note.number) : t.noteAt(note.number, note.at, note.ko)));
  return h('section', { class: 'kv-figure' },
    h('div', { class: 'kv-figure-whole' },
      h('h2', null, title),
      h(SceneSvg, { scene, label: title, className: 'kv-diagram' }),
      notes.length > 0 && h('p', { class: 'kv-notes' }, notes.join(t.listSeparator)),
      figure.variations > 0 && h('p', { class: 'kv-left-out' }, t.variationsLeft(figure.variations))),
    figure.comments.length > 0 && h('dl', { class: 'kv-figure-comments' },
      figure.comments.map(({ number, raw }) => [
        h('dt', null, t.commentAt(number)),
        h('dd', { lang: textLanguage(raw) || undefined }, limited(raw, longestComment, t, commentText)),
      ])));
}

export function KifuSheets({ root, perFigure, title, t, names }) {
  const rows = infoRows(t, root);
  return h('div', { class: 'kv-sheets' },
    h('h1', null, title),
    rows.length > 0 && h('dl', { class: 'kv-sheet-info' }, rows.map(([name, value]) => [h('dt', null, name), h('dd', null, value)])),
    kifuFigures(root, perFigure).map((figure, i) => h(Figure, { figure, n: i + 1, t, names })));
}

// Draws the sheets into `container` at once (printing starts when the handler that asks
// for it returns, so they cannot wait for the viewer's next drawing), or empties it.
export function drawSheets(container, props) {
  render(props ? h(KifuSheets, props) : null, container);
}
