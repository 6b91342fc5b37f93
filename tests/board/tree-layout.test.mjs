// The map of variations' layout (board/src/tree-layout.js): where nodes go, that no two
// share a place, that the part in sight is found by column, and that long lines and
// large trees are laid out without recursion.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { hasVariations, layoutTree, nodesIn, numberOf } from '../../board/src/tree-layout.js';
import { readGameTrees } from '../../board/src/sgf-read.js';

const rootOf = (record) => readGameTrees(record).games[0];

// Each node as "move@column,row" (the root as "root").
function places(record) {
  const layout = layoutTree(rootOf(record));
  return [...layout.nodes].map((node, i) => `${node.get('B')?.[0] ?? node.get('W')?.[0] ?? 'root'}@${layout.column[i]},${layout.row[i]}`).sort();
}

// What must hold of any layout: children one column right of their parents and not above
// them, no two nodes in one place, the columns' lists by row.
function checkLayout(layout) {
  const taken = new Set();
  for (let i = 0; i < layout.count; i++) {
    const key = `${layout.column[i]},${layout.row[i]}`;
    assert.ok(!taken.has(key), `two nodes at ${key}`);
    taken.add(key);
    const p = layout.parent[i];
    if (p >= 0) {
      assert.equal(layout.column[i], layout.column[p] + 1);
      assert.ok(layout.row[i] >= layout.row[p]);
      assert.equal(layout.nodes[i].parent, layout.nodes[p]);
    }
  }
  for (let c = 0; c < layout.columns; c++) {
    for (let k = layout.columnStart[c] + 1; k < layout.columnStart[c + 1]; k++) {
      assert.ok(layout.row[layout.byColumn[k]] > layout.row[layout.byColumn[k - 1]]);
    }
  }
}

test('the main line across, each variation below where it leaves', () => {
  const cases = [
    ['(;B[aa];W[bb])', ['aa@1,0', 'bb@2,0', 'root@0,0']],
    ['(;B[aa](;W[bb];B[cc])(;W[dd]))', ['aa@1,0', 'bb@2,0', 'cc@3,0', 'dd@2,1', 'root@0,0']],
    // A later variation of a short branch goes up beside it, not below the long one.
    ['(;B[aa](;W[bb](;B[cc];W[dd];B[ee])(;B[ff]))(;W[gg]))', ['aa@1,0', 'bb@2,0', 'cc@3,0', 'dd@4,0', 'ee@5,0', 'ff@3,1', 'gg@2,2', 'root@0,0']],
    ['(;B[aa](;W[bb])(;W[cc])(;W[dd]))', ['aa@1,0', 'bb@2,0', 'cc@2,1', 'dd@2,2', 'root@0,0']],
  ];
  for (const [record, expected] of cases) assert.deepEqual(places(record.replace('(;', '(;SZ[19];')), expected.sort(), record);
  assert.equal(hasVariations(rootOf('(;B[aa];W[bb])')), false);
  assert.equal(hasVariations(rootOf('(;B[aa](;W[bb])(;W[cc]))')), true);
});

test('a line of 3,600 moves and a tree of 100,000 nodes, without recursion', () => {
  const line = rootOf(`(;SZ[19]${';B[aa];W[bb]'.repeat(1800)})`);
  const straight = layoutTree(line);
  assert.deepEqual([straight.count, straight.columns, straight.rows, hasVariations(line)], [3601, 3601, 1, false]);
  // 100 variations of 1,000 moves, each leaving the one before ten moves in, nested 100 deep.
  let record = '(;SZ[19]';
  for (let k = 0; k < 100; k++) record += `${';B[aa]'.repeat(10)}(;W[bb]${';B[cc]'.repeat(999)})(`;
  record += `;B[dd]${')'.repeat(100)})`;
  const root = rootOf(record);
  const layout = layoutTree(root);
  assert.equal(layout.count, 101002);
  checkLayout(layout);
  // The part in sight: what lies in the window and nothing else, at most as many as asked.
  const inSight = nodesIn(layout, 5, 40, 0, 3);
  assert.ok(inSight.length > 0);
  for (const i of inSight) assert.ok(layout.column[i] >= 5 && layout.column[i] < 40 && layout.row[i] < 3);
  let all = 0;
  for (let i = 0; i < layout.count; i++) if (layout.column[i] >= 5 && layout.column[i] < 40 && layout.row[i] < 3) all++;
  assert.equal(inSight.length, all);
  assert.equal(nodesIn(layout, 0, layout.columns, 0, layout.rows, 1500).length, 1500);
  // A node is found again from its column.
  const deep = layout.nodes[layout.count - 1];
  assert.equal(numberOf(layout, deep, layout.column[layout.count - 1]), layout.count - 1);
  assert.equal(numberOf(layout, deep, 0), -1);
});
