// The page's viewer: the board and the panel beside it, drawn from the navigation
// (navigation.js) by the render functions in view/, and the keys, the wheel and swipes
// that move through the game; the address that names the position; playing by itself;
// printing, pictures, the record and links to take the game elsewhere.
import { h, Component } from 'preact';
import { follow, hasFlag, itemValue, pathOf, readItems, readMove, withItem, writeItems, writeMove } from './address.js';
import { Autoplay } from './autoplay.js';
import { keys } from './keys.js';
import { fitVertexSize } from './board-drawing.js';
import { BoardView } from './board-view.js';
import { naming } from './coords.js';
import { decode, detect } from './encoding.js';
import { afterFirstPaint } from './first-paint.js';
import { Navigation } from './navigation.js';
import { drawProblemSheets, modeSwitch, ProblemView, solveFrom, writeMode } from './problem/mode.js';
import { drawSheets } from './print.js';
import { copyText, savePicture, saveRecord } from './share.js';
import { texts } from './texts.js';
import { recordChoices } from './view/choices.js';
import { slider, stepButtons } from './view/controls.js';
import { numberControls, playControls } from './view/play.js';
import { captures, description, gameInfo, noGame, status, statusText, variations } from './view/record-texts.js';
import { readingActs, readingPanel, ringed, showProgress, textLanguage, workProgress } from './view/reading.js';
import { shareControls } from './view/share.js';
import { findPositionLink } from './view/find-position.js';

// The address follows the reader once they pause: browsers limit how often a page may
// change it, and holding a key down steps many times a second.
const addressDelay = 300;

