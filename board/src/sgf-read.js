// Reads the game trees of a record's decoded text into nodes, in one pass and without
// recursion, so that junk, a cut-off record, a stray "]" or thousands of nested variations
// cost no more than their length.
//
// A node is { props, children, parent }; props maps a property name to its raw values
// (escapes still in; sgf-values.js reads them). The result:
//   { games: [root node...], cutOff: true when the text ends inside a value or an open
//     game tree }. Characters outside the grammar (text around the game trees, a stray
//   "]") are passed over.

const isUpper = (c) => c >= 65 && c <= 90;
const isLower = (c) => c >= 97 && c <= 122;
const isSpace = (c) => c === 32 || (c >= 9 && c <= 13);

function makeNode(parent) {
  return { props: Object.create(null), children: [], parent };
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

  // A new node after `parent`, or the root of a new game tree.
  const startNode = (parent) => {
    const node = makeNode(parent);
    if (parent === null) games.push(node);
    else parent.children.push(node);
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
      let ident = '';
      while (i < length) {
        const d = text.charCodeAt(i);
        if (isUpper(d)) ident += text[i];
        else if (!isLower(d)) break;
        i++;
      }
      name = ident === '' ? null : ident;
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
      if (name !== null && inNode) (current.props[name] ??= []).push(text.slice(i + 1, Math.min(j, length)));
      i = j + 1;
    } else {
      i++;
    }
  }
  if (open.length > 0) cutOff = true;
  return { games, cutOff };
}
