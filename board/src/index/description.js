// The index page's description for search engines and link previews, in each of the
// pages' languages (English when the language has none).
const descriptions = {
  en: 'The Go games of this site: players, ranks, dates, events and results, each with its final position and its board page.',
  ja: 'このサイトの囲碁の棋譜一覧：対局者、段級、日付、棋戦、結果と、各局の最終局面と碁盤ページ。',
  ko: '이 사이트의 바둑 기보 목록: 대국자, 단급, 날짜, 기전, 결과와 각 대국의 최종 국면과 바둑판 페이지.',
  'zh-Hans': '本站的围棋棋谱列表：对局者、段位、日期、赛事、结果，以及每局的终局局面和棋盘页面。',
  'zh-Hant': '本站的圍棋棋譜列表：對局者、段位、日期、賽事、結果，以及每局的終局局面和棋盤頁面。',
};

export const description = (lang) => descriptions[lang] ?? descriptions.en;