export class Viewer extends Component {
  constructor(props) {
    super(props);
    const t = texts[props.lang];
    const words = () => texts[this.props.lang]; // the language may change meanwhile
    this.nav = new Navigation(props.bytes, detect(props.bytes, props.partial));
    this.items = readItems(window.location.hash);
    this.embedded = this.embed(this.items);
    // A large record's first view comes from its first part: the position the address
    // names is opened once the whole record is read.
    const notes = props.partial ? [] : this.openAddress(this.items, t);
    // tick counts the navigation's changes, which it keeps itself. Until `complete`, the
    // page shows the title, the board and the status alone: the first view, drawn before
    // any other work (the rest of a large record, the panel).
    this.state = {
      tick: 0, vertexSize: fitVertexSize(this.nav.game, this.embedded), notes, complete: false,
      showNumbers: false, numbersLast: 'all', playing: false, delay: 2000, perFigure: 100, message: null, solve: solveFrom(this.items, this.nav.game),
    };
    this.wheel = 0;
    this.working = false;
    this.swipe = null;
    this.written = window.location.hash; // the address as the page last wrote or read it
    this.addressTimer = null;
    this.onKey = this.onKey.bind(this);
    this.onResize = this.onResize.bind(this);
    this.onHashChange = this.onHashChange.bind(this);
    this.onBeforePrint = this.onBeforePrint.bind(this);
    const changed = () => this.setState({ tick: this.state.tick + 1 });
    const moved = (reached) => {
      if (!reached && this.nav.busy && !this.working) this.work();
      changed();
    };
    const said = (message) => this.setState({ message });
    this.autoplay = new Autoplay({
      game: () => this.nav.game,
      step: () => {
        moved(this.nav.step(1));
        return this.nav.index;
      },
      onStop: (reason) => this.setState({ playing: false, message: { end: words().stoppedAtEnd, branch: words().stoppedAtBranch, paused: words().paused }[reason] }),
    });
    const stopPlaying = () => {
      this.autoplay.stop(null);
      this.setState({ playing: false });
    };
    this.act = {
      goTo: (index) => moved(this.nav.goTo(index)),
      step: (delta) => moved(this.nav.step(delta)),
      // Only a position with variations takes Up and Down; elsewhere they scroll the page.
      chooseVariation: (delta) => {
        if (!this.nav.chooseVariation(delta)) return false;
        changed();
        return true;
      },
      pickVariation: (child) => this.nav.pickVariation(child) && changed(),
      showNumbers: (on) => this.setState({ showNumbers: on }),
      numbersLast: (n) => this.setState({ showNumbers: true, numbersLast: n }),
      chooseEncoding: (encoding) => {
        stopPlaying();
        this.nav.chooseEncoding(encoding);
        changed();
      },
      chooseGame: (index) => {
        stopPlaying();
        if (this.nav.chooseGame(index)) this.setState({ tick: this.state.tick + 1, vertexSize: fitVertexSize(this.nav.game, this.embedded) });
      },
      togglePlay: () => {
        if (!this.nav.game) return;
        if (this.autoplay.playing) this.autoplay.stop();
        else if (this.autoplay.start(this.nav.index, this.state.delay)) this.setState({ playing: true, message: words().playing });
      },
      speed: (delay) => {
        this.autoplay.setDelay(delay);
        this.setState({ delay });
      },
      perFigure: (n) => this.setState({ perFigure: n }),
      printSheets: () => {
        this.onBeforePrint();
        window.print();
      },
      savePicture: (kind) => this.savePicture(kind).then((file) => said(words().saved(file)), (error) => said(`${words().failed} ${error.message}`)),
      // The record's bytes as the page holds them (all of them: the panel shows once the
      // whole record is read).
      saveRecord: () => said(words().saved(saveRecord(props.title, this.nav.bytes))),
      solve: (solve) => this.setState({ solve }, () => { this.written = writeMode(solve, this.nav.game); }),
      copyLink: () => copyText(window.location.href.replace(/#.*$/, '') + this.address()).then((copied) => said(copied ? words().copied : words().notCopied)),
    };
    Object.assign(this.act, readingActs(this));
  }

  // In a frame, or when the address asks for it ("#embed"), the page drops its title and
  // fits the board and the controls into the window.
  embed(items) {
    const embedded = this.props.framed || hasFlag(items, 'embed');
    document.documentElement.classList.toggle('kv-embed', embedded);
    return embedded;
  }

  // Goes where the address says (a game of the record, a position in it); the notes to
  // show when the record has no such game or position.
  openAddress(items, t) {
    const notes = [];
    const gameValue = itemValue(items, 'game');
    if (gameValue !== undefined) {
      const n = /^\d{1,9}$/.test(gameValue ?? '') ? Number(gameValue) : 0;
      if (!this.nav.chooseGame(n - 1)) notes.push(t.noSuchGame(gameValue ?? ''));
    }
    const moveValue = itemValue(items, 'move');
    if (moveValue !== undefined && this.nav.game) {
      const path = readMove(moveValue);
      const index = path && follow(this.nav.game, path);
      if (index === null) {
        notes.push(t.noSuchMove(moveValue ?? ''));
        this.nav.goTo(0);
      } else {
        // A far position is worked out in slices once the page is drawn, as a jump would be.
        this.nav.goTo(index);
      }
    }
    return notes;
  }

  componentDidMount() {
    document.addEventListener('keydown', this.onKey);
    window.addEventListener('resize', this.onResize);
    window.addEventListener('hashchange', this.onHashChange);
    window.addEventListener('beforeprint', this.onBeforePrint);
    if (this.nav.busy) this.work();
    afterFirstPaint(() => this.complete());
    // Once the board shows: the page's description, for search engines and link previews.
    const meta = document.createElement('meta');
    meta.name = 'description';
    meta.content = description(texts[this.props.lang], this.props.title, this.nav.game?.root);
    document.head.append(meta);
  }

  componentWillUnmount() {
    document.removeEventListener('keydown', this.onKey);
    window.removeEventListener('resize', this.onResize);
    window.removeEventListener('hashchange', this.onHashChange);
    window.removeEventListener('beforeprint', this.onBeforePrint);
    this.autoplay.stop(null);
    clearTimeout(this.addressTimer);
  }

  componentDidUpdate(previousProps, previous) {
    if (this.state.tick !== previous.tick) this.keepAddress();
  }

  // Once the first view is painted: the rest of the page, and for a large record, which
  // the first view drew from its first part, the whole record (read when the browser has
  // reached the end of the page) and the position the address names in it.
  complete() {
    if (!this.props.partial) {
      this.completeWith(null, this.state.notes);
      return;
    }
    this.props.whole().then((bytes) => this.completeWith(bytes, []),
      (error) => this.completeWith(null, [`${texts[this.props.lang].failed} ${error?.message ?? String(error)}`]));
  }

  completeWith(bytes, notes) {
    if (this.props.partial) {
      if (bytes) {
        const { index, record } = this.nav;
        this.nav = record.how === 'chosen'
          ? new Navigation(bytes, { encoding: record.encoding, how: 'chosen', text: decode(bytes, record.encoding) })
          : new Navigation(bytes);
        this.nav.goTo(index);
      }
      notes = [...notes, ...this.openAddress(this.items, texts[this.props.lang])];
      if (this.nav.busy && !this.working) this.work();
    }
    this.shown = this.positionKey();
    this.setState({ complete: true, notes, tick: this.state.tick + 1, vertexSize: fitVertexSize(this.nav.game, this.embedded) });
  }

  onResize() {
    if (this.nav.game) this.setState({ vertexSize: fitVertexSize(this.nav.game, this.embedded) });
  }

  // What names the position shown: the game and the path to the position.
  positionKey() {
    const { nav } = this;
    return nav.game ? `${nav.gameIndex}:${writeMove(pathOf(nav.game, nav.index))}` : '';
  }

  // The address of the position shown, with the address's other items as they were.
  address() {
    const { nav } = this;
    let items = readItems(window.location.hash);
    items = withItem(items, 'game', nav.gameIndex > 0 ? String(nav.gameIndex + 1) : undefined);
    items = withItem(items, 'move', nav.game ? writeMove(pathOf(nav.game, nav.index)) : undefined);
    return writeItems(items);
  }

  // Keeps the address in step with the position, replacing the history's entry rather
  // than adding one, once the reader stops for a moment.
  keepAddress() {
    clearTimeout(this.addressTimer);
    this.addressTimer = setTimeout(() => {
      if (this.nav.busy || !this.state.complete) return; // written when the position arrives
      // Only a move writes the address: a page opened with none keeps none until then.
      const key = this.positionKey();
      if (key === this.shown) return;
      this.shown = key;
      const hash = this.address();
      if (hash === window.location.hash) return;
      this.written = hash;
      try {
        window.history.replaceState(window.history.state, '', hash === '' ? window.location.pathname + window.location.search : hash);
      } catch {
        // Some frames (sandboxed, of no origin) refuse it: the address stays as it was.
      }
    }, addressDelay);
  }

  // An address typed or pasted while the page is open: go where it says.
  onHashChange() {
    if (window.location.hash === this.written) return;
    this.written = window.location.hash;
    const items = readItems(window.location.hash);
    this.items = items;
    this.embedded = this.embed(items);
    const notes = this.openAddress(items, texts[this.props.lang]);
    if (this.nav.busy && !this.working) this.work();
    this.shown = this.positionKey();
    this.setState({ solve: solveFrom(items, this.nav.game), notes, tick: this.state.tick + 1, vertexSize: fitVertexSize(this.nav.game, this.embedded) });
  }

  // The kifu sheets, drawn at once into their own block: the browser prints as soon as
  // the handler that asked for it returns.
  onBeforePrint() {
    const { game } = this.nav;
    const lang = this.props.lang;
    const perFigure = this.state.perFigure === 'all' ? Infinity : this.state.perFigure;
    if (this.props.printContainer) {
      (this.state.solve ? drawProblemSheets : drawSheets)(this.props.printContainer, game && { root: game.root, perFigure, title: this.props.title, t: texts[lang], names: naming[lang] ?? naming.en, games: this.nav.record.games, lang });
    }
  }

  numbersShown() {
    const { showNumbers, numbersLast } = this.state;
    return !showNumbers ? 0 : numbersLast === 'all' ? Infinity : numbersLast;
  }

  // Saves the position shown as NAME-MOVE.png or .svg (MOVE as the address names it).
  savePicture(kind) {
    const { nav } = this;
    const lang = this.props.lang;
    const board = nav.board();
    const position = { signMap: board.signMap, markerMap: nav.game.markers(nav.index, board, this.numbersShown()), naming: naming[lang] };
    const title = `${this.props.title} – ${statusText(texts[lang], naming[lang], nav)}`;
    return savePicture(kind, `${this.props.title}-${writeMove(pathOf(nav.game, nav.index))}`, position, title);
  }

  // Works out a far jump a slice at a time, so that the page keeps answering; the board
  // moves once the position is known.
  work() {
    this.working = true;
    const slice = () => {
      if (this.nav.work(performance.now() + 25)) {
        this.working = false;
        this.setState({ tick: this.state.tick + 1 });
      } else {
        showProgress();
        setTimeout(slice, 0);
      }
    };
    setTimeout(slice, 0);
  }

  onKey(event) {
    if (event.altKey || event.ctrlKey || event.metaKey || event.defaultPrevented || this.state.solve) return;
    const target = event.target;
    const tag = target?.tagName;
    // Controls that take these keys themselves keep them: the lists of encodings and games,
    // the game's number, the slider (which moves the board itself).
    if (tag === 'SELECT' || tag === 'TEXTAREA' || (tag === 'INPUT' && target.type !== 'checkbox') || target?.isContentEditable) return;
    // Space presses a button or a checkbox that has focus; held down, it does nothing more.
    if (event.key === ' ' && (tag === 'BUTTON' || tag === 'INPUT' || event.repeat)) return;
    const action = keys[event.key];
    if (action && action(this.act) !== false) event.preventDefault();
  }

  onWheel(event) {
    event.preventDefault();
    // Trackpads send many small deltas, wheels a few large ones: one step per notch.
    this.wheel += event.deltaMode === 0 ? event.deltaY : event.deltaY * 40;
    if (Math.abs(this.wheel) < 40) return;
    this.act.step(this.wheel > 0 ? 1 : -1);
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
    if (Math.abs(dx) > 40 && Math.abs(dx) > 1.5 * Math.abs(dy)) this.act.step(dx < 0 ? 1 : -1);
  }

  render(props, { complete }) {
    const t = texts[props.lang];
    const { nav, act } = this;
    return h('div', { class: 'kv-page', 'aria-busy': complete ? null : 'true' },
      h('h1', { class: 'kv-title', lang: textLanguage(props.title) || undefined }, props.title),
      nav.game ? (this.state.solve ? h(ProblemView, { key: `${nav.gameIndex}:${nav.bytes.length}:${nav.record.encoding}`, game: nav.game, gameIndex: nav.gameIndex, lang: props.lang, names: naming[props.lang] ?? naming.en, embedded: this.embedded, title: props.title, collection: { index: nav.gameIndex, count: nav.record.games.length, choose: act.chooseGame }, chooseMode: act.solve })
        : this.renderGame(t, naming[props.lang], complete)) : complete && noGame(t, nav.record),
      complete && recordChoices(t, nav, act));
  }

  renderGame(t, names, complete) {
    const { nav, act } = this;
    const { vertexSize, showNumbers, numbersLast, playing, delay, perFigure, message } = this.state;
    const { game, index } = nav;
    const board = nav.board();
    const notices = [...this.state.notes];
    if (nav.record.cutOff && complete) notices.push(t.cutOff);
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
          dimmed: game.dimmed(index),
          ring: ringed(this),
          vertexSize,
          naming: names,
          label: t.board(game.width, game.height),
        })),
      h('div', { class: 'kv-panel' },
        !complete ? h('p', { class: 'kv-status', 'aria-live': 'polite', 'aria-atomic': 'true' }, t.reading) : [status(t, names, nav), workProgress(this)],
        complete && [
        modeSwitch(this.props.lang, false, act.solve),
        captures(t, board),
        stepButtons(t, nav, act),
        slider(t, nav, act),
        playControls(t, { playing, delay, atEnd: index === nav.last }, act),
        numberControls(t, { shown: showNumbers, last: numbersLast }, act),
        variations(t, names, nav, act),
        readingPanel(this, t, names),
        gameInfo(t, game.root),
        shareControls(t, { perFigure, message }, act),
        findPositionLink(this.props.lang, board, game.width, game.height, nav.move())]));
  }
}
