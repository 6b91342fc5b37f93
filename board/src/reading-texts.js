// The words of reading a commented game (links in comments, the commented moves, the
// progress of a far jump and the map of variations), in the page's
// five languages.

const en = {
  pointLink: (point) => `Show ${point} on the board`,
  moveLink: (n) => `Go to move ${n}`,
  previousComment: 'Previous comment',
  nextComment: 'Next comment',
  noComment: (forward) => (forward ? 'No comment after this position.' : 'No comment before this position.'),
  commentKeys: '[ and ] go to the previous and next comment.',
  progress: (reached, target) => `Working out the position: ${reached} of ${target}. Escape stops.`,
  stopped: (reached) => `Stopped at position ${reached}.`,
  tree: 'Map of variations',
  treeHint: 'Arrow keys move through the map; Enter goes to the position.',
  treeNode: (n, kinds) => `Position ${n}${kinds.length ? ': ' + kinds.join(', ') : ''}`,
  kinds: { comment: 'comment', good: 'good move', bad: 'bad move', doubtful: 'doubtful move', interesting: 'interesting move', setup: 'setup', current: 'current position' },
};

const ja = {
  pointLink: (point) => `${point}を盤上に示す`,
  moveLink: (n) => `第${n}手へ`,
  previousComment: '前のコメント',
  nextComment: '次のコメント',
  noComment: (forward) => (forward ? 'この局面より後にコメントはありません。' : 'この局面より前にコメントはありません。'),
  commentKeys: '[ と ] で前後のコメントへ移ります。',
  progress: (reached, target) => `局面を計算中: ${target}局面中 ${reached}。Escで中止します。`,
  stopped: (reached) => `局面 ${reached} で止めました。`,
  tree: '変化図',
  treeHint: '矢印キーで変化図を移動し、Enterでその局面へ進みます。',
  treeNode: (n, kinds) => `局面 ${n}${kinds.length ? '：' + kinds.join('、') : ''}`,
  kinds: { comment: 'コメント', good: '好手', bad: '悪手', doubtful: '疑問手', interesting: '興味深い手', setup: '配置', current: '現在の局面' },
};

const ko = {
  pointLink: (point) => `바둑판에서 ${point} 보기`,
  moveLink: (n) => `${n}수로 가기`,
  previousComment: '이전 해설',
  nextComment: '다음 해설',
  noComment: (forward) => (forward ? '이 국면 뒤에는 해설이 없습니다.' : '이 국면 앞에는 해설이 없습니다.'),
  commentKeys: '[ 와 ] 로 이전·다음 해설로 갑니다.',
  progress: (reached, target) => `국면 계산 중: ${target} 중 ${reached}. Esc로 멈춥니다.`,
  stopped: (reached) => `국면 ${reached}에서 멈췄습니다.`,
  tree: '변화도 지도',
  treeHint: '화살표 키로 지도를 움직이고 Enter로 그 국면으로 갑니다.',
  treeNode: (n, kinds) => `국면 ${n}${kinds.length ? ': ' + kinds.join(', ') : ''}`,
  kinds: { comment: '해설', good: '좋은 수', bad: '나쁜 수', doubtful: '의문수', interesting: '흥미로운 수', setup: '배치', current: '현재 국면' },
};

const zhHans = {
  pointLink: (point) => `在棋盘上标出 ${point}`,
  moveLink: (n) => `转到第${n}手`,
  previousComment: '上一条评注',
  nextComment: '下一条评注',
  noComment: (forward) => (forward ? '此局面之后没有评注。' : '此局面之前没有评注。'),
  commentKeys: '按 [ 和 ] 转到上一条和下一条评注。',
  progress: (reached, target) => `正在计算局面：${reached}／${target}。按 Esc 停止。`,
  stopped: (reached) => `已停在局面 ${reached}。`,
  tree: '变化图',
  treeHint: '用方向键在变化图中移动，按 Enter 转到该局面。',
  treeNode: (n, kinds) => `局面 ${n}${kinds.length ? '：' + kinds.join('，') : ''}`,
  kinds: { comment: '评注', good: '好棋', bad: '坏棋', doubtful: '疑问手', interesting: '有趣的一手', setup: '摆子', current: '当前局面' },
};

const zhHant = {
  pointLink: (point) => `在棋盤上標出 ${point}`,
  moveLink: (n) => `跳到第${n}手`,
  previousComment: '上一則評註',
  nextComment: '下一則評註',
  noComment: (forward) => (forward ? '此局面之後沒有評註。' : '此局面之前沒有評註。'),
  commentKeys: '按 [ 和 ] 跳到上一則和下一則評註。',
  progress: (reached, target) => `正在計算局面：${reached}／${target}。按 Esc 停止。`,
  stopped: (reached) => `已停在局面 ${reached}。`,
  tree: '變化圖',
  treeHint: '用方向鍵在變化圖中移動，按 Enter 跳到該局面。',
  treeNode: (n, kinds) => `局面 ${n}${kinds.length ? '：' + kinds.join('，') : ''}`,
  kinds: { comment: '評註', good: '好棋', bad: '壞棋', doubtful: '疑問手', interesting: '有趣的一手', setup: '擺子', current: '目前局面' },
};

const all = { en, ja, ko, 'zh-Hans': zhHans, 'zh-Hant': zhHant };

export const readingTexts = new Proxy(all, { get: (table, lang) => table[lang] ?? en });
