// The reader's attempt at a problem: where in the tree the play is, the board there,
// whose turn it is and, at a line's end, the verdict. Plain state with no page: the
// solving view draws it and calls play() for the reader and reply() after its pause.
//
// The reader plays the solver's moves; the opponent's come from the tree. Set-up nodes
// (AB/AW added mid-tree, a node with only a comment) are gone through by themselves. A
// tree whose solver plays twice in a row (the opponent passed or played elsewhere) is
// followed as written: whose turn it is comes from the moves the tree has next.
import GoBoard from '@sabaki/go-board';
import { moveOf } from '../game.js';
import { points } from '../sgf-values.js';
import { nextNodes, signOfMove } from './answers.js';

const sameVertex = (a, b) => (a === null ? b === null : b !== null && a[0] === b[0] && a[1] === b[1]);

// A pass (or a move off the board) ends a ko's ban.
function passed(board) {
  const next = board.clone();
  next._koInfo = { sign: 0, vertex: [-1, -1] };
  return next;
}

export class Attempt {
  // answers: Answers of the tree; width, height: the board's.
  constructor(answers, width, height) {
    Object.assign(this, { answers, width, height });
    this.found = new Set(); // the right line ends reached (every right line in turn)
    this.restart();
  }

  restart() {
    this.history = []; // { node, board } before each of the reader's moves
    this.node = this.answers.root;
    this.board = this.apply(GoBoard.fromDimensions(this.width, this.height), this.node);
    this.last = null; // the last move played: { sign, vertex }
    this.outside = false; // the reader's last move is not in the tree
    this.settle();
  }

  apply(board, node) {
    const { width, height } = this;
    if (node.has('AB') || node.has('AW') || node.has('AE')) {
      board = board.clone();
      for (const v of points(node.get('AE') ?? [], width, height)) board.set(v, 0);
      for (const v of points(node.get('AB') ?? [], width, height)) board.set(v, 1);
      for (const v of points(node.get('AW') ?? [], width, height)) board.set(v, -1);
    }
    const move = signOfMove(node) ? moveOf(node, width, height) : null;
    if (move?.vertex) {
      // The tree's own moves are played as written, even where the rules forbid them, so
      // that a hostile record stays a record; the reader's are checked before.
      board = board.makeMove(move.sign, move.vertex);
    } else if (move) {
      board = passed(board);
    }
    if (move) this.last = move;
    return board;
  }

  // Goes on through nodes that play no move, then says whose turn it is or how it ended.
  settle() {
    for (let next = nextNodes(this.node); next.length === 1 && signOfMove(next[0]) === 0; next = nextNodes(this.node)) {
      this.node = next[0];
      this.board = this.apply(this.board, this.node);
    }
    const moves = nextNodes(this.node);
    if (moves.length === 0) {
      this.state = this.answers.verdictAt(this.node) ?? 'unknown';
      if (this.state === 'right') this.found.add(this.answers.indexOfEnd(this.node));
    } else {
      this.state = moves.some((c) => signOfMove(c) === this.answers.solver) ? 'play' : 'reply';
    }
  }

  get ended() {
    return this.state !== 'play' && this.state !== 'reply';
  }

  // The reader's children of the position: the solver's moves the tree goes on by.
  choices() {
    return nextNodes(this.node).filter((c) => signOfMove(c) === this.answers.solver);
  }

  // Whether the solver may play at `vertex` (null: a pass): '' or why not ('occupied',
  // 'suicide', 'ko').
  illegal(vertex) {
    if (vertex === null) return '';
    const { board } = this;
    if (board.get(vertex) !== 0) return 'occupied';
    const { ko, suicide } = board.analyzeMove(this.answers.solver, vertex);
    return ko ? 'ko' : suicide ? 'suicide' : '';
  }

  // The reader plays at `vertex` (null: a pass). Returns what came of it:
  //   { kind: 'illegal', why }  nothing changes;
  //   { kind: 'refused' }       a move the problem outlaws (NOTTHIS) or, where it allows
  //                             only its own moves (FORCE), one outside them: try again;
  //   { kind: 'outside' }       a move the tree does not have: wrong at once;
  //   { kind: 'move' }          a move of the tree, played.
  play(vertex) {
    if (this.state !== 'play') return { kind: 'illegal', why: 'turn' };
    const why = this.illegal(vertex);
    if (why) return { kind: 'illegal', why };
    const { answers, width, height } = this;
    const child = this.choices().find((c) => {
      const move = moveOf(c, width, height);
      return !move.off && sameVertex(move.vertex, vertex);
    });
    if (child && answers.has(child, 'NOTTHIS')) return { kind: 'refused' };
    if (!child && (answers.has(this.node, 'FORCE') || nextNodes(this.node).some((c) => answers.has(c, 'FORCE')))) return { kind: 'refused' };
    this.history.push({ node: this.node, board: this.board, last: this.last, state: this.state });
    if (!child) {
      this.board = vertex ? this.board.makeMove(answers.solver, vertex) : passed(this.board);
      this.last = { sign: answers.solver, vertex };
      this.outside = true;
      this.state = 'wrong';
      return { kind: 'outside' };
    }
    this.outside = false;
    this.node = child;
    this.board = this.apply(this.board, child);
    this.settle();
    return { kind: 'move' };
  }

  // The opponent's answer, when it is their turn: one of the tree's replies (those marked
  // CHOICE when some are), among them those that still lead to a right end not yet found
  // (so that "every right line" meets each defence), else those that lead to one, else
  // any; picked by `random` in [0, 1).
  reply(random = Math.random) {
    if (this.state !== 'reply') return null;
    const { answers } = this;
    // The opponent's moves, and set-up nodes standing for them.
    const replies0 = nextNodes(this.node).filter((c) => signOfMove(c) !== answers.solver);
    let replies = replies0.length > 0 ? replies0 : nextNodes(this.node);
    const chosen = replies.filter((c) => answers.has(c, 'CHOICE'));
    if (chosen.length > 0) replies = chosen;
    const open = replies.filter((c) => answers.rightBelow(c, this.found));
    const toRight = open.length > 0 ? open : replies.filter((c) => answers.rightBelow(c));
    if (toRight.length > 0) replies = toRight;
    const child = replies[Math.min(replies.length - 1, Math.floor(random() * replies.length))];
    this.node = child;
    this.board = this.apply(this.board, child);
    this.settle();
    return child;
  }

  // One of the reader's moves back (with the reply that followed it).
  back() {
    const before = this.history.pop();
    if (!before) return false;
    Object.assign(this, before, { outside: false });
    return true;
  }

  // Where the next right moves are: the solver's moves that lead to a right end not yet
  // found (any right end when all are found).
  hint() {
    if (this.state !== 'play') return [];
    const open = this.choices().filter((c) => this.answers.rightBelow(c, this.found));
    const moves = open.length > 0 ? open : this.choices().filter((c) => this.answers.rightBelow(c));
    return moves.map((c) => moveOf(c, this.width, this.height).vertex).filter((v) => v);
  }

  // A right line to show: its nodes from the root, one not yet found when there is one.
  answer() {
    const { answers } = this;
    const open = answers.rightUnder(answers.root, this.found, 1);
    const end = open.length > 0 ? open[0] : answers.rightEnds[0];
    return end === undefined ? null : answers.path(end);
  }

  // Plays `node` (a child of the position) as shown, for "show the answer".
  follow(node) {
    this.history.push({ node: this.node, board: this.board, last: this.last, state: this.state });
    this.node = node;
    this.board = this.apply(this.board, node);
    this.settle();
  }
}
