// The words of solving a problem on the board page, in the page's five languages
// (texts[lang], English when the language has none).

const conventionsEn = {
  token: 'answers marked RIGHT in comments', comment: 'answers marked by comments', move: 'answers marked as good and bad moves (TE, BM)',
  position: 'answers marked as good for Black or White (GB, GW)', wv: 'wrong lines marked (WV)', 'main-line': 'no marks: the main line is the answer',
};

const en = {
  solve: 'Solve', replay: 'Replay', mode: 'Show the record as',
  toPlay: (black) => (black ? 'Black to play' : 'White to play'),
  reading: 'Reading the problem…',
  right: 'Right!', wrong: 'Wrong.', unknown: 'The line ends here, unmarked.',
  outside: 'Wrong: that move is not in the problem.',
  refused: 'Not this move: try another.',
  illegal: { occupied: 'There is a stone there already.', suicide: 'That move would be suicide.', ko: 'Ko: play elsewhere first.', turn: 'Wait for the reply.' },
  yourMove: (colour, point) => `You: ${colour} ${point}.`,
  reply: (colour, point) => `${colour} answers ${point}.`,
  passes: (colour) => `${colour} passes.`,
  black: 'Black', white: 'White',
  retry: 'Retry', back: 'Take back', hint: 'Hint', answer: 'Show the answer', pass: 'Pass', all: 'Every right line',
  hintShown: 'The next right move is in the area left bright.',
  noHint: 'No right move from here.',
  answerShown: 'The answer, move by move.',
  found: (n, total) => `Right lines found: ${n} of ${total}.`,
  allFound: 'Every right line is found.',
  readBy: (names) => `Read from the record: ${names}.`,
  conventions: conventionsEn,
  noRight: 'No line of this problem is marked right.',
  problemOf: (n, total) => `Problem ${n} of ${total}`,
  previous: 'Previous problem', next: 'Next problem',
  solved: 'Solved before',
  cursor: 'Arrow keys move the cursor over the board; Enter or Space plays there.',
  board: (w, h) => `Problem board, ${w} by ${h}`,
  answersTitle: 'Answers',
};

const ja = {
  solve: '解く', replay: '並べる', mode: '表示',
  toPlay: (black) => (black ? '黒先' : '白先'),
  reading: '問題を読んでいます…',
  right: '正解！', wrong: '不正解', unknown: 'ここで終わり（正誤の印なし）。',
  outside: '不正解：その手は問題にありません。',
  refused: 'その手ではありません。別の手を。',
  illegal: { occupied: 'そこには石があります。', suicide: 'その手は自殺手です。', ko: 'コウです。先に他に打ってください。', turn: '応手を待ってください。' },
  yourMove: (colour, point) => `あなた：${colour} ${point}`,
  reply: (colour, point) => `${colour} ${point}`,
  passes: (colour) => `${colour} パス`,
  black: '黒', white: '白',
  retry: 'やり直す', back: '一手戻す', hint: 'ヒント', answer: '正解を見る', pass: 'パス', all: 'すべての正解',
  hintShown: '次の正解の手は明るい範囲にあります。',
  noHint: 'ここから正解はありません。',
  answerShown: '正解を一手ずつ。',
  found: (n, total) => `見つけた正解：${total} のうち ${n}`,
  allFound: 'すべての正解を見つけました。',
  readBy: (names) => `記録の読み方：${names}`,
  conventions: {
    token: 'コメントの RIGHT', comment: 'コメントの正解・失敗', move: '好手・悪手の印 (TE, BM)', position: '黒良し・白良しの印 (GB, GW)',
    wv: '失敗図の印 (WV)', 'main-line': '印なし：本線が正解',
  },
  noRight: 'この問題には正解の印がありません。',
  problemOf: (n, total) => `問題 ${n} / ${total}`,
  previous: '前の問題', next: '次の問題',
  solved: '解いた問題',
  cursor: '矢印キーでカーソルを動かし、Enter か Space で打ちます。',
  board: (w, h) => `問題図、${w}路×${h}路`,
  answersTitle: '解答',
};

