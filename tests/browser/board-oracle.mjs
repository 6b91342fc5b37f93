// What the board page must show, worked out without the viewer's own code or libraries:
// a small reader of a record's main line (the first variation at every branch) and a
// small board that plays its moves with captures, as the rules of Go have them.

const letters = 'ABCDEFGHJKLMNOPQRSTUVWXYZ';
const kanji = ['一', '二', '三', '四', '五', '六', '七', '八', '九', '十', '十一', '十二', '十三', '十四', '十五', '十六',
  '十七', '十八', '十九'];

// The nodes of the main line: every node from the first "(" up to the first ")", as a
// map of property name to raw values. Properties after a "(" before any ";" are a node too.
export function mainLine(text) {
  const nodes = [];
  let node = null;
  let name = null;
  let i = text.indexOf('(');
  if (i < 0) return nodes;
  i++;
  while (i < text.length) {
    const c = text[i];
    if (c === ')') break;
    if (c === '(') {
      node = null;
      i++;
    } else if (c === ';') {
      node = {};
      nodes.push(node);
      i++;
    } else if (/[A-Za-z]/.test(c)) {
      let j = i;
      while (j < text.length && /[A-Za-z]/.test(text[j])) j++;
      name = text.slice(i, j).replace(/[a-z]/g, '');
      if (!node) {
        node = {};
        nodes.push(node);
      }
      i = j;
    } else if (c === '[') {
      let j = i + 1;
      while (j < text.length && text[j] !== ']') j += text[j] === '\\' ? 2 : 1;
      (node[name] ??= []).push(text.slice(i + 1, j));
      i = j + 1;
    } else {
      i++;
    }
  }
  return nodes;
}

export function simpleText(value) {
  return value.replace(/\\(\r\n|\n\r|\r|\n)/g, '').replace(/\\(.)/gs, '$1').replace(/\s+/g, ' ').trim();
}

export function boardSize(root) {
  const m = /^(\d+)(?::(\d+))?$/.exec(root?.SZ?.[0] ?? '19');
  return m ? [Number(m[1]), Number(m[2] ?? m[1])] : [19, 19];
}

export function pointOf(value) {
  if (value.length !== 2) return null;
  const at = (ch) => 'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ'.indexOf(ch);
  return [at(value[0]), at(value[1])];
}

function pointsOf(values) {
  const result = [];
  for (const value of values ?? []) {
    const [from, to] = value.split(':').map(pointOf);
    if (!from) continue;
    const end = to ?? from;
    for (let x = Math.min(from[0], end[0]); x <= Math.max(from[0], end[0]); x++) {
      for (let y = Math.min(from[1], end[1]); y <= Math.max(from[1], end[1]); y++) result.push([x, y]);
    }
  }
  return result;
}

// The board after nodes[0..index]: { stones: Map "x,y" -> 'black' | 'white', captures }.
export function play(nodes, index, width, height) {
  const stones = new Map();
  const captures = { black: 0, white: 0 };
  const on = ([x, y]) => x >= 0 && y >= 0 && x < width && y < height;
  const key = ([x, y]) => `${x},${y}`;
  const neighbours = ([x, y]) => [[x - 1, y], [x + 1, y], [x, y - 1], [x, y + 1]].filter(on);
  const group = (start) => {
    const colour = stones.get(key(start));
    const seen = new Map([[key(start), start]]);
    const todo = [start];
    let liberties = 0;
    while (todo.length) {
      for (const n of neighbours(todo.pop())) {
        const s = stones.get(key(n));
        if (s === undefined) liberties++;
        else if (s === colour && !seen.has(key(n))) {
          seen.set(key(n), n);
          todo.push(n);
        }
      }
    }
    return { points: [...seen.values()], liberties };
  };
  for (const node of nodes.slice(0, index + 1)) {
    for (const p of pointsOf(node.AE)) stones.delete(key(p));
    for (const p of pointsOf(node.AB)) if (on(p)) stones.set(key(p), 'black');
    for (const p of pointsOf(node.AW)) if (on(p)) stones.set(key(p), 'white');
    const colour = node.B ? 'black' : node.W ? 'white' : null;
    if (!colour) continue;
    const p = pointOf((node.B ?? node.W)[0].trim());
    if (!p || !on(p)) continue; // a pass
    const other = colour === 'black' ? 'white' : 'black';
    stones.set(key(p), colour);
    for (const n of neighbours(p)) {
      if (stones.get(key(n)) !== other) continue;
      const g = group(n);
      if (g.liberties > 0) continue;
      for (const q of g.points) stones.delete(key(q));
      captures[colour] += g.points.length;
    }
    const own = group(p);
    if (own.liberties === 0) {
      for (const q of own.points) stones.delete(key(q));
      captures[other] += own.points.length;
    }
  }
  return { stones, captures };
}

// The accessible names the page must give the stones, sorted.
export function stoneNames(stones, height, lang) {
  return [...stones].map(([k, colour]) => {
    const [x, y] = k.split(',').map(Number);
    return lang === 'ja'
      ? `${colour === 'black' ? '黒' : '白'} ${x + 1}-${kanji[y]}`
      : `${letters[x]}${height - y} ${colour}`;
  }).sort();
}
