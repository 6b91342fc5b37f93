// The language the pages open in (board/src/language.js) and the words of every language.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { naming } from '../../board/src/coords.js';
import { chooseLanguage, languages, pageLanguage } from '../../board/src/language.js';
import { readingTexts } from '../../board/src/reading-texts.js';
import { texts } from '../../board/src/texts.js';
import { texts as indexTexts } from '../../board/src/index/texts.js';

test('the reader\'s language: their choice, their browser\'s, else the publisher\'s', () => {
  // stored, browser languages, publisher, expected
  const cases = [
    [null, ['ko-KR', 'en'], 'ja', 'ko'],
    [null, ['zh-TW'], 'en', 'zh-Hant'],
    [null, ['zh-HK'], 'en', 'zh-Hant'],
    [null, ['zh-Hant-CN'], 'en', 'zh-Hant'],
    [null, ['zh-CN'], 'ja', 'zh-Hans'],
    [null, ['zh'], 'ja', 'zh-Hans'],
    [null, ['zh_SG'], 'ja', 'zh-Hans'],
    [null, ['fr-FR', 'de'], 'ja', 'ja'],
    [null, ['fr-FR', 'ja-JP'], 'en', 'ja'],
    [null, [], 'en', 'en'],
    [null, [undefined, ''], 'nonsense', 'en'],
    ['zh-Hant', ['ko'], 'en', 'zh-Hant'],
    ['klingon', ['ko'], 'en', 'ko'],
  ];
  for (const [stored, browser, publisher, expected] of cases) {
    assert.equal(chooseLanguage({ stored, browser, publisher }), expected, `${stored} ${browser} ${publisher}`);
  }
  assert.equal(pageLanguage('EN-gb'), 'en');
});

// Every language has every word of English, of the same kind (a function where English
// has one), so that no page shows a missing word.
function sameShape(english, other, where) {
  for (const [key, value] of Object.entries(english)) {
    assert.ok(key in other, `${where}.${key}`);
    assert.equal(typeof other[key], typeof value, `${where}.${key}`);
    if (typeof value === 'object') sameShape(value, other[key], `${where}.${key}`);
  }
}

test('every page speaks every language, with the field\'s words', () => {
  for (const lang of languages) {
    sameShape(texts.en, texts[lang], `texts.${lang}`);
    sameShape(readingTexts.en, readingTexts[lang], `reading.${lang}`);
    sameShape(indexTexts.en, indexTexts[lang], `index.${lang}`);
    assert.ok(naming[lang], `naming.${lang}`);
  }
  const cases = [
    // language, colours, a move, captures, a result by resignation
    ['ko', ['흑', '백'], '3수: 흑 D4', '따낸 돌: 흑 1, 백 2', '결과: 백 불계승'],
    ['zh-Hans', ['黑', '白'], '第3手：黑 D4', '提子：黑 1，白 2', '结果：白中盘胜'],
    ['zh-Hant', ['黑', '白'], '第3手：黑 D4', '提子：黑 1，白 2', '結果：白中盤勝'],
  ];
  for (const [lang, colours, move, captures, result] of cases) {
    const t = texts[lang];
    assert.deepEqual([t.colour(1), t.colour(-1)], colours, lang);
    assert.equal(t.move(3, t.colour(1), naming[lang].point([3, 15], 19)), move, lang);
    assert.equal(t.captures(1, 2), captures, lang);
    assert.equal(t.result({ winner: -1, by: 'R' }, t), result, lang);
    assert.equal(naming[lang].stone(-1, 'Q16'), `${colours[1]} Q16`, lang);
  }
  assert.equal(texts['zh-Hant'].result({ winner: 1, by: 2.5 }, texts['zh-Hant']), '結果：黑勝2.5目');
  assert.equal(readingTexts.fr, readingTexts.en);
});

test('a record\'s text in the index gets its own lang only where its script says another', async () => {
  const { recordTextLang } = await import('../../board/src/text-language.js');
  const cases = [
    // text, the page's language, the cell's lang (null: the page's own)
    ['Lee Sedol', 'en', null],
    ['Lee Sedol', 'ja', 'en'],
    ['이세돌', 'en', 'ko'],
    ['이세돌', 'ko', null],
    ['井山裕太', 'ja', null], // Han alone on a Japanese page: most likely Japanese
    ['井山裕太', 'en', 'zh'],
    ['本因坊戦', 'ja', null],
    ['かつら', 'zh-Hans', 'ja'],
    ['6.5', 'en', null], // no script to tell by
    ['B+R', 'ko', 'en'],
    ['', 'en', null],
  ];
  for (const [text, page, expected] of cases) assert.equal(recordTextLang(text, page), expected, `${text} on a ${page} page`);
});

test('the words of problems and of the position search are there in every language', async () => {
  const { texts: problemTexts } = await import('../../board/src/problem/texts.js');
  const { searchTexts } = await import('../../board/src/index/search-texts.js');
  for (const [name, table] of [['problems', problemTexts], ['position search', searchTexts]]) {
    const keys = Object.keys(table.en);
    for (const lang of languages) {
      assert.ok(table[lang], `${name}: ${lang}`);
      assert.deepEqual(keys.filter((k) => !(k in table[lang])), [], `${name}: words missing in ${lang}`);
    }
  }
});