const ko = {
  solve: '풀기', replay: '재생', mode: '보기',
  toPlay: (black) => (black ? '흑선' : '백선'),
  reading: '문제를 읽는 중…',
  right: '정답!', wrong: '오답', unknown: '여기서 끝 (정답 표시 없음).',
  outside: '오답: 그 수는 문제에 없습니다.',
  refused: '그 수가 아닙니다. 다른 수를 두세요.',
  illegal: { occupied: '이미 돌이 있습니다.', suicide: '자충수(자살수)입니다.', ko: '패: 먼저 다른 곳에 두세요.', turn: '응수를 기다리세요.' },
  yourMove: (colour, point) => `나: ${colour} ${point}`,
  reply: (colour, point) => `${colour} ${point}`,
  passes: (colour) => `${colour} 패스`,
  black: '흑', white: '백',
  retry: '다시', back: '한 수 무르기', hint: '힌트', answer: '정답 보기', pass: '패스', all: '모든 정답',
  hintShown: '다음 정답 수는 밝은 영역에 있습니다.',
  noHint: '여기서는 정답이 없습니다.',
  answerShown: '정답을 한 수씩.',
  found: (n, total) => `찾은 정답: ${total}개 중 ${n}개`,
  allFound: '모든 정답을 찾았습니다.',
  readBy: (names) => `기록을 읽은 방법: ${names}`,
  conventions: {
    token: '코멘트의 RIGHT', comment: '코멘트의 정답·오답', move: '좋은 수·나쁜 수 표시 (TE, BM)', position: '흑 유리·백 유리 표시 (GB, GW)',
    wv: '오답 수순 표시 (WV)', 'main-line': '표시 없음: 본선이 정답',
  },
  noRight: '이 문제에는 정답 표시가 없습니다.',
  problemOf: (n, total) => `문제 ${n} / ${total}`,
  previous: '이전 문제', next: '다음 문제',
  solved: '푼 문제',
  cursor: '화살표 키로 커서를 옮기고 Enter 나 Space 로 둡니다.',
  board: (w, h) => `문제 바둑판, ${w}×${h}`,
  answersTitle: '정답',
};

const zhHans = {
  solve: '做题', replay: '打谱', mode: '显示',
  toPlay: (black) => (black ? '黑先' : '白先'),
  reading: '正在读取题目…',
  right: '正确！', wrong: '错误', unknown: '到此结束（无正误标记）。',
  outside: '错误：题目中没有这一手。',
  refused: '不是这一手，请换一手。',
  illegal: { occupied: '那里已经有棋子。', suicide: '这是自杀着。', ko: '打劫：请先在别处落子。', turn: '请等待对方应手。' },
  yourMove: (colour, point) => `你：${colour} ${point}`,
  reply: (colour, point) => `${colour} ${point}`,
  passes: (colour) => `${colour} 停一手`,
  black: '黑', white: '白',
  retry: '重来', back: '悔一手', hint: '提示', answer: '看答案', pass: '停一手', all: '所有正解',
  hintShown: '下一步正解在明亮的区域内。',
  noHint: '从这里没有正解。',
  answerShown: '逐手显示答案。',
  found: (n, total) => `已找到正解：${n} / ${total}`,
  allFound: '已找到所有正解。',
  readBy: (names) => `答案的标记方式：${names}`,
  conventions: {
    token: '注释中的 RIGHT', comment: '注释中的正确·错误', move: '好棋·坏棋标记 (TE, BM)', position: '黑好·白好标记 (GB, GW)',
    wv: '失败变化标记 (WV)', 'main-line': '无标记：主线即答案',
  },
  noRight: '本题没有标记正解。',
  problemOf: (n, total) => `第 ${n} 题 / 共 ${total} 题`,
  previous: '上一题', next: '下一题',
  solved: '已解',
  cursor: '方向键移动光标，Enter 或空格键落子。',
  board: (w, h) => `题目棋盘，${w}×${h}`,
  answersTitle: '答案',
};

// Traditional characters: the simplified ones of these words, one for one.
const simplified = '题谱显读确错误变结说没这请换里经杀着别处对应来区内从注释坏标记败无线键动光格盘';
const traditional = '題譜顯讀確錯誤變結說沒這請換裡經殺著別處對應來區內從註釋壞標記敗無線鍵動游白盤';
const toTraditional = (text) => text.replace(/./gu, (ch) => {
  const i = simplified.indexOf(ch);
  return i < 0 ? ch : traditional[i];
});
function traditionalOf(value) {
  if (typeof value === 'string') return toTraditional(value);
  if (typeof value === 'function') return (...args) => toTraditional(value(...args));
  return Object.fromEntries(Object.entries(value).map(([k, v]) => [k, traditionalOf(v)]));
}

export const texts = { en, ja, ko, 'zh-Hans': zhHans, 'zh-Hant': traditionalOf(zhHans) };

export const problemTexts = (lang) => texts[lang] ?? en;
