// A game's main line as kifu figures, the way printed game records give it: figures of N
// moves, each a diagram of the stones on the board when the figure starts (plain) and the
// figure's moves numbered where they were played. A move on a point already used in the
// figure, which its diagram cannot show, is noted under it ("58 at 52"), and so is a pass;
// so are the comments of the figure's nodes and the number of variations left out.
import GoBoard from '@sabaki/go-board';
import { boardSize, moveOf } from './game.js';
import { points } from './sgf-values.js';

// Each figure: {
//   first, last      the numbers of its first and last moves (last < first: no moves)
//   diagram          [y][x]: null, { sign } for a stone from before the figure, or
//                    { sign, number } for the figure's first move on that point
//   notes            [{ number, sign, at, ko }] for a move on a used point (at: the number
//                    shown there), [{ number, sign, pass: true }] for a pass
//   comments         [{ number, raw }]: the raw C values of the figure's nodes, number the
//                    moves played up to that node (0: before the first move)
//   variations       how many next moves other than the main line's its nodes have
// }
// perFigure: moves in a figure (Infinity: the whole game in one).
export function kifuFigures(root, perFigure) {
  const { width, height } = boardSize(root);
  let board = setup(GoBoard.fromDimensions(width, height), root, width, height);
  const figures = [];
  let figure = null;
  let moves = 0;
  const open = () => {
    figure = {
      first: moves + 1, last: moves,
      diagram: board.signMap.map((row) => row.map((sign) => (sign ? { sign } : null))),
      notes: [], comments: [], variations: 0,
    };
    figures.push(figure);
  };
  open();
  for (let node = root; node !== null; node = node.first) {
    if (node !== root) board = setup(board, node, width, height, figure.diagram);
    const move = node === root ? null : moveOf(node, width, height);
    if (move) {
      if (figure.last - figure.first + 1 >= perFigure) open();
      moves++;
      figure.last = moves;
      if (!move.vertex) {
        figure.notes.push({ number: moves, sign: move.sign, pass: true });
      } else {
        const [x, y] = move.vertex;
        const before = board.getCaptures(move.sign);
        board = board.makeMove(move.sign, move.vertex);
        const shown = figure.diagram[y][x];
        if (shown?.number !== undefined) {
          figure.notes.push({ number: moves, sign: move.sign, at: shown.number, ko: isKo(board, move, before) });
        } else {
          figure.diagram[y][x] = { sign: move.sign, number: moves };
        }
      }
    }
    const comment = node.get('C');
    if (comment) figure.comments.push({ number: moves, raw: comment.join('\n') });
    if (node.childCount > 1) figure.variations += node.childCount - 1;
  }
  return figures;
}

// Setup stones (AB, AW, AE) of a node; those added in the middle of a figure show plain
// where no move of the figure is numbered.
function setup(board, node, width, height, diagram = null) {
  const AB = node.get('AB');
  const AW = node.get('AW');
  const AE = node.get('AE');
  if (!AB && !AW && !AE) return board;
  board = board.clone();
  for (const [sign, values] of [[0, AE], [1, AB], [-1, AW]]) {
    for (const v of points(values ?? [], width, height)) {
      board.set(v, sign);
      if (diagram && diagram[v[1]][v[0]]?.number === undefined) diagram[v[1]][v[0]] = sign ? { sign } : null;
    }
  }
  return board;
}

// A move that took one stone and stands alone with one liberty, the stone it took on that
// liberty: a ko.
function isKo(board, move, capturesBefore) {
  if (board.getCaptures(move.sign) - capturesBefore !== 1) return false;
  return board.getChain(move.vertex).length === 1 && board.getLiberties(move.vertex).length === 1;
}

// The figures' moves as a reader of the choice sees them: "1–100", "101–187".
export function figureRange(figure) {
  if (figure.last < figure.first) return '';
  return figure.last === figure.first ? String(figure.first) : `${figure.first}–${figure.last}`;
}
