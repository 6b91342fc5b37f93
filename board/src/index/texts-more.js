// The index page's words in Korean and Chinese (the keys of texts.js).

const zh = (traditional) => ({
  title: traditional ? '棋譜一覽' : '棋谱一览',
  filter: traditional ? '篩選' : '筛选',
  filterHint: traditional ? '對局者、賽事、地點、日期、結果' : '对局者、赛事、地点、日期、结果',
  count: (shown, all) => (shown === all ? `${all} 局` : `${all} 局中的 ${shown} 局`),
  caption: traditional ? '本站的棋譜。按欄標題排序。' : '本站的棋谱。点击列标题排序。',
  columns: {
    picture: '局面', name: traditional ? '棋譜' : '棋谱', PB: '黑方', BR: '段位', PW: '白方', WR: '段位', DT: '日期',
    EV: traditional ? '賽事' : '赛事', RO: traditional ? '輪次' : '轮次', PC: traditional ? '地點' : '地点',
    RE: traditional ? '結果' : '结果', KM: traditional ? '貼目' : '贴目', HA: traditional ? '讓子' : '让子',
    size: traditional ? '棋盤' : '棋盘', moves: traditional ? '手數' : '手数',
  },
  longColumns: { BR: '黑方段位', WR: '白方段位' },
  sortBy: (name) => `按${name}排序`,
  boardPage: traditional ? '棋盤頁面' : '棋盘页面',
  recordFile: traditional ? '棋譜檔案 (SGF)' : '棋谱文件 (SGF)',
  gameOf: (n, count) => `${count} 局中的第 ${n} 局`,
  cutOff: traditional ? '棋譜不完整' : '棋谱不完整',
  unreadable: traditional ? '無法讀取' : '无法读取',
  nogame: traditional ? '其中沒有對局' : '其中没有对局',
  position: (first, moves) => `${first ? '初始局面' : traditional ? '最終局面' : '最终局面'}，${moves} 手`,
  failed: traditional ? '無法顯示一覽：' : '无法显示一览：',
});

export const more = {
  ko: {
    title: '기보 목록',
    filter: '찾기',
    filterHint: '대국자, 기전, 장소, 날짜, 결과',
    count: (shown, all) => (shown === all ? `${all}국` : `${all}국 중 ${shown}국`),
    caption: '이 사이트의 기보. 열 제목으로 정렬합니다.',
    columns: {
      picture: '국면', name: '기보', PB: '흑', BR: '기력', PW: '백', WR: '기력', DT: '날짜', EV: '기전',
      RO: '회전', PC: '장소', RE: '결과', KM: '덤', HA: '치석', size: '판', moves: '수',
    },
    longColumns: { BR: '흑 기력', WR: '백 기력' },
    sortBy: (name) => `${name}(으)로 정렬`,
    boardPage: '바둑판 페이지',
    recordFile: '기보 파일 (SGF)',
    gameOf: (n, count) => `${count}국 중 ${n}국`,
    cutOff: '기보가 도중에 끊김',
    unreadable: '읽을 수 없음',
    nogame: '대국이 없음',
    position: (first, moves) => `${first ? '처음 국면' : '마지막 국면'}, ${moves}수`,
    failed: '목록을 보여 줄 수 없습니다:',
  },
  'zh-Hans': zh(false),
  'zh-Hant': zh(true),
};
