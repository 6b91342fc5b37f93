// Reads the game trees of a record's decoded text into nodes, in one pass and without
// recursion, so that junk, a cut-off record, a stray "]" or thousands of nested variations
// cost no more than their length.
//
// The result:
//   { games: [root node...], cutOff: true when the text ends inside a value or an open
//     game tree, names: the set of property names it holds }. Characters outside the grammar (text around the game trees, a stray
//   "]") are passed over.

const isUpper = (c) => c >= 65 && c <= 90;
const isLower = (c) => c >= 97 && c <= 122;
const isSpace = (c) => c === 32 || (c >= 9 && c <= 13);

// A node keeps where its property values lie in the text rather than copies of them, and
// its first child apart from the others: a record of a million moves then makes one small
// object a move, which keeps reading it (and the garbage collector) quick.
export class Node {
  constructor(parent, text) {
    this.parent = parent;
    this.text = text;
    // Where the values lie: name, start, end for each value in the order of the text; the
    // first value's in fields of their own, since most nodes hold a move and nothing else.
    this.name0 = null;
    this.start0 = 0;
    this.end0 = 0;
    this.raw = null;
    this.first = null;
    this.more = null; // the children after the first, when there are any
  }

  get childCount() {
    return this.first === null ? 0 : this.more === null ? 1 : 1 + this.more.length;
  }

  child(i) {
    return i === 0 ? this.first : this.more?.[i - 1];
  }

  get children() {
    return this.first === null ? [] : [this.first, ...(this.more ?? [])];
  }

  addChild(node) {
    if (this.first === null) this.first = node;
    else (this.more ??= []).push(node);
  }

  addValue(name, start, end) {
    if (this.name0 === null) {
      this.name0 = name;
      this.start0 = start;
      this.end0 = end;
    } else {
      (this.raw ??= []).push(name, start, end);
    }
  }

  has(name) {
    if (this.name0 === name) return true;
    const raw = this.raw;
    if (raw !== null) for (let i = 0; i < raw.length; i += 3) if (raw[i] === name) return true;
    return false;
  }

  // The raw values (escapes still in) of property `name`, or undefined.
  get(name) {
    let values;
    if (this.name0 === name) values = [this.text.slice(this.start0, this.end0)];
    const raw = this.raw;
    if (raw !== null) {
      for (let i = 0; i < raw.length; i += 3) {
        if (raw[i] === name) (values ??= []).push(this.text.slice(raw[i + 1], raw[i + 2]));
      }
    }
    return values;
  }
}

export function readGameTrees(text) {
  const games = [];
  // Open parentheses: each entry is the node the variation hangs from (null: a game's root).
  const open = [];
  let current = null; // the node new nodes attach to
  let inNode = false; // properties go to `current` only right after its ";"
  let name = null; // the property whose values follow
  let cutOff = false;
  const length = text.length;
  let i = 0;
  const names = new Map();

  // A new node after `parent`, or the root of a new game tree.
  const startNode = (parent) => {
    const node = new Node(parent, text);
    if (parent === null) games.push(node);
    else parent.addChild(node);
    return node;
  };

  while (i < length) {
    const c = text.charCodeAt(i);
    if (isSpace(c)) {
      i++;
    } else if (c === 40) { // (
      open.push(current);
      inNode = false;
      name = null;
      i++;
    } else if (c === 41) { // )
      if (open.length > 0) current = open.pop();
      inNode = false;
      name = null;
      i++;
    } else if (c === 59 && open.length > 0) { // ;
      current = startNode(current);
      inNode = true;
      name = null;
      i++;
    } else if ((isUpper(c) || isLower(c)) && open.length > 0) {
      // Some programs leave out the ";" of a game's first node: properties right after a
      // "(" start a node all the same.
      if (!inNode) {
        current = startNode(current);
        inNode = true;
      }
      // Old records spell names with lower-case letters between the capitals (AddBlack):
      // the capitals are the name.
      const start = i;
      let lower = false;
      while (i < length) {
        const d = text.charCodeAt(i);
        if (isLower(d)) lower = true;
        else if (!isUpper(d)) break;
        i++;
      }
      const ident = lower ? text.slice(start, i).replace(/[a-z]+/g, '') : text.slice(start, i);
      // One string per name, shared by all the nodes that have it.
      if (ident === '') name = null;
      else if ((name = names.get(ident)) === undefined) names.set(ident, (name = ident));
    } else if (c === 91 && open.length > 0) { // [
      let j = i + 1;
      while (j < length) {
        const d = text.charCodeAt(j);
        if (d === 93) break; // ]
        j += d === 92 ? 2 : 1; // a backslash escapes the next character
      }
      if (j >= length) {
        cutOff = true;
        j = length;
      }
      if (name !== null && inNode) current.addValue(name, i + 1, Math.min(j, length));
      i = j + 1;
    } else {
      i++;
    }
  }
  if (open.length > 0) cutOff = true;
  // The names of the properties the text holds, so that a viewer can pass over looking for
  // one that is nowhere.
  return { games, cutOff, names: new Set(names.keys()) };
}
