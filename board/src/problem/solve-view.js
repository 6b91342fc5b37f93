// Solving a problem on the board page: the board cropped to the problem's part, the
// reader's moves by click, tap or keys (a cursor moved with the arrows, Enter or Space to
// play), the opponent's replies after a short pause, and the verdict with the line's
// comment at its end, announced through a live region. Nothing of the answer shows before
// the reader plays: no move numbers, no variation marks, no comment from inside the tree.
import { h, Component } from 'preact';
import { cell, edge, fitVertexSize } from '../board-drawing.js';
import { BoardView } from '../board-view.js';
import { Answers } from './answers.js';
import { Attempt } from './attempt.js';
import { cropOf } from './detect.js';
import { keepSolved, solvedGames, tellHost } from './report.js';
import { problemTexts } from './texts.js';
import { shownComment } from './verdicts.js';

const replyPause = 450;
const answerPause = 700;
const longestComment = 20000;

// The Solve / Replay switch, shown in both modes.
export function modeSwitch(lang, solving, choose) {
  const pt = problemTexts(lang);
  return h('div', { class: 'kv-mode', role: 'group', 'aria-label': pt.mode },
    [[true, pt.solve], [false, pt.replay]].map(([solve, label]) => h('button', {
      type: 'button', 'aria-pressed': solving === solve ? 'true' : 'false', onClick: () => choose(solve),
    }, label)));
}

export class ProblemView extends Component {
  constructor(props) {
    super(props);
    const { game } = props;
    this.answers = new Answers(game.root, game.width, game.height);
    this.attempt = null;
    this.timer = null;
    this.state = { tick: 0, message: '', cursor: null, hint: null, all: false, solved: solvedGames().has(props.gameIndex + 1) };
    this.onKey = this.onKey.bind(this);
  }

  componentDidMount() {
    document.addEventListener('keydown', this.onKey);
    // A large tree is read a slice at a time, so that the page keeps answering.
    const slice = () => {
      if (!this.answers.work(performance.now() + 20)) {
        this.timer = setTimeout(slice, 0);
        return;
      }
      this.timer = null;
      const { game } = this.props;
      this.crop = cropOf(game.root, game.width, game.height, this.answers.box);
      this.attempt = new Attempt(this.answers, game.width, game.height);
      this.changed('');
    };
    slice();
  }

  componentWillUnmount() {
    document.removeEventListener('keydown', this.onKey);
    clearTimeout(this.timer);
  }

  changed(message, extra = {}) {
    this.setState({ tick: this.state.tick + 1, message, ...extra });
  }

  colour(sign) {
    const pt = problemTexts(this.props.lang);
    return sign > 0 ? pt.black : pt.white;
  }

  pointName(vertex) {
    return vertex ? this.props.names.point(vertex, this.props.game.height) : problemTexts(this.props.lang).pass;
  }

  // The reader plays at `vertex` (null: a pass).
  play(vertex) {
    const { attempt } = this;
    if (!attempt || this.timer !== null) return;
    const pt = problemTexts(this.props.lang);
    const result = attempt.play(vertex);
    if (result.kind === 'illegal') return this.changed(pt.illegal[result.why]);
    if (result.kind === 'refused') return this.changed(pt.refused);
    const said = pt.yourMove(this.colour(this.answers.solver), this.pointName(vertex));
    this.changed(said, { hint: null });
    this.afterMove(said);
  }

  // Replies after a pause until it is the reader's turn or the line ends.
  afterMove(said) {
    const { attempt } = this;
    if (attempt.state === 'reply') {
      this.timer = setTimeout(() => {
        this.timer = null;
        const node = attempt.reply();
        const move = attempt.last;
        const pt = problemTexts(this.props.lang);
        const text = node && move && (node.has('B') || node.has('W'))
          ? (move.vertex ? pt.reply(this.colour(move.sign), this.pointName(move.vertex)) : pt.passes(this.colour(move.sign)))
          : '';
        this.changed(text);
        this.afterMove(text);
      }, replyPause);
      return;
    }
    if (attempt.ended) this.end(said);
  }

