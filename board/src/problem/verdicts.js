// What one node of a problem's tree says about its line: right, wrong or nothing, and
// the way it says it. Collections mark their answers in several ways, often mixed:
//   'token'     the upper-case words of large online collections in a comment: RIGHT at
//               a right line's end, CHOICE, FORCE and NOTTHIS to steer the play;
//   'comment'   a comment that says so in words ("Correct", "Wrong", "can do better",
//               正解, 失敗, 正确, 错误, 정답, 오답), negations read as negations;
//   'move'      TE (a good move), BM (a bad one), DO (a doubtful one), judged for the
//               side that played it;
//   'position'  GB / GW (good for Black, for White);
//   'wv'        WV, the wrong variations of an old teaching program's sets.
import { text as commentText } from '../sgf-values.js';

// The earliest phrase decides a comment; where a negation and the word it negates start
// together or the negation first ("not correct", 不正解, 정답이 아닙니다), the negation.
const wrongPhrases = new RegExp([
  /\b(?:in|not (?:quite |entirely )?|almost |nearly )correct\b/, /n't (?:quite )?correct\b/,
  /\b(?:is|it's|that's|was) (?:not|n't) (?:quite )?right\b/, /\bnot (?:quite )?right\b/,
  /\bwrong\b/, /\bfailure\b/, /^\W*fail(?:ed|s)?\b/, /\bcan do better\b/, /\bnot the best\b/, /\bnot good enough\b/,
  /不正解/, /正解(?:で|じゃ)(?:は)?(?:ない|ありません)/, /失敗/, /間違い/,
  /不正[确確]/, /[错錯]误|[错錯]誤/, /失[败敗]/, /不是正解/, /不[对對]/,
  /오답/, /실패/, /정답(?:이|은)?\s*아[니닙님냐]/, /틀렸/, /틀린/,
].map((re) => re.source).join('|'));
const rightPhrases = new RegExp([
  /\bcorrect\b/, /^\W*right\b/, /\b(?:that's|is|also|all) right\b/, /\bwell done\b/, /\bsuccess\b/,
  /正解/, /正[确確]/, /成功/, /정답/, /성공/,
].map((re) => re.source).join('|'));

// 'right', 'wrong' or null for a comment's text.
export function commentVerdict(text) {
  const lower = text.slice(0, 2000).toLowerCase();
  const wrong = wrongPhrases.exec(lower);
  const right = rightPhrases.exec(lower);
  if (right && (!wrong || right.index < wrong.index)) return 'right';
  return wrong ? 'wrong' : null;
}

// The upper-case words: written apart from the prose, case and all.
export function tokensOf(text) {
  const found = new Set();
  for (const m of text.slice(0, 2000).matchAll(/\b(RIGHT|CHOICE|FORCE|NOTTHIS)\b/g)) found.add(m[1]);
  return found;
}

// A comment as the reader sees it: the steering words taken out, the rest as written.
export function shownComment(raw) {
  return commentText(raw).replace(/\b(?:RIGHT|CHOICE|FORCE|NOTTHIS)\b/g, '').replace(/[ \t]{2,}/g, ' ').trim();
}

// What `node` says about its line for a solver of colour `solver` (1 Black, -1 White),
// given the colour of the move it plays (0 for none): { verdict, how, tokens } or null.
export function markOf(node, solver, moveSign) {
  let tokens = null;
  const c = node.get('C');
  if (c) {
    const raw = c[0];
    tokens = tokensOf(raw);
    if (tokens.has('RIGHT')) return { verdict: 'right', how: 'token', tokens };
  }
  if (node.has('WV')) return { verdict: 'wrong', how: 'wv', tokens };
  if (c) {
    const verdict = commentVerdict(commentText(c[0]));
    if (verdict) return { verdict, how: 'comment', tokens };
  }
  // A good or bad move is good or bad for the side that played it.
  if (moveSign !== 0) {
    const mine = moveSign === solver;
    if (node.has('TE')) return { verdict: mine ? 'right' : 'wrong', how: 'move', tokens };
    if (mine && (node.has('BM') || node.has('DO'))) return { verdict: 'wrong', how: 'move', tokens };
  }
  const good = node.has('GB') ? 1 : node.has('GW') ? -1 : 0;
  if (good !== 0) return { verdict: good === solver ? 'right' : 'wrong', how: 'position', tokens };
  return tokens && tokens.size > 0 ? { verdict: null, how: 'token', tokens } : null;
}
