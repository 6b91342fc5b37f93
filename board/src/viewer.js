// The page's viewer: the board, the controls, the game's texts, the choice of game and of
// text encoding. Every text from the record reaches the page as a text node.
import { h, Component } from 'preact';
import { follow, hasFlag, itemValue, pathOf, readItems, readMove, withItem, writeItems, writeMove } from './address.js';
import { Autoplay } from './autoplay.js';
import { BoardView } from './board-view.js';
import { naming } from './coords.js';
import { choices, decode, detect } from './encoding.js';
import { Game, moveOf, variationLetter } from './game.js';
import { drawSheets } from './print.js';
import { readGameTrees } from './sgf-read.js';
import { copyText, saveRecord, savePicture } from './share.js';
import { simpleText, text as commentText } from './sgf-values.js';
import { texts } from './texts.js';
import { NumberControls, PlayControls, ShareControls } from './tools.js';

const infoOrder = ['PB', 'BR', 'PW', 'WR', 'EV', 'GN', 'DT', 'PC', 'KM', 'HA', 'RE', 'RU'];
const longestComment = 100000;
const longestInfo = 2000;
const longestRawText = 20000;
const listedVariations = 52;
const listedGames = 500;
const playAtOnce = 3000; // nodes played for a step before the page answers; more are played in slices
const addressDelay = 300; // the address follows the reader once they pause (browsers limit how often it may change)

// A long text is shown up to a limit, followed by a note of how much was left out. The
// limit applies to the record's text before its escapes are read, so that a hostile
// value of megabytes costs no more than one of the limit's length.
function limited(raw, limit, t, read = (text) => text) {
  return raw.length <= limit ? read(raw) : read(raw.slice(0, limit)) + '\n' + t.more(raw.length - limit);
}

function read(decoded) {
  const { games, cutOff } = readGameTrees(decoded.text);
  return { ...decoded, games, cutOff };
}

// The size of a point in pixels that lets the board fit the window: beside the panel on
// a wide screen, the full width on a narrow one. (The window's inner size needs no layout,
// which reading an element's size would force before the page is drawn.)
// In a frame the board leaves room for the controls within the frame's height.
function fitVertexSize(width, height, embedded) {
  const vw = window.innerWidth || 800;
  const vh = window.innerHeight || 600;
  const wide = embedded ? vw >= vh * 1.25 : vw >= 760;
  const room = embedded ? (wide ? [vw - 250, vh - 8] : [vw - 8, vh - 150])
    : wide ? [vw - 380, vh - 24] : [vw - 12, Math.max(vh - 60, vw)];
  const side = Math.min(room[0] / (width + 2.8), room[1] / (height + 2.8));
  return Math.max(6, Math.min(48, Math.floor(side)));
}

export class Viewer extends Component {
  constructor(props) {
    super(props);
    const decoded = detect(props.bytes);
    const record = read(decoded);
    // The position the address names: a game of the record, a position in it.
    const items = readItems(window.location.hash);
    const notes = [];
    let gameIndex = 0;
    const gameValue = itemValue(items, 'game');
    if (gameValue !== undefined) {
      const n = /^\d{1,9}$/.test(gameValue ?? '') ? Number(gameValue) : 0;
      if (n >= 1 && n <= record.games.length) gameIndex = n - 1;
      else notes.push(texts[props.lang].noSuchGame(gameValue ?? ''));
    }
    this.state = this.stateFor(record, gameIndex);
    let opening = 0;
    const moveValue = itemValue(items, 'move');
    if (moveValue !== undefined && this.state.game) {
      const path = readMove(moveValue);
      const index = path && follow(this.state.game, path);
      if (index === null || index === undefined) notes.push(texts[props.lang].noSuchMove(moveValue ?? ''));
      else opening = index;
    }
    this.state.addressNotes = notes;
    this.state.numbers = false;
    this.state.numbersLast = 'all';
    this.state.perFigure = 100;
    this.state.delay = 2000;
    this.state.playing = false;
    this.state.message = null;
    this.state.vertexSize = this.state.game ? fitVertexSize(this.state.game.width, this.state.game.height, props.embedded) : 24;
    this.wheel = 0;
    this.target = null; // where a jump that is being worked out goes
    this.working = false;
    this.swipe = null;
    this.opening = opening;
    this.written = window.location.hash; // the address as the page last wrote it
    this.addressTimer = null;
    this.autoplay = new Autoplay({
      game: () => this.state.game,
      step: () => {
        const to = Math.min(this.state.index + 1, this.state.game.line.length - 1);
        this.goTo(to);
        return to;
      },
      onStop: (reason) => {
        const t = texts[this.props.lang];
        const said = { end: t.stoppedAtEnd, branch: t.stoppedAtBranch, paused: t.paused }[reason];
        this.setState({ playing: false, message: said });
      },
    });
    this.onKey = this.onKey.bind(this);
    this.onResize = this.onResize.bind(this);
    this.onHashChange = this.onHashChange.bind(this);
    this.onBeforePrint = this.onBeforePrint.bind(this);
  }