  // The line's end: the verdict; kept and told to a host page unless the answer was shown.
  end(said, shown = false) {
    const pt = problemTexts(this.props.lang);
    const { attempt, answers } = this;
    const { state } = attempt;
    const verdict = attempt.outside ? pt.outside : pt[state];
    let message = `${said} ${verdict}`.trim();
    if (shown) return this.changed(`${pt.answerShown} ${verdict}`);
    if (this.state.all && state === 'right') {
      const total = answers.rightEnds.length;
      message += ' ' + (attempt.found.size >= total ? pt.allFound : pt.found(attempt.found.size, total));
    }
    const game = this.props.gameIndex + 1;
    if (state === 'right') keepSolved(game);
    tellHost(state === 'right' ? 'solved' : state === 'wrong' ? 'failed' : 'ended', game, this.props.title);
    this.changed(message, state === 'right' ? { solved: true } : {});
  }

  retry() {
    clearTimeout(this.timer);
    this.timer = null;
    this.attempt.restart();
    this.changed('', { hint: null });
  }

  back() {
    clearTimeout(this.timer);
    this.timer = null;
    if (this.attempt.back()) this.changed('', { hint: null });
  }

  hint() {
    const pt = problemTexts(this.props.lang);
    const moves = this.attempt.hint();
    if (moves.length === 0) return this.changed(pt.noHint, { hint: null });
    this.changed(pt.hintShown, { hint: hintArea(moves, this.props.game) });
  }

  // Plays a right line from the start, a move at a time.
  showAnswer() {
    const { attempt } = this;
    const path = attempt.answer();
    const pt = problemTexts(this.props.lang);
    if (!path) return this.changed(pt.noRight);
    this.retry();
    this.changed(pt.answerShown);
    const step = (i) => {
      while (i < path.length && path[i].parent !== attempt.node) i++;
      if (i >= path.length) {
        this.timer = null;
        return this.end('', true);
      }
      attempt.follow(path[i]);
      const move = attempt.last;
      this.changed(move ? (move.vertex ? pt.reply(this.colour(move.sign), this.pointName(move.vertex)) : pt.passes(this.colour(move.sign))) : '');
      this.timer = setTimeout(() => step(i + 1), answerPause);
    };
    this.timer = setTimeout(() => step(0), answerPause);
  }

  // A click or a tap on the board: the point under it.
  onBoardClick(event) {
    const svg = event.currentTarget.querySelector('svg');
    if (!svg) return;
    const rect = svg.getBoundingClientRect();
    const box = svg.viewBox.baseVal;
    const ux = box.x + ((event.clientX - rect.left) / rect.width) * box.width;
    const uy = box.y + ((event.clientY - rect.top) / rect.height) * box.height;
    const x = Math.round((ux - edge) / cell);
    const y = Math.round((uy - edge) / cell);
    const { width, height } = this.props.game;
    if (x >= 0 && y >= 0 && x < width && y < height) this.play([x, y]);
  }

  onKey(event) {
    if (event.altKey || event.ctrlKey || event.metaKey || event.defaultPrevented || !this.attempt) return;
    const tag = event.target?.tagName;
    if (tag === 'SELECT' || tag === 'TEXTAREA' || tag === 'INPUT' || event.target?.isContentEditable) return;
    const moves = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
    const { game } = this.props;
    const area = this.crop ?? { x0: 0, y0: 0, x1: game.width - 1, y1: game.height - 1 };
    if (moves[event.key]) {
      const [dx, dy] = moves[event.key];
      const [x, y] = this.state.cursor ?? [Math.round((area.x0 + area.x1) / 2), Math.round((area.y0 + area.y1) / 2)];
      const cursor = this.state.cursor ? [Math.max(area.x0, Math.min(area.x1, x + dx)), Math.max(area.y0, Math.min(area.y1, y + dy))] : [x, y];
      const sign = this.attempt.board.get(cursor);
      this.setState({ cursor, where: `${this.pointName(cursor)}${sign ? ', ' + this.colour(sign) : ''}` });
      event.preventDefault();
    } else if ((event.key === 'Enter' || event.key === ' ') && tag !== 'BUTTON' && tag !== 'A' && this.state.cursor) {
      event.preventDefault();
      if (!event.repeat) this.play(this.state.cursor);
    }
  }

