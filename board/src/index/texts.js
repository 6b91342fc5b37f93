// The index page's words, in English and Japanese here, Korean and Chinese beside.
import { more } from './texts-more.js';

export const texts = {
  en: {
    title: 'Games',
    filter: 'Filter',
    filterHint: 'Names, events, places, dates, results',
    count: (shown, all) => (shown === all ? `${all} ${all === 1 ? 'game' : 'games'}` : `${shown} of ${all} games`),
    caption: 'The games of this site. The column headers sort the table.',
    columns: {
      picture: 'Position', name: 'Game', PB: 'Black', BR: 'Rank', PW: 'White', WR: 'Rank', DT: 'Date', EV: 'Event',
      RO: 'Round', PC: 'Place', RE: 'Result', KM: 'Komi', HA: 'Handicap', size: 'Board', moves: 'Moves',
    },
    longColumns: { BR: 'Black’s rank', WR: 'White’s rank' },
    sortBy: (name) => `Sort by ${name}`,
    boardPage: 'board page',
    recordFile: 'record (SGF)',
    gameOf: (n, count) => `game ${n} of ${count}`,
    cutOff: 'record cut off',
    unreadable: 'could not be read',
    nogame: 'no game found in it',
    position: (first, moves) => `${first ? 'first' : 'final'} position, ${moves} ${moves === 1 ? 'move' : 'moves'}`,
    failed: 'The index could not be shown:',
  },
  ja: {
    title: '棋譜一覧',
    filter: '絞り込み',
    filterHint: '対局者、棋戦、場所、日付、結果',
    count: (shown, all) => (shown === all ? `${all} 局` : `${all} 局中 ${shown} 局`),
    caption: 'このサイトの棋譜。列の見出しで並べ替えます。',
    columns: {
      picture: '局面', name: '棋譜', PB: '黒', BR: '段級', PW: '白', WR: '段級', DT: '日付', EV: '棋戦',
      RO: '回戦', PC: '場所', RE: '結果', KM: 'コミ', HA: '置石', size: '路盤', moves: '手数',
    },
    longColumns: { BR: '黒の段級', WR: '白の段級' },
    sortBy: (name) => `${name}で並べ替え`,
    boardPage: '碁盤ページ',
    recordFile: '棋譜ファイル (SGF)',
    gameOf: (n, count) => `${count} 局中 ${n} 局目`,
    cutOff: '棋譜が途中で切れています',
    unreadable: '読み込めません',
    nogame: '対局が見つかりません',
    position: (first, moves) => `${first ? '初期局面' : '最終局面'}、${moves} 手`,
    failed: '一覧を表示できません:',
  },
  ...more,
};
