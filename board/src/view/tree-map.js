// The map of variations: the game's tree as tree-layout.js lays it out, the main line
// across and each variation below where it leaves, in a panel that folds away. Only the
// part in sight is drawn (a few hundred elements however large the tree); the current
// position is ringed and the path to it drawn thicker; moves, setup, comments and the
// good, bad, doubtful and interesting moves each have a shape or a sign of their own.
// A click goes to a node; focused, the arrow keys move a cursor and Enter goes there.
import { h, Component } from 'preact';
import { readingTexts } from '../reading-texts.js';
import { hasVariations, layoutTree, nodesIn, numberOf } from '../tree-layout.js';

const cell = 28; // pixels per column and per row
const mostDrawn = 300; // nodes drawn at most (each of up to four elements)
const layouts = new WeakMap(); // root -> its layout, or null when it has no variations

export function layoutOf(root) {
  if (!layouts.has(root)) layouts.set(root, hasVariations(root) ? layoutTree(root) : null);
  return layouts.get(root);
}

// What a node is, for its shape and its name: { sign, setup, comment, mark, kinds }.
function kindOf(node, r) {
  const sign = node.has('B') ? 1 : node.has('W') ? -1 : 0;
  const setup = sign === 0 && (node.has('AB') || node.has('AW') || node.has('AE'));
  const comment = node.has('C');
  const mark = node.has('TE') ? ['!', 'good'] : node.has('BM') ? ['?', 'bad'] : node.has('DO') ? ['?!', 'doubtful'] : node.has('IT') ? ['!?', 'interesting'] : null;
  const kinds = [comment && 'comment', mark && mark[1], setup && 'setup'].filter(Boolean).map((k) => r.kinds[k]);
  return { sign, setup, comment, mark: mark?.[0], kinds };
}

const centre = (i, layout) => [layout.column[i] * cell + cell / 2, layout.row[i] * cell + cell / 2];

export class TreeMap extends Component {
  constructor(props) {
    super(props);
    let wide = true;
    try {
      wide = window.matchMedia('(min-width: 760px)').matches;
    } catch {
      // shown open
    }
    this.state = { open: wide, x: 0, y: 0, width: 320, height: 168, cursor: -1 };
    this.box = null;
    this.frame = 0;
    this.followed = null;
  }

  componentDidMount() {
    this.follow();
  }

  componentDidUpdate() {
    this.follow();
  }

  componentWillUnmount() {
    cancelAnimationFrame(this.frame);
  }

  // The current position comes into sight when the reader steps away from it.
  follow() {
    const { box } = this;
    const { nav } = this.props;
    if (!box || !this.state.open || this.followed === nav.node) return;
    this.followed = nav.node;
    const layout = layoutOf(nav.game.root);
    const i = numberOf(layout, nav.node, nav.index);
    if (i < 0) return;
    const [cx, cy] = centre(i, layout);
    const { clientWidth: w, clientHeight: hgt } = box;
    if (cx < box.scrollLeft + cell || cx > box.scrollLeft + w - cell) box.scrollLeft = Math.max(0, cx - w / 3);
    if (cy < box.scrollTop + cell || cy > box.scrollTop + hgt - cell) box.scrollTop = Math.max(0, cy - hgt / 3);
    this.measure();
  }

  measure() {
    const { box } = this;
    if (!box) return;
    const { scrollLeft: x, scrollTop: y, clientWidth: width, clientHeight: height } = box;
    const s = this.state;
    if (x !== s.x || y !== s.y || width !== s.width || height !== s.height) this.setState({ x, y, width, height });
  }

  onScroll() {
    cancelAnimationFrame(this.frame);
    this.frame = requestAnimationFrame(() => this.measure());
  }

  // The node under a click, from where it falls.
  onClick(event) {
    const layout = layoutOf(this.props.nav.game.root);
    const rect = this.box.getBoundingClientRect();
    const c = Math.floor((event.clientX - rect.left + this.box.scrollLeft) / cell);
    const r = Math.floor((event.clientY - rect.top + this.box.scrollTop) / cell);
    const [i] = nodesIn(layout, c, c + 1, r, r + 1, 1);
    if (i !== undefined) this.props.go(layout.nodes[i]);
  }

