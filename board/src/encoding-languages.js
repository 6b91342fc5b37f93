// What text in each language a record may be written in looks like, for telling its
// encoding by how plausible the decoded text is. Each language has the characters its
// texts use most (in game records: names, events, results and comments), and a larger
// set of common characters taken from its national character set's first level, which
// the browser's own decoder gives (ranges of bytes in that encoding, read once).

// The characters used most, beyond kana and the first level.
export const frequent = {
  ja: '日人大年中本出上子手目時田行見月分後前生山事間自会下気地長入方三二十小高者場国学内外名川井藤' +
    '原村野木松林石森池橋水島口谷岡西東北宮崎坂渡辺伊武竹金沢千秀郎太雄男夫正和信樹直明美恵真裕健' +
    '一四五六七八九黒白勝負局段碁棋戦期第回打先番合聖王座天元位杯優決定対半押失悪良形勢変化盤劫死' +
    '活攻取厚薄線隅急筋妙因坊今思言何新強',
  'zh-Hans': '的一是不了人我在有他这中大来上国个到说们为子和你地出道也时年得就那要下以生会自着去之过家学' +
    '对可里后小么心多天而能好都然没日于起还发成事只作当想看文无开手十用主行方又如前所本见经头面公同' +
    '三已老从动两长知现分将外但身些与高意进把法此实回二理点月明其种全工己话黑白胜负局段棋冠军赛届杯' +
    '轮决盘劫目先让贴李王张刘陈杨黄赵周吴徐孙胡朱林何郭马罗谢韩唐金古常聂柯',
  'zh-Hant': '的一是不了人我在有他這中大來上國個到說們為子和你地出道也時年得就那要下以生會自著去之過家學' +
    '對可裡後小麼心多天而能好都然沒日於起還發成事只作當想看文無開手十用主行方又如前所本見經頭面公同' +
    '三已老從動兩長知現分將外但身些與高意進把法此實回二理點月明其種全工己話黑白勝負局段棋冠軍賽屆杯' +
    '輪決盤劫目先讓貼李王張劉陳楊黃趙周吳徐孫胡朱林何郭馬羅謝韓唐金許賴簡蕭',
  ko: '이의가다는에하고기서지을를로한사도리인대정자수시아들어일국그나게있전보부계무상제스우주신영경중해' +
    '성원장조라마선현민준호석재은혜희훈동철태연김박최강윤임오권황안송류홍문양손배백허유남심노곽차구' +
    '진엄채천방공함변염여추소설길위표명반왕금옥육맹모탁어편용바둑흑승패집불간초읽결그좋쁜면요습니까',
};

// Where each language's common characters lie in the encoding that defines them: the
// encoding, and for its first level (the common characters) and its second (the rarer
// ones), ranges of lead bytes, each with its trail bytes and where the level ends.
// Characters outside both are rarer still.
export const levels = {
  ja: { encoding: 'euc-jp', first: [0xb0, 0xcf], second: [0xd0, 0xf4], trails: [[0xa1, 0xfe]] },
  'zh-Hans': { encoding: 'gb18030', first: [0xb0, 0xd7], second: [0xd8, 0xf7], trails: [[0xa1, 0xfe]] },
  'zh-Hant': { encoding: 'big5', first: [0xa4, 0xc6], second: [0xc9, 0xf9], trails: [[0x40, 0x7e], [0xa1, 0xfe]] },
  ko: { encoding: 'euc-kr', first: [0xb0, 0xc8], second: [0xca, 0xfd], trails: [[0xa1, 0xfe]] },
};

// The encodings a record without a mark or a declaration may be in, the language of
// each, and how much less common records in it are (EUC-JP records are rare beside
// Shift_JIS ones, Big5 ones beside GB18030), in the order that decides between equally
// plausible readings.
export const candidates = [
  ['shift_jis', 'ja', 0],
  ['gb18030', 'zh-Hans', 0],
  ['euc-kr', 'ko', 0],
  ['big5', 'zh-Hant', 1],
  ['euc-jp', 'ja', 4],
  ['windows-1252', 'latin', 0],
];