  stateFor(record, gameIndex) {
    this.target = null;
    const root = record.games[gameIndex];
    // tick counts the changes of the line the reader follows, which the game keeps itself.
    return { record, gameIndex, game: root ? new Game(root) : null, index: 0, tick: 0 };
  }

  componentDidMount() {
    document.addEventListener('keydown', this.onKey);
    window.addEventListener('resize', this.onResize);
    window.addEventListener('hashchange', this.onHashChange);
    window.addEventListener('beforeprint', this.onBeforePrint);
    // A far position is worked out in slices, as a jump there would be.
    if (this.opening !== 0) this.goTo(this.opening);
  }

  componentWillUnmount() {
    document.removeEventListener('keydown', this.onKey);
    window.removeEventListener('resize', this.onResize);
    window.removeEventListener('hashchange', this.onHashChange);
    window.removeEventListener('beforeprint', this.onBeforePrint);
    this.autoplay.stop(null);
    clearTimeout(this.addressTimer);
  }

  componentDidUpdate(previous, before) {
    const { index, tick, gameIndex, record } = this.state;
    if (index !== before.index || tick !== before.tick || gameIndex !== before.gameIndex || record !== before.record) this.keepAddress();
  }

  onResize() {
    const { game } = this.state;
    if (game) this.setState({ vertexSize: fitVertexSize(game.width, game.height, this.props.embedded) });
  }

  // The address of the position shown, with the other items of the address as they were.
  address() {
    const { game, index, gameIndex } = this.state;
    let items = readItems(window.location.hash);
    items = withItem(items, 'game', gameIndex > 0 ? String(gameIndex + 1) : undefined);
    items = withItem(items, 'move', game ? writeMove(pathOf(game, index)) : undefined);
    return writeItems(items);
  }

  // Keeps the address in step with the position, replacing the history's entry rather
  // than adding one, once the reader stops for a moment.
  keepAddress() {
    clearTimeout(this.addressTimer);
    this.addressTimer = setTimeout(() => {
      const hash = this.address();
      if (hash === window.location.hash) return;
      this.written = hash;
      try {
        window.history.replaceState(window.history.state, '', hash === '' ? window.location.pathname + window.location.search : hash);
      } catch {
        // Some frames (sandboxed, opaque origins) refuse it: the address stays as it was.
      }
    }, addressDelay);
  }

  // An address typed or pasted while the page is open: go where it says.
  onHashChange() {
    if (window.location.hash === this.written) return;
    this.written = window.location.hash;
    const { game } = this.state;
    if (!game) return;
    const value = itemValue(readItems(window.location.hash), 'move');
    if (value === undefined) return;
    const path = readMove(value);
    const index = path && follow(game, path);
    const t = texts[this.props.lang];
    if (index === null || index === undefined) {
      this.setState({ addressNotes: [t.noSuchMove(value ?? '')] });
      this.goTo(0);
    } else {
      this.setState({ addressNotes: [], tick: this.state.tick + 1 });
      this.goTo(index);
    }
  }