  // Arrow keys move the cursor (Left to the parent, Right to the first child, Up and Down
  // through the column), Enter goes to it. The keys stay in the map.
  onKeyDown(event) {
    const { nav } = this.props;
    const layout = layoutOf(nav.game.root);
    let i = this.state.cursor >= 0 && this.state.cursor < layout.count ? this.state.cursor : numberOf(layout, nav.node, nav.index);
    if (i < 0) return;
    const c = layout.column[i];
    const node = layout.nodes[i];
    let next = i;
    if (event.key === 'ArrowLeft') next = layout.parent[i] >= 0 ? layout.parent[i] : i;
    else if (event.key === 'ArrowRight') next = node.first ? numberOf(layout, node.first, c + 1) : i;
    else if (event.key === 'ArrowUp' || event.key === 'ArrowDown') {
      const { byColumn, columnStart } = layout;
      let k = columnStart[c];
      while (byColumn[k] !== i) k++;
      k += event.key === 'ArrowUp' ? -1 : 1;
      if (k >= columnStart[c] && k < columnStart[c + 1]) next = byColumn[k];
    } else if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault();
      this.props.go(node);
      return;
    } else return;
    event.preventDefault();
    if (next < 0) return;
    this.setState({ cursor: next });
    const [cx, cy] = centre(next, layout);
    const { box } = this;
    if (cx < box.scrollLeft || cx > box.scrollLeft + box.clientWidth) box.scrollLeft = Math.max(0, cx - box.clientWidth / 2);
    if (cy < box.scrollTop || cy > box.scrollTop + box.clientHeight) box.scrollTop = Math.max(0, cy - box.clientHeight / 2);
  }

  render({ nav, lang }, { open, x, y, width, height, cursor }) {
    const r = readingTexts[lang];
    const layout = layoutOf(nav.game.root);
    if (!layout) return null;
    const { game, index } = nav;
    const current = numberOf(layout, nav.node, index);
    const onPath = (i) => layout.column[i] <= index && game.line[layout.column[i]] === layout.nodes[i];
    const shown = open ? nodesIn(layout, Math.floor(x / cell) - 1, Math.ceil((x + width) / cell) + 1,
      Math.floor(y / cell) - 1, Math.ceil((y + height) / cell) + 1, mostDrawn) : [];
    const edges = [];
    const shapes = [];
    for (const i of shown) {
      const [cx, cy] = centre(i, layout);
      const p = layout.parent[i];
      if (p >= 0) {
        const [px, py] = centre(p, layout);
        edges.push(h('path', { key: `e${i}`, d: py === cy ? `M${px} ${py}H${cx}` : `M${px} ${py}V${cy - cell / 2}L${cx} ${cy}`, class: onPath(i) ? 'kv-tree-path' : null }));
      }
      const { sign, setup, comment, mark } = kindOf(layout.nodes[i], r);
      const tone = sign > 0 ? 'kv-tree-black' : sign < 0 ? 'kv-tree-white' : 'kv-tree-none';
      shapes.push(setup
        ? h('rect', { key: `n${i}`, x: cx - 8, y: cy - 8, width: 16, height: 16, class: 'kv-tree-setup' })
        : h('circle', { key: `n${i}`, cx, cy, r: sign ? 9 : 5, class: tone }));
      if (comment) shapes.push(h('rect', { key: `c${i}`, x: cx + 5, y: cy - 12, width: 7, height: 7, class: 'kv-tree-comment' }));
      if (mark) shapes.push(h('text', { key: `m${i}`, x: cx, y: cy + 4, class: `kv-tree-mark ${tone}` }, mark));
    }
    const ringAt = (i, className) => {
      if (i < 0) return null;
      const [cx, cy] = centre(i, layout);
      return h('rect', { x: cx - 13, y: cy - 13, width: 26, height: 26, rx: className === 'kv-tree-current' ? 13 : 2, class: className });
    };
    // The drawing covers the part in sight, and no more than the map.
    const drawnWidth = Math.max(0, Math.min(width, layout.columns * cell - x));
    const drawnHeight = Math.max(0, Math.min(height, layout.rows * cell - y));
    const described = cursor >= 0 && cursor < layout.count ? cursor : current;
    const { kinds } = described >= 0 ? kindOf(layout.nodes[described], r) : { kinds: [] };
    if (described === current && current >= 0) kinds.push(r.kinds.current);
    return h('details', { class: 'kv-tree-box', open, onToggle: (e) => {
      this.followed = null; // measured and followed again once open
      this.setState({ open: e.currentTarget.open });
    } },
      h('summary', null, r.tree),
      h('div', {
        class: 'kv-tree', tabIndex: 0, role: 'group', 'aria-label': r.tree, 'aria-describedby': 'kv-tree-hint',
        style: { height: `${Math.min(168, layout.rows * cell + 18)}px` }, // room for a scroll bar
        ref: (box) => { this.box = box; },
        onScroll: () => this.onScroll(), onClick: (e) => this.onClick(e), onKeyDown: (e) => this.onKeyDown(e),
        onFocus: () => this.setState({ cursor: current }), onBlur: () => this.setState({ cursor: -1 }),
      },
      h('div', { style: { width: `${layout.columns * cell}px`, height: `${layout.rows * cell}px` } },
        open && h('svg', {
          class: 'kv-tree-drawing', width: drawnWidth, height: drawnHeight, viewBox: `${x} ${y} ${drawnWidth} ${drawnHeight}`, 'aria-hidden': 'true',
          style: { left: `${x}px`, top: `${y}px` },
        }, h('g', null, edges), h('g', null, shapes), ringAt(current, 'kv-tree-current'), cursor >= 0 && ringAt(cursor, 'kv-tree-cursor')))),
      h('p', { id: 'kv-tree-hint', class: 'kv-tree-hint' }, r.treeHint),
      // Said while the map has focus: the node under the cursor.
      h('p', { class: 'kv-offscreen', 'aria-live': 'polite' }, cursor >= 0 ? r.treeNode(layout.column[described], kinds) : ''));
  }
}
