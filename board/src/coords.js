// How points are named: "D16" style in English, Korean and Chinese (letters without I,
// rows counted from the bottom), "4-十六" style in Japanese (columns in Arabic numerals
// from the left, rows in kanji numerals from the top).

const letters = 'ABCDEFGHJKLMNOPQRSTUVWXYZ';

// Columns past Z go on as AA, AB... (boards are at most 52 wide).
export function columnLetter(x) {
  return x < letters.length ? letters[x] : letters[Math.floor(x / letters.length) - 1] + letters[x % letters.length];
}

const kanjiDigits = ['', '一', '二', '三', '四', '五', '六', '七', '八', '九'];

export function kanjiNumber(n) {
  const tens = Math.floor(n / 10);
  const ones = n % 10;
  return (tens === 0 ? '' : (tens === 1 ? '' : kanjiDigits[tens]) + '十') + kanjiDigits[ones];
}

export const naming = {
  en: {
    columnLabel: (x) => columnLetter(x),
    rowLabel: (y, height) => String(height - y),
    point: ([x, y], height) => `${columnLetter(x)}${height - y}`,
    stone: (sign, point) => `${point} ${sign > 0 ? 'black' : 'white'}`,
  },
  ja: {
    columnLabel: (x) => String(x + 1),
    rowLabel: (y) => kanjiNumber(y + 1),
    point: ([x, y]) => `${x + 1}-${kanjiNumber(y + 1)}`,
    stone: (sign, point) => `${sign > 0 ? '黒' : '白'} ${point}`,
  },
};

// Korean and Chinese name points as English does, stones with their own colour words.
for (const [lang, black, white] of [['ko', '흑', '백'], ['zh-Hans', '黑', '白'], ['zh-Hant', '黑', '白']]) {
  naming[lang] = { ...naming.en, stone: (sign, point) => `${sign > 0 ? black : white} ${point}` };
}