  sheetProps() {
    const { game, perFigure } = this.state;
    if (!game) return null;
    const lang = this.props.lang;
    return { root: game.root, perFigure: perFigure === 'all' ? Infinity : perFigure, title: this.props.title, t: texts[lang], names: naming[lang] };
  }

  onBeforePrint() {
    const container = this.props.printContainer;
    if (container) drawSheets(container, this.sheetProps());
  }

  print() {
    this.onBeforePrint();
    window.print();
  }

  togglePlay() {
    const { game, index, delay } = this.state;
    if (!game) return;
    const t = texts[this.props.lang];
    if (this.autoplay.playing) {
      this.autoplay.stop();
      return;
    }
    if (this.autoplay.start(index, delay)) this.setState({ playing: true, message: t.playing });
  }

  setSpeed(delay) {
    this.autoplay.setDelay(delay);
    this.setState({ delay });
  }

  // The name of a picture: the page's name and the position's address ("game-87").
  pictureName() {
    const { game, index } = this.state;
    return `${this.props.title}-${writeMove(pathOf(game, index))}`;
  }

  savePicture(kind) {
    const { game, index } = this.state;
    const t = texts[this.props.lang];
    const board = game.boardAt(index);
    const position = { signMap: board.signMap, markerMap: game.markers(index, board, this.numbersShown()), naming: naming[this.props.lang] };
    savePicture(kind, this.pictureName(), position, `${this.props.title} – ${this.statusText(t, naming[this.props.lang], game.line[index], index)}`)
      .then((file) => this.setState({ message: t.saved(file) }), (error) => this.setState({ message: `${t.failed} ${error.message}` }));
  }

  saveRecord() {
    saveRecord(this.props.title, this.props.bytes);
    this.setState({ message: texts[this.props.lang].saved(`${this.props.title}.sgf`) });
  }