  render({ game, lang, names, embedded, collection }, { message, cursor, hint, all, solved, where }) {
    const pt = problemTexts(lang);
    const { attempt, answers } = this;
    const board = attempt ? attempt.board : game.boardAt(0);
    const markerMap = board.signMap.map((row) => row.map(() => null));
    const last = attempt?.last;
    if (last?.vertex && attempt.node !== answers.root) markerMap[last.vertex[1]][last.vertex[0]] = { type: 'point' };
    if (cursor) markerMap[cursor[1]][cursor[0]] = { type: 'selected' };
    const crop = this.crop ?? null;
    const shown = crop ? { width: crop.x1 - crop.x0 + 2, height: crop.y1 - crop.y0 + 2 } : game;
    const ended = attempt?.ended;
    // The problem's own words (the root's comment) until the reader plays; a line's at its end.
    const rootComment = shownComment((game.root.get('C')?.[0] ?? '').slice(0, longestComment));
    const comments = ended && !attempt.outside ? lineComments(attempt) : (!attempt || attempt.history.length === 0) && rootComment ? [rootComment] : [];
    const control = (label, action, disabled = false, pressed) => h('button', {
      type: 'button', disabled, onClick: action, 'aria-pressed': pressed === undefined ? null : String(pressed),
    }, label);
    return h('div', { class: 'kv-main kv-problem' },
      h('div', { class: 'kv-board-area', onClick: (e) => this.onBoardClick(e) },
        h(BoardView, {
          signMap: board.signMap, markerMap, dimmed: hint ?? [], vertexSize: fitVertexSize(shown, embedded), naming: names,
          label: `${pt.board(game.width, game.height)}. ${pt.cursor}`, view: crop,
        })),
      h('div', { class: 'kv-panel' },
        modeSwitch(lang, true, this.props.chooseMode),
        h('p', { class: 'kv-status kv-to-play' }, pt.toPlay(answers.solver > 0), solved && h('span', { class: 'kv-solved' }, ` · ${pt.solved}`)),
        h('p', { class: 'kv-problem-message', 'aria-live': 'polite', 'aria-atomic': 'true' }, attempt ? message : pt.reading),
        h('p', { class: 'kv-hint', 'aria-live': 'polite' }, cursor ? where : pt.cursor),
        comments.length > 0 && h('div', { class: 'kv-comment' }, comments.join('\n\n')),
        attempt && h('div', { class: 'kv-play' },
          control(pt.pass, () => this.play(null), attempt.state !== 'play'),
          control(pt.back, () => this.back(), attempt.history.length === 0),
          control(pt.retry, () => this.retry()),
          control(pt.hint, () => this.hint(), attempt.state !== 'play'),
          control(pt.answer, () => this.showAnswer(), answers.rightEnds.length === 0),
          control(pt.all, () => this.setState({ all: !all }), answers.rightEnds.length < 2, all)),
        attempt && h('p', { class: 'kv-hint kv-read-by' },
          answers.rightEnds.length === 0 ? pt.noRight + ' ' : '',
          pt.readBy(answers.conventions.map((c) => pt.conventions[c]).join(', '))),
        collection && collection.count > 1 && h('div', { class: 'kv-play kv-collection' },
          control(pt.previous, () => collection.choose(collection.index - 1), collection.index === 0),
          h('span', null, pt.problemOf(collection.index + 1, collection.count)),
          control(pt.next, () => collection.choose(collection.index + 1), collection.index >= collection.count - 1))));
  }
}

// The comments of the line from the reader's last move to its end (the comment on the
// reader's own move too, which the reply would otherwise hide).
function lineComments(attempt) {
  const stop = attempt.history.length > 0 ? attempt.history[attempt.history.length - 1].node : null;
  const out = [];
  for (let node = attempt.node; node && node !== stop && node.parent; node = node.parent) {
    const c = node.get('C');
    if (c) {
      const text = shownComment(c[0].slice(0, longestComment));
      if (text) out.push(text);
    }
  }
  return out.reverse();
}

// The points outside the area of the next right moves (two lines around them), which the
// board dims.
function hintArea(moves, game) {
  const xs = moves.map((v) => v[0]);
  const ys = moves.map((v) => v[1]);
  const x0 = Math.min(...xs) - 2;
  const x1 = Math.max(...xs) + 2;
  const y0 = Math.min(...ys) - 2;
  const y1 = Math.max(...ys) + 2;
  const out = [];
  for (let y = 0; y < game.height; y++) for (let x = 0; x < game.width; x++) if (x < x0 || x > x1 || y < y0 || y > y1) out.push([x, y]);
  return out;
}
