// Problem sheets, printed in place of the screen when a record is being solved: six
// diagrams to a page, each numbered with whose turn it is under it, cropped as on the
// screen; then the answers on the last pages, each diagram with the first right line's
// moves numbered on its stones.
import { h, render } from 'preact';
import { boardSize, moveOf } from '../game.js';
import { boardScene, styles } from '../picture.js';
import { SceneSvg } from '../print.js';
import { Answers } from './answers.js';
import { Attempt } from './attempt.js';
import { cropOf } from './detect.js';
import { problemTexts } from './texts.js';

const perPage = 6;

// The diagrams of one problem: { start, answer } as { signMap, markerMap } of its crop.
export function problemDiagrams(root) {
  const { width, height } = boardSize(root);
  const answers = Answers.of(root, width, height);
  const crop = cropOf(root, width, height, answers.box) ?? { x0: 0, y0: 0, x1: width - 1, y1: height - 1 };
  const attempt = new Attempt(answers, width, height);
  const cut = (map) => map.slice(crop.y0, crop.y1 + 1).map((row) => row.slice(crop.x0, crop.x1 + 1));
  const start = { signMap: cut(attempt.board.signMap), markerMap: null };
  const path = attempt.answer();
  let answer = null;
  if (path) {
    const numbers = attempt.board.signMap.map((row) => row.map(() => null));
    let n = 0;
    for (const node of path) {
      if (node.parent !== attempt.node) continue;
      attempt.follow(node);
      const move = moveOf(node, width, height);
      if (move) n++;
      if (move?.vertex && !numbers[move.vertex[1]][move.vertex[0]]) numbers[move.vertex[1]][move.vertex[0]] = { type: 'label', label: String(n) };
    }
    answer = { signMap: cut(attempt.board.signMap), markerMap: cut(numbers) };
  }
  return { solver: answers.solver, crop, height, start, answer };
}

function Diagram({ diagram, shown, names, caption }) {
  if (!shown) return h('figure', { class: 'kv-problem-figure' }, h('figcaption', null, caption));
  const { crop, height } = diagram;
  // The crop's own coordinates, as on the whole board.
  const naming = { ...names, columnLabel: (x) => names.columnLabel(x + crop.x0), rowLabel: (y) => names.rowLabel(y + crop.y0, height) };
  const scene = boardScene({ ...shown, naming, style: styles.print });
  return h('figure', { class: 'kv-problem-figure' }, h(SceneSvg, { scene, label: caption, className: 'kv-diagram' }), h('figcaption', null, caption));
}

function pages(items) {
  const out = [];
  for (let i = 0; i < items.length; i += perPage) out.push(h('div', { class: 'kv-problem-page' }, items.slice(i, i + perPage)));
  return out;
}

export function ProblemSheets({ games, title, lang, names }) {
  const pt = problemTexts(lang);
  const diagrams = games.map((root) => problemDiagrams(root));
  const caption = (d, i) => `${i + 1}. ${pt.toPlay(d.solver > 0)}`;
  return h('div', { class: 'kv-sheets kv-problem-sheets' },
    h('h1', null, title),
    pages(diagrams.map((d, i) => h(Diagram, { key: i, diagram: d, shown: d.start, names, caption: caption(d, i) }))),
    h('h1', { class: 'kv-answers-title' }, pt.answersTitle),
    pages(diagrams.map((d, i) => h(Diagram, { key: i, diagram: d, shown: d.answer, names, caption: d.answer ? `${i + 1}.` : `${i + 1}. ${pt.noRight}` }))));
}

export function drawProblemSheets(container, props) {
  render(props ? h(ProblemSheets, props) : null, container);
}
