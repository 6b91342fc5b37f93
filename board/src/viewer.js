// The page's viewer: the board and the panel beside it, drawn from the navigation
// (navigation.js) by the render functions in view/, and the keys, the wheel and swipes
// that move through the game.
import { h, Component } from 'preact';
import { BoardView } from './board-view.js';
import { naming } from './coords.js';
import { decode } from './encoding.js';
import { Navigation } from './navigation.js';
import { texts } from './texts.js';
import { recordChoices } from './view/choices.js';
import { numbersSwitch, slider, stepButtons } from './view/controls.js';
import { captures, comment, description, gameInfo, noGame, status, variations } from './view/record-texts.js';

// The size of a point in pixels that lets the board fit the window: beside the panel on
// a wide screen, the full width on a narrow one. (The window's inner size needs no layout,
// which reading an element's size would force before the page is drawn.)
function fitVertexSize(game) {
  if (!game) return 24;
  const vw = window.innerWidth || 800;
  const vh = window.innerHeight || 600;
  const wide = vw >= 760;
  const room = wide ? [vw - 380, vh - 24] : [vw - 12, Math.max(vh - 60, vw)];
  const side = Math.min(room[0] / (game.width + 2.8), room[1] / (game.height + 2.8));
  return Math.max(6, Math.min(48, Math.floor(side)));
}

// What each key does, when focus is not in a control that takes the key itself; an
// action that returns false leaves the key to the browser.
const keys = {
  ArrowLeft: (act) => act.step(-1),
  ArrowRight: (act) => act.step(1),
  Home: (act) => act.goTo(0),
  End: (act) => act.goTo(Infinity),
  PageUp: (act) => act.step(-10),
  PageDown: (act) => act.step(10),
  ArrowUp: (act) => act.chooseVariation(-1),
  ArrowDown: (act) => act.chooseVariation(1),
};

export class Viewer extends Component {
  constructor(props) {
    super(props);
    this.nav = new Navigation(props.bytes);
    // tick counts the navigation's changes, which it keeps itself. Until `complete`, the
    // page shows the title, the board and the status alone: the first view, drawn before
    // any other work (the rest of a large record, the panel).
    this.state = { tick: 0, showNumbers: false, vertexSize: fitVertexSize(this.nav.game), complete: false };
    this.wheel = 0;
    this.working = false;
    this.swipe = null;
    this.onKey = this.onKey.bind(this);
    this.onResize = this.onResize.bind(this);
    const changed = () => this.setState({ tick: this.state.tick + 1 });
    const moved = (reached) => {
      if (!reached && this.nav.busy && !this.working) this.work();
      changed();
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
      chooseEncoding: (encoding) => {
        this.nav.chooseEncoding(encoding);
        changed();
      },
      chooseGame: (index) => {
        if (this.nav.chooseGame(index)) this.setState({ tick: this.state.tick + 1, vertexSize: fitVertexSize(this.nav.game) });
      },
    };
  }

  componentDidMount() {
    document.addEventListener('keydown', this.onKey);
    window.addEventListener('resize', this.onResize);
    // Once the first view is painted: the whole record, and the rest of the page. (A page
    // opened in the background gets no animation frames: then a little later.)
    let scheduled = false;
    const next = () => {
      if (scheduled) return;
      scheduled = true;
      setTimeout(() => this.complete(), 0);
    };
    requestAnimationFrame(next);
    setTimeout(next, 100);
    // Once the board shows: the page's description, for search engines and link previews.
    const meta = document.createElement('meta');
    meta.name = 'description';
    meta.content = description(texts[this.props.lang], this.props.title, this.nav.game?.root);
    document.head.append(meta);
  }

  componentWillUnmount() {
    document.removeEventListener('keydown', this.onKey);
    window.removeEventListener('resize', this.onResize);
  }

  complete() {
    if (this.props.partial) {
      const { index, record } = this.nav;
      const bytes = this.props.readAll();
      this.nav = record.how === 'chosen'
        ? new Navigation(bytes, { encoding: record.encoding, how: 'chosen', text: decode(bytes, record.encoding) })
        : new Navigation(bytes);
      this.nav.goTo(index);
    }
    this.setState({ complete: true, tick: this.state.tick + 1, vertexSize: fitVertexSize(this.nav.game) });
  }

  onResize() {
    if (this.nav.game) this.setState({ vertexSize: fitVertexSize(this.nav.game) });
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
        setTimeout(slice, 0);
      }
    };
    setTimeout(slice, 0);
  }

  onKey(event) {
    if (event.altKey || event.ctrlKey || event.metaKey || event.defaultPrevented) return;
    const target = event.target;
    const tag = target?.tagName;
    // Controls that take these keys themselves keep them: the lists of encodings and games,
    // the game's number, the slider (which moves the board itself).
    if (tag === 'SELECT' || tag === 'TEXTAREA' || (tag === 'INPUT' && target.type !== 'checkbox') || target?.isContentEditable) return;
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
      h('h1', { class: 'kv-title' }, props.title),
      nav.game ? this.renderGame(t, naming[props.lang], complete) : complete && noGame(t, nav.record),
      complete && recordChoices(t, nav, act));
  }

  renderGame(t, names, complete) {
    const { nav, act } = this;
    const { showNumbers, vertexSize } = this.state;
    const { game, index } = nav;
    const board = nav.board();
    const notices = [];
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
          markerMap: game.markers(index, board, showNumbers),
          dimmed: game.dimmed(index),
          vertexSize,
          naming: names,
          label: t.board(game.width, game.height),
        })),
      h('div', { class: 'kv-panel' },
        !complete ? h('p', { class: 'kv-status', 'aria-live': 'polite', 'aria-atomic': 'true' }, t.reading) : status(t, names, nav),
        complete && [
        captures(t, board),
        stepButtons(t, nav, act),
        slider(t, nav, act),
        numbersSwitch(t, showNumbers, act),
        variations(t, names, nav, act),
        comment(t, nav.node),
        gameInfo(t, game.root)]));
  }
}
