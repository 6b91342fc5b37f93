// The page's own words, in English and Japanese.

export const texts = {
  en: {
    board: (w, h) => `Board, ${w} by ${h}`,
    first: 'First move',
    back10: 'Back 10 moves',
    back: 'Previous move',
    forward: 'Next move',
    forward10: 'Forward 10 moves',
    last: 'Last move',
    slider: 'Move',
    moveNumbers: 'Move numbers',
    encoding: 'Text encoding',
    encodingHow: { bom: 'from the byte-order mark', declared: 'as the record declares (CA)', likely: 'recognised from its text', guessed: 'guessed', chosen: 'chosen' },
    encodingUsed: (name, how, runnerUp) => `Read as ${name}, ${how}.${runnerUp ? ` If the text looks wrong, try ${runnerUp}, first in the list.` : ''}`,
    game: 'Game',
    gameOption: (n, title) => `Game ${n}${title ? ': ' + title : ''}`,
    gameNumber: (n) => `Game (1 to ${n})`,
    variations: 'Variations',
    variationHint: 'Up and Down choose the next move, Right follows it.',
    variationCount: (n) => `${n} variations; the list shows those around the chosen one.`,
    comment: 'Comment',
    info: 'Game information',
    infoNames: {
      PB: 'Black', BR: 'Black rank', PW: 'White', WR: 'White rank', EV: 'Event', GN: 'Game', DT: 'Date',
      PC: 'Place', KM: 'Komi', HA: 'Handicap', RE: 'Result', RU: 'Rules',
    },
    captures: (b, w) => `Captures: black ${b}, white ${w}`,
    colour: (sign) => (sign > 0 ? 'Black' : 'White'),
    start: 'Start of the game',
    working: 'Working out the position…',
    reading: 'Reading the record…',
    setup: 'Setup',
    move: (n, colour, point) => `Move ${n}: ${colour} ${point}`,
    pass: (n, colour) => `Move ${n}: ${colour} passes`,
    passWord: 'pass',
    offBoard: (n, colour, value) => `Move ${n}: ${colour} at ${value}, off the board`,
    position: (i, total) => `Position ${i} of ${total}`,
    noGame: 'This text holds no game record that can be shown.',
    textShown: 'The record as text:',
    cutOff: 'The record ends early (it is cut off); it is shown as far as it goes.',
    badSize: (value) => `The board size SZ[${value}] cannot be shown (1 to 52 points a side); a 19 by 19 board is shown instead.`,
    failed: 'The record could not be shown:',
    result: ({ winner, by, text }, t) => {
      if (text !== undefined) return `Result: ${text}.`;
      if (winner === 0) return 'Result: a draw.';
      if (winner === null) return 'Result: no result.';
      const how = { R: ' by resignation', T: ' on time', F: ' by forfeit' }[by] ?? (typeof by === 'number' ? ` by ${by} points` : '');
      return `Result: ${t.colour(winner)} wins${how}.`;
    },
    // The page's description for search engines and link previews.
    description: (title, { PB, PW, EV, DT, RE }) => [
      `${title}: a game of Go`,
      PB && PW ? `, ${PB} (Black) against ${PW} (White)` : PB ? `, ${PB} with Black` : PW ? `, ${PW} with White` : '',
      EV ? `, ${EV}` : '', DT ? `, ${DT}` : '', RE ? `, result ${RE}` : '', '.'].join(''),
    more: (n) => `… ${n} more characters of the record are not shown here.`,
  },
  ja: {
    board: (w, h) => `碁盤 ${w}×${h}`,
    first: '初手',
    back10: '10手戻る',
    back: '1手戻る',
    forward: '1手進む',
    forward10: '10手進む',
    last: '最終手',
    slider: '手数',
    moveNumbers: '手順番号',
    encoding: '文字コード',
    encodingHow: { bom: 'BOMによる', declared: '棋譜の指定(CA)による', likely: '文字から判定', guessed: '推定', chosen: '選択' },
    encodingUsed: (name, how, runnerUp) => `${name}で表示中(${how})。${runnerUp ? `文字化けしている場合は、一覧の先頭の${runnerUp}をお試しください。` : ''}`,
    game: '対局',
    gameOption: (n, title) => `第${n}局${title ? ': ' + title : ''}`,
    gameNumber: (n) => `対局(1〜${n})`,
    variations: '変化',
    variationHint: '↑↓で次の手を選び、→で進みます。',
    variationCount: (n) => `変化は${n}通り。選んだ変化の前後を表示しています。`,
    comment: 'コメント',
    info: '対局情報',
    infoNames: {
      PB: '黒', BR: '黒段級', PW: '白', WR: '白段級', EV: '棋戦', GN: '対局名', DT: '日付',
      PC: '場所', KM: 'コミ', HA: '置石', RE: '結果', RU: 'ルール',
    },
    captures: (b, w) => `アゲハマ: 黒 ${b}、白 ${w}`,
    colour: (sign) => (sign > 0 ? '黒' : '白'),
    start: '開始局面',
    working: '局面を計算中…',
    reading: '棋譜を読み込み中…',
    setup: '配置',
    move: (n, colour, point) => `第${n}手: ${colour} ${point}`,
    pass: (n, colour) => `第${n}手: ${colour} パス`,
    passWord: 'パス',
    offBoard: (n, colour, value) => `第${n}手: ${colour} ${value}(盤外)`,
    position: (i, total) => `${total}局面中 ${i}`,
    noGame: 'この文字列には表示できる棋譜がありません。',
    textShown: '棋譜の文字列:',
    cutOff: '棋譜が途中で切れています。読めたところまで表示します。',
    badSize: (value) => `碁盤の大きさ SZ[${value}] は表示できません(1辺1〜52路)。19路盤で表示します。`,
    failed: '棋譜を表示できませんでした:',
    result: ({ winner, by, text }, t) => {
      if (text !== undefined) return `結果: ${text}`;
      if (winner === 0) return '結果: 持碁';
      if (winner === null) return '結果: 無勝負';
      const how = { R: '中押し勝ち', T: '時間勝ち', F: '反則勝ち' }[by] ?? (typeof by === 'number' ? `${by}目勝ち` : '勝ち');
      return `結果: ${t.colour(winner)}${how}`;
    },
    description: (title, { PB, PW, EV, DT, RE }) => [
      `${title}:囲碁の棋譜。`,
      PB || PW ? `黒 ${PB || '?'}、白 ${PW || '?'}。` : '', EV ? `${EV}。` : '', DT ? `${DT}。` : '', RE ? `結果 ${RE}。` : ''].join(''),
    more: (n) => `…(棋譜の残り${n}文字はここに表示していません)`,
  },
};
