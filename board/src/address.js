// The page's address after "#": items separated by "&", each "key=value" or a bare flag
// ("embed"). The position shown is the item "move":
//
//   move=87            the position of move 87 along the main line (0: the first
//                      position, before any move)
//   move=N.K.M[.K.M…]  N moves along the main line, then the K-th of the next nodes
//                      (1: the main line's own, 2: the first variation…) as one step,
//                      then M more moves along the first of the next nodes; repeatable
//
// Moves are counted as the page numbers them (nodes that play B or W): "move=87" shows
// "Move 87". A node that plays no move (a comment or setup between moves) is reached
// with a step of its own: "move=87.1.0" is the node after move 87. "game=N" picks the
// N-th game of a record holding several (1: the first, which needs no item).

// The items of an address (with or without its "#"), in their order: [key, value], the
// value null for a flag.
export function readItems(hash) {
  const text = String(hash ?? '').replace(/^#/, '');
  const items = [];
  for (const part of text.split('&')) {
    if (part === '') continue;
    const eq = part.indexOf('=');
    const key = unescapePart(eq < 0 ? part : part.slice(0, eq));
    items.push([key, eq < 0 ? null : unescapePart(part.slice(eq + 1))]);
  }
  return items;
}

function unescapePart(text) {
  try {
    return decodeURIComponent(text);
  } catch {
    return text; // a stray "%" stays as it is
  }
}

const escapePart = (text) => encodeURIComponent(text).replace(/%2C/g, ',').replace(/%3A/g, ':');

// The address text ("#…", or "" when there are no items) of a list of items.
export function writeItems(items) {
  const text = items.map(([key, value]) => (value === null ? escapePart(key) : `${escapePart(key)}=${escapePart(value)}`)).join('&');
  return text === '' ? '' : '#' + text;
}

// The items with `key` set to `value` (in its place when it was there, else at the end),
// or taken out when `value` is undefined. Other items stay as they were.
export function withItem(items, key, value) {
  const out = [];
  let placed = false;
  for (const item of items) {
    if (item[0] !== key) out.push(item);
    else if (!placed && value !== undefined) {
      out.push([key, value]);
      placed = true;
    }
  }
  if (!placed && value !== undefined) out.push([key, value]);
  return out;
}

export function itemValue(items, key) {
  const item = items.find(([k]) => k === key);
  return item === undefined ? undefined : item[1];
}

export const hasFlag = (items, key) => items.some(([k]) => k === key);

// The numbers of a "move" value ([N, K, M, K, M…]), or null when it is not of that form.
export function readMove(value) {
  if (typeof value !== 'string' || !/^\d{1,9}(\.\d{1,9}\.\d{1,9})*$/.test(value)) return null;
  const path = value.split('.').map(Number);
  for (let i = 1; i < path.length; i += 2) if (path[i] < 1) return null;
  return path;
}

export const writeMove = (path) => path.join('.');

const isMove = (node) => node.has('B') || node.has('W');

// Where the path leads in the game tree under `root`: { index, choices } with index the
// number of steps (nodes) from the first position and choices the child taken at each
// step of a K ([step, child]); null when the record has no such position.
export function walk(root, path) {
  let node = root;
  let index = 0;
  const choices = [];
  // Along the first children to the `moves`-th node that plays a move.
  const along = (moves) => {
    for (let m = 0; m < moves; m++) {
      do {
        if (node.childCount === 0) return false;
        node = node.first;
        index++;
      } while (!isMove(node));
    }
    return true;
  };
  if (!along(path[0])) return null;
  for (let i = 1; i < path.length; i += 2) {
    const child = path[i] - 1;
    if (child >= node.childCount) return null;
    choices.push([index, child]);
    node = node.child(child);
    index++;
    if (!along(path[i + 1])) return null;
  }
  return { index, choices };
}

// Makes the game's line go where the path leads (the main line wherever the path does not
// take a variation) and gives the index of the position, or null, with the line as it
// was, when the record has no such position.
export function follow(game, path) {
  const target = walk(game.root, path);
  if (target === null) return null;
  const wanted = new Map(target.choices);
  for (let i = 0; i < target.index; i++) {
    const child = wanted.get(i) ?? 0;
    if (game.chosen(i) !== child) game.choose(i, child);
  }
  return target.index;
}

// The path of the position at `index` of the game's line: moves counted wherever the
// line follows first children, a step of its own for a variation taken and for a node
// without a move where the path must stop (the position itself, or a variation's start).
export function pathOf(game, index) {
  const path = [0];
  let passed = 0; // nodes without a move since the last stop, which counting passes over
  const stop = () => {
    for (; passed > 0; passed--) path.push(1, 0);
  };
  for (let i = 1; i <= index; i++) {
    const child = game.chosen(i - 1);
    if (child !== 0) {
      stop();
      path.push(child + 1, 0);
    } else if (game.moveNumbers[i] > game.moveNumbers[i - 1]) {
      path[path.length - 1]++;
      passed = 0;
    } else {
      passed++;
    }
  }
  stop();
  return path;
}