  copyLink() {
    const t = texts[this.props.lang];
    const url = window.location.href.replace(/#.*$/, '') + this.address();
    copyText(url).then((copied) => this.setState({ message: copied ? t.copied : t.notCopied }));
  }

  numbersShown() {
    const { numbers, numbersLast } = this.state;
    return !numbers ? 0 : numbersLast === 'all' ? Infinity : numbersLast;
  }

  goTo(index) {
    const { game } = this.state;
    if (!game) return;
    const to = Math.max(0, Math.min(game.line.length - 1, index));
    if (game.distance(to) > playAtOnce) {
      // A far jump in a long record is worked out a slice at a time, so that the page
      // keeps answering; the board moves once the position is known.
      this.target = to;
      if (!this.working) this.work();
      return;
    }
    this.target = null;
    if (to !== this.state.index) this.setState({ index: to });
  }

  work() {
    this.working = true;
    this.setState({ busy: true });
    const slice = () => {
      const { game } = this.state;
      // The line may have changed meanwhile (another variation chosen): it ends sooner.
      const to = this.target === null || !game ? null : Math.min(this.target, game.line.length - 1);
      if (to === null) {
        this.working = false;
        this.setState({ busy: false });
      } else if (game.advance(to, performance.now() + 25)) {
        this.working = false;
        this.target = null;
        this.setState({ index: to, busy: false });
      } else {
        setTimeout(slice, 0);
      }
    };
    setTimeout(slice, 0);
  }

  step(delta) {
    this.goTo((this.target ?? this.state.index) + delta);
  }

  // Up and Down choose among the next moves when the position has variations.
  chooseVariation(delta) {
    const { game, index } = this.state;
    const node = game?.line[index];
    if (!node || node.childCount < 2) return;
    const n = node.childCount;
    game.choose(index, (game.chosen(index) + delta + n) % n);
    this.setState({ tick: this.state.tick + 1 });
  }

  pickVariation(child) {
    const { game, index } = this.state;
    game.choose(index, child);
    this.setState({ tick: this.state.tick + 1, index: index + 1 });
  }

  onKey(event) {
    if (event.altKey || event.ctrlKey || event.metaKey || event.defaultPrevented) return;
    const target = event.target;
    const tag = target?.tagName;
    // Fields that take these keys themselves keep them (the slider moves the board anyway).
    if (tag === 'SELECT' || tag === 'TEXTAREA' || (tag === 'INPUT' && target.type !== 'checkbox')) return;
    // Space plays or pauses, except on a button or a checkbox, which Space presses.
    if (event.key === ' ' && (tag === 'BUTTON' || tag === 'INPUT' || event.repeat)) return;
    const actions = {
      ' ': () => this.togglePlay(),
      ArrowLeft: () => this.step(-1),
      ArrowRight: () => this.step(1),
      Home: () => this.goTo(0),
      End: () => this.goTo(Infinity),
      PageUp: () => this.step(-10),
      PageDown: () => this.step(10),
      ArrowUp: () => this.chooseVariation(-1),
      ArrowDown: () => this.chooseVariation(1),
    };
    const action = actions[event.key];
    if (!action) return;
    event.preventDefault();
    action();
  }

  onWheel(event) {
    event.preventDefault();
    // Trackpads send many small deltas, wheels a few large ones: one step per notch.
    this.wheel += event.deltaMode === 0 ? event.deltaY : event.deltaY * 40;
    if (Math.abs(this.wheel) < 40) return;
    this.step(this.wheel > 0 ? 1 : -1);
    this.wheel = 0;
  }

  // A swipe across the board (a touch or a pen; the page lets the browser scroll only
  // vertically there) steps: to the left forward, to the right back.
  onPointerDown(event) {
    this.swipe = event.pointerType === 'mouse' ? null : [event.clientX, event.clientY];
  }

  onPointerUp(event) {
    if (!this.swipe || event.pointerType === 'mouse') return;
    const dx = event.clientX - this.swipe[0];
    const dy = event.clientY - this.swipe[1];
    this.swipe = null;
    if (Math.abs(dx) > 40 && Math.abs(dx) > 1.5 * Math.abs(dy)) this.step(dx < 0 ? 1 : -1);
  }

  chooseEncoding(encoding) {
    const decoded = { encoding, how: 'chosen', text: decode(this.props.bytes, encoding) };
    const record = read(decoded);
    const gameIndex = Math.min(this.state.gameIndex, Math.max(0, record.games.length - 1));
    const index = this.state.index;
    this.autoplay.stop(null);
    const next = this.stateFor(record, gameIndex);
    next.playing = false;
    // The same record read anew: stay at the same position when it still exists.
    if (next.game) next.index = Math.min(index, next.game.line.length - 1);
    this.setState(next);
  }

  chooseGame(gameIndex) {
    this.autoplay.stop(null);
    const next = this.stateFor(this.state.record, gameIndex);
    next.playing = false;
    next.vertexSize = fitVertexSize(next.game.width, next.game.height, this.props.embedded);
    this.setState(next);
  }

  render(props, state) {
    const lang = props.lang;
    const t = texts[lang];
    return h('div', { class: 'kv-page' },
      h('h1', { class: 'kv-title' }, props.title),
      state.game ? this.renderGame(t, naming[lang]) : this.renderNoGame(t),
      this.renderChoices(t));
  }

  renderNoGame(t) {
    const { record } = this.state;
    return h('div', { class: 'kv-nogame' },
      h('p', { class: 'kv-notice', role: 'status' }, t.noGame),
      record.text.trim() !== '' && h('p', null, t.textShown),
      record.text.trim() !== '' && h('pre', { class: 'kv-raw' }, limited(record.text, longestRawText, t)));
  }

  renderGame(t, names) {
    const { game, index, numbers, numbersLast, vertexSize, record, playing, delay, perFigure, message } = this.state;
    const board = game.boardAt(index);
    const node = game.line[index];
    const last = game.line.length - 1;
    const notices = [...this.state.addressNotes];
    if (record.cutOff) notices.push(t.cutOff);
    if (game.badSize !== null) notices.push(t.badSize(game.badSize));

    return h('div', { class: 'kv-main' },
      notices.length > 0 && h('div', { class: 'kv-notices' }, notices.map((n) => h('p', { class: 'kv-notice' }, n))),
      h('div', {
        class: 'kv-board-area',
        onWheel: (e) => this.onWheel(e),
        onPointerDown: (e) => this.onPointerDown(e),
        onPointerUp: (e) => this.onPointerUp(e),
      },
        h(BoardView, {
          signMap: board.signMap,
          markerMap: game.markers(index, board, this.numbersShown()),
          vertexSize,
          naming: names,
          label: t.board(game.width, game.height),
        })),
      h('div', { class: 'kv-panel' },
        h('p', { class: 'kv-status', 'aria-live': 'polite', 'aria-atomic': 'true' }, this.state.busy ? t.working : this.statusText(t, names, node, index)),
        h('p', { class: 'kv-captures' }, t.captures(board.getCaptures(1), board.getCaptures(-1))),
        this.renderButtons(t, index, last),
        h('label', { class: 'kv-slider' },
          h('span', null, t.slider),
          h('input', {
            type: 'range', min: 0, max: last, step: 1, value: index,
            'aria-valuetext': t.position(index, last),
            onInput: (e) => this.goTo(Number(e.currentTarget.value)),
          })),
        h(PlayControls, {
          t, playing, delay, disabled: !playing && index === last,
          onToggle: () => this.togglePlay(), onSpeed: (d) => this.setSpeed(d),
        }),
        h(NumberControls, {
          t, shown: numbers, last: numbersLast,
          onShown: (on) => this.setState({ numbers: on }), onLast: (n) => this.setState({ numbers: true, numbersLast: n }),
        }),
        this.renderVariations(t, names, node, index),
        this.renderComment(t, node),
        this.renderInfo(t),
        h(ShareControls, {
          t, perFigure, message,
          onPerFigure: (n) => this.setState({ perFigure: n }),
          onPrint: () => this.print(),
          onPicture: (kind) => this.savePicture(kind),
          onRecord: () => this.saveRecord(),
          onLink: () => this.copyLink(),
        })));
  }

  statusText(t, names, node, index) {
    const { game } = this.state;
    const move = moveOf(node, game.width, game.height);
    const n = game.moveNumbers[index];
    if (!move) return index === 0 ? t.start : t.setup;
    const colour = t.colour(move.sign);
    if (move.off) return t.offBoard(n, colour, move.off);
    if (!move.vertex) return t.pass(n, colour);
    return t.move(n, colour, names.point(move.vertex, game.height));
  }

  renderButtons(t, index, last) {
    const buttons = [
      ['first', 'M5 5h2v14H5zM19 5v14L8 12z', () => this.goTo(0), index === 0],
      ['back10', 'M12 5v14L3 12zM21 5v14l-9-7z', () => this.step(-10), index === 0],
      ['back', 'M16 5v14L6 12z', () => this.step(-1), index === 0],
      ['forward', 'M8 5v14l10-7z', () => this.step(1), index === last],
      ['forward10', 'M3 5v14l9-7zM12 5v14l9-7z', () => this.step(10), index === last],
      ['last', 'M5 5v14l11-7zM17 5h2v14h-2z', () => this.goTo(Infinity), index === last],
    ];
    return h('div', { class: 'kv-buttons' }, buttons.map(([name, path, action, disabled]) =>
      h('button', { type: 'button', class: `kv-${name}`, 'aria-label': t[name], title: t[name], disabled, onClick: action },
        h('svg', { viewBox: '0 0 24 24', width: 22, height: 22, 'aria-hidden': 'true', focusable: 'false' },
          h('path', { d: path, fill: 'currentColor' })))));
  }

  // The next moves to choose from; of very many, the ones around the chosen one.
  renderVariations(t, names, node, index) {
    const count = node.childCount;
    if (count < 2) return null;
    const { game } = this.state;
    const chosen = game.chosen(index);
    const from = Math.max(0, Math.min(count - listedVariations, chosen - listedVariations / 2));
    const listed = node.children.slice(from, from + listedVariations);
    return h('section', { class: 'kv-variations', 'aria-label': t.variations },
      h('h2', null, t.variations),
      h('p', { class: 'kv-hint' }, count > listed.length ? `${t.variationCount(count)} ${t.variationHint}` : t.variationHint),
      h('ul', null, listed.map((child, k) => {
        const i = from + k;
        const move = moveOf(child, game.width, game.height);
        const where = !move ? '' : move.vertex ? `${t.colour(move.sign)} ${names.point(move.vertex, game.height)}` : `${t.colour(move.sign)} ${t.passWord}`;
        return h('li', { key: i }, h('button', {
          type: 'button', class: 'kv-variation', 'aria-pressed': i === chosen ? 'true' : 'false',
          onClick: () => this.pickVariation(i),
        }, `${variationLetter(i)}  ${where}`));
      })));
  }

  renderComment(t, node) {
    const values = node.get('C');
    if (!values) return null;
    const value = limited(values.join('\n'), longestComment, t, commentText);
    return h('section', { class: 'kv-comment-box' },
      h('h2', null, t.comment),
      h('div', { class: 'kv-comment' }, value));
  }

  renderInfo(t) {
    const root = this.state.game.root;
    const rows = infoOrder.filter((name) => root.has(name)).map((name) =>
      [t.infoNames[name], limited(root.get(name).join(', '), longestInfo, t, simpleText)]);
    if (rows.length === 0) return null;
    return h('section', { class: 'kv-info' },
      h('h2', null, t.info),
      h('dl', null, rows.map(([name, value]) => [h('dt', null, name), h('dd', null, value)])));
  }

  renderChoices(t) {
    const { record, gameIndex } = this.state;
    const known = choices.some(([value]) => value === record.encoding) ? choices : [[record.encoding, record.encoding], ...choices];
    const name = known.find(([value]) => value === record.encoding)[1];
    return h('div', { class: 'kv-choices' },
      record.games.length > 1 && this.renderGameChoice(t),
      h('label', null,
        h('span', null, t.encoding),
        h('select', { class: 'kv-encoding-choice', value: record.encoding, onChange: (e) => this.chooseEncoding(e.currentTarget.value) },
          known.map(([value, label]) => h('option', { value }, label)))),
      h('p', { class: 'kv-encoding' }, t.encodingUsed(name, t.encodingHow[record.how])));
  }

  // A list of the games, or for a collection too long to list, the game's number.
  renderGameChoice(t) {
    const { record, gameIndex } = this.state;
    const count = record.games.length;
    if (count > listedGames) {
      return h('label', null,
        h('span', null, t.gameNumber(count)),
        h('input', {
          class: 'kv-game', type: 'number', min: 1, max: count, step: 1, value: gameIndex + 1,
          onChange: (e) => {
            const n = Math.round(Number(e.currentTarget.value));
            if (n >= 1 && n <= count) this.chooseGame(n - 1);
            else e.currentTarget.value = String(this.state.gameIndex + 1);
          },
        }));
    }
    return h('label', null,
      h('span', null, t.game),
      h('select', { class: 'kv-game', value: String(gameIndex), onChange: (e) => this.chooseGame(Number(e.currentTarget.value)) },
        record.games.map((root, i) => h('option', { value: String(i) }, t.gameOption(i + 1, gameTitle(root))))));
  }
}

function gameTitle(root) {
  const pick = (name) => {
    const values = root.get(name);
    return values ? simpleText(values[0].slice(0, 200)).slice(0, 40) : '';
  };
  const players = [pick('PB'), pick('PW')].filter(Boolean).join(' – ');
  return players || pick('GN') || pick('EV') || pick('DT');
}
