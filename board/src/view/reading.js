// Reading a commented game: the comment with what in it points at the board as links
// (comment-links.js), hovering or focusing one ringing its point on the board, a move's
// link going to that move; the steps to the previous and next commented position; and
// how far a far jump has got, which a step or Escape stops; and the map of variations
// (tree-map.js) beside them. The comment keeps its own language.
import { h, Component } from 'preact';
import { commentLinks, labelsOf, moveIndex } from '../comment-links.js';
import { moveOf } from '../game.js';
import { readingTexts } from '../reading-texts.js';
import { point as sgfPoint, text as commentText } from '../sgf-values.js';
import { textLanguage } from '../text-language.js';
import { limited } from './record-texts.js';
import { TreeMap } from './tree-map.js';

export { textLanguage };

const longestComment = 100000;
let lastText = null;
let lastLanguage = '';

function languageOf(text) {
  if (text !== lastText) [lastText, lastLanguage] = [text, textLanguage(text)];
  return lastLanguage;
}

// The index of the nearest position on the line before (delta -1) or after (+1) `index`
// with a comment, or -1: looked for when asked, so that a step costs nothing more.
export function commentedIndex(line, index, delta) {
  for (let i = index + delta; i >= 0 && i < line.length; i += delta) if (line[i].has('C')) return i;
  return -1;
}

// The keys, beside the viewer's own.
export const readingKeys = {
  '[': (act) => act.commentStep(-1),
  ']': (act) => act.commentStep(1),
  Escape: (act) => act.stopWork(),
};

// What the viewer is given to do: { goToNode(node), stopWork(), ring(point),
// commentStep(delta) } over its navigation.
export function readingActs(viewer) {
  return {
    // Goes to any node of the game's tree: the line is made to pass through it.
    goToNode: (node) => {
      const { game } = viewer.nav;
      const path = [];
      for (let n = node; n && n !== game.root; n = n.parent) path.push(n);
      path.push(game.root);
      path.reverse();
      let same = 1;
      while (same < path.length && game.line[same] === path[same]) same++;
      if (same < path.length) {
        for (let k = same; k < path.length; k++) {
          const parent = path[k - 1];
          if (parent.more !== null) game.choices.set(parent, parent.first === path[k] ? 0 : 1 + parent.more.indexOf(path[k]));
        }
        game.extendLine(same, path[same]);
      }
      viewer.act.goTo(path.length - 1);
    },
    // Only a pending jump takes Escape; otherwise it is the browser's.
    stopWork: () => {
      const { nav } = viewer;
      if (!nav.cancel()) return false;
      viewer.setState({ tick: viewer.state.tick + 1, message: readingTexts[viewer.props.lang].stopped(nav.index) });
      return true;
    },
    ring: (vertex) => viewer.setState({ ring: vertex && { node: viewer.nav.node, vertex } }),
    commentStep: (delta) => {
      const { nav } = viewer;
      if (!nav.game || !nav.record.names?.has('C')) return false;
      const to = commentedIndex(nav.game.line, nav.target ?? nav.index, delta);
      if (to < 0) viewer.setState({ message: readingTexts[viewer.props.lang].noComment(delta > 0) });
      else viewer.act.goTo(to);
      return true;
    },
  };
}

// How far a far jump has got, while one is pending: a progress bar and the position
// reached. It is drawn on its own between the jump's slices, a few times a second:
// drawing the whole page each time made a jump of a million moves take half as long
// again.
let progressBar = null; // the one shown
let progressShown = 0;

class WorkProgress extends Component {
  componentDidMount() {
    progressBar = this;
  }

  componentWillUnmount() {
    if (progressBar === this) progressBar = null;
  }

  render({ nav, lang }) {
    const progress = nav.progress();
    if (!progress) return null;
    const { reached, target } = progress;
    const words = readingTexts[lang].progress(reached, target);
    return h('div', { class: 'kv-progress' },
      h('progress', { max: target, value: reached, 'aria-valuemin': 0, 'aria-valuemax': target, 'aria-valuenow': reached, 'aria-label': words }),
      h('p', { class: 'kv-progress-text' }, words));
  }
}

export function workProgress(viewer) {
  return viewer.nav.busy ? h(WorkProgress, { nav: viewer.nav, lang: viewer.props.lang }) : null;
}

// Between two slices of a far jump.
export function showProgress() {
  const now = performance.now();
  if (now - progressShown < 100) return;
  progressShown = now;
  progressBar?.forceUpdate();
}

// The point ringed on the board, while the link that asks for it is still shown.
export function ringed(viewer) {
  const ring = viewer.state.ring;
  return ring && ring.node === viewer.nav.node ? ring.vertex : null;
}

function link(piece, r, names, game, act) {
  let vertex = piece.point;
  let index = -1;
  let title;
  if (piece.move !== undefined) {
    index = moveIndex(game.moveNumbers, piece.move);
    vertex = moveOf(game.line[index], game.width, game.height)?.vertex ?? null;
    title = r.moveLink(piece.move);
  } else {
    title = r.pointLink(names.point(vertex, game.height));
  }
  const show = () => act.ring(vertex);
  const hide = () => act.ring(null);
  return h('button', {
    type: 'button', class: piece.move !== undefined ? 'kv-ref kv-ref-move' : 'kv-ref', title,
    onMouseEnter: show, onFocus: show, onMouseLeave: hide, onBlur: hide,
    onClick: index >= 0 ? () => act.goTo(index) : show,
  }, piece.text);
}

// The map of variations (for a game that has some) and the comment.
export function readingPanel(viewer, t, names) {
  const { nav, act } = viewer;
  const lang = viewer.props.lang;
  return [h(TreeMap, { nav, lang, go: act.goToNode, tick: viewer.state.tick }), linkedComment(t, lang, names, nav, act)];
}

// The comment box (or nothing, at a position without a comment) and, for a record with
// comments, the steps between commented positions.
export function linkedComment(t, lang, names, nav, act) {
  const r = readingTexts[lang];
  const { game, node } = nav;
  const values = node.get('C');
  const steps = nav.record.names?.has('C') && h('div', { class: 'kv-comment-steps' },
    [[-1, r.previousComment, '‹ '], [1, r.nextComment, ' ›']].map(([delta, name, arrow]) => h('button', {
      type: 'button', class: delta < 0 ? 'kv-previous-comment' : 'kv-next-comment', title: r.commentKeys,
      onClick: () => act.commentStep(delta),
    }, delta < 0 ? arrow + name : name + arrow)));
  if (!values) return steps;
  const text = limited(values.join('\n'), longestComment, t, commentText);
  const pieces = commentLinks(text, {
    width: game.width, height: game.height, lastMove: game.moveNumbers[game.line.length - 1],
    labels: labelsOf(node.get('LB'), game.width, game.height, sgfPoint),
  });
  return [steps, h('section', { class: 'kv-comment-box' },
    h('h2', null, t.comment),
    h('div', { class: 'kv-comment', lang: languageOf(text) },
      pieces.map((piece) => (piece.point || piece.move ? link(piece, r, names, game, act) : piece.text))))];
}
