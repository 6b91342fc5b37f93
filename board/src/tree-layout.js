// Where each node of a game tree goes on the map of variations: its column is its depth
// (the main line runs across), its row the first free one below where its variation
// leaves, so that the variations lie under their branch points without crossing. Plain
// and iterative (a line of thousands of moves, a tree of 100,000 nodes, no recursion):
// the view draws only the part in sight, found by column.

// Whether the tree has a variation anywhere (a game of one line needs no map).
export function hasVariations(root) {
  for (let node = root; node; node = node.first) {
    if (node.more !== null) return true;
  }
  return false;
}

// { count, nodes, column, row, parent, columns, rows, byColumn, columnStart }: node i
// lies at (column[i], row[i]) and hangs from node parent[i] (-1 for the root); the nodes
// of column c, by row, are byColumn[columnStart[c] .. columnStart[c + 1]).
export function layoutTree(root) {
  const nodes = [];
  // Numbers kept in typed arrays that double when full: a tree of 100,000 nodes then
  // makes a few dozen allocations rather than growing plain arrays.
  let column = new Int32Array(1024);
  let row = new Int32Array(1024);
  let parent = new Int32Array(1024);
  const grow = (a) => {
    const b = new Int32Array(a.length * 2);
    b.set(a);
    return b;
  };
  let nextFree = new Int32Array(1024); // per column, the first row not yet taken
  let columns = 0;
  // Lines still to place: [first node of the line, its parent's number, its column].
  const pending = [[root, -1, 0]];
  while (pending.length > 0) {
    const [start, from, startColumn] = pending.pop();
    // The line from `start` along first children (walked once: following the nodes is
    // most of the work), then the first row free all along it and in the column it
    // leaves from, where its link runs down.
    const first = nodes.length;
    let up = from;
    let c = startColumn;
    for (let node = start; node; node = node.first, c++) {
      const i = nodes.length;
      if (i === column.length) [column, row, parent] = [grow(column), grow(row), grow(parent)];
      nodes.push(node);
      column[i] = c;
      parent[i] = up;
      up = i;
      // The variations that leave last are placed first, so that the link down to an
      // earlier one passes no other's nodes; of one node's, the first first.
      if (node.more !== null) for (let k = node.more.length - 1; k >= 0; k--) pending.push([node.more[k], i, c + 1]);
    }
    while (c > nextFree.length) nextFree = grow(nextFree);
    columns = Math.max(columns, c);
    let r = from < 0 ? 0 : row[from];
    for (let k = Math.max(0, startColumn - 1); k < c; k++) r = Math.max(r, nextFree[k]);
    for (let k = Math.max(0, startColumn - 1); k < c; k++) nextFree[k] = r + 1;
    row.fill(r, first, nodes.length);
  }
  const count = nodes.length;
  let rows = 0;
  for (let k = 0; k < columns; k++) rows = Math.max(rows, nextFree[k]);
  // The nodes by column, then by row: counted out by row, then by column (each a
  // counting sort, which keeps the order of the one before).
  const byRow = countingSort(row, rows, count, null);
  const columnStart = new Int32Array(columns + 1);
  const byColumn = countingSort(column, columns, count, byRow, columnStart);
  return { count, nodes, column: column.subarray(0, count), row: row.subarray(0, count), parent: parent.subarray(0, count), columns, rows, byColumn, columnStart };
}

// The number of `node`, which lies in column `c` (its depth), or -1.
export function numberOf(layout, node, c) {
  const { byColumn, columnStart, nodes } = layout;
  if (c < 0 || c >= layout.columns) return -1;
  for (let k = columnStart[c]; k < columnStart[c + 1]; k++) if (nodes[byColumn[k]] === node) return byColumn[k];
  return -1;
}

// The numbers 0 .. count - 1 (taken in the order of `order`, when given) sorted by
// key[i] (0 .. keys - 1); `start` (keys + 1 long) gets where each key's run starts.
function countingSort(key, keys, count, order, start = new Int32Array(keys + 1)) {
  for (let i = 0; i < count; i++) start[key[i] + 1]++;
  for (let k = 0; k < keys; k++) start[k + 1] += start[k];
  const next = start.slice(0, keys);
  const sorted = new Int32Array(count);
  for (let j = 0; j < count; j++) {
    const i = order === null ? j : order[j];
    sorted[next[key[i]]++] = i;
  }
  return sorted;
}

// The nodes lying in columns [c0, c1) and rows [r0, r1), at most `most` of them.
export function nodesIn(layout, c0, c1, r0, r1, most = Infinity) {
  const found = [];
  const { byColumn, columnStart, row } = layout;
  for (let c = Math.max(0, c0); c < Math.min(c1, layout.columns) && found.length < most; c++) {
    // The first node of the column at row r0 or below, by halves.
    let lo = columnStart[c];
    let hi = columnStart[c + 1];
    const end = hi;
    while (lo < hi) {
      const mid = (lo + hi) >> 1;
      if (row[byColumn[mid]] < r0) lo = mid + 1;
      else hi = mid;
    }
    for (let k = lo; k < end && row[byColumn[k]] < r1 && found.length < most; k++) found.push(byColumn[k]);
  }
  return found;
}
