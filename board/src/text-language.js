// The language a text from the record is written in, as far as its script tells, for
// its element's lang (a screen reader's voice and the fonts follow it): Hangul is
// Korean, kana Japanese, Han characters alone Chinese, plain ASCII letters English.
// Anything else is unknown (''), which is truer than the page's own language.
import { frequent } from './encoding-languages.js';

const sample = 2000; // characters looked at

export function textLanguage(text) {
  const part = text.length > sample ? text.slice(0, sample) : text;
  if (/[\uac00-\ud7a3\u1100-\u11ff\u3130-\u318f]/.test(part)) return 'ko';
  if (/[\u3041-\u309f\u30a0-\u30ff]/.test(part)) return 'ja';
  if (/[\u4e00-\u9fff]/.test(part)) {
    // Japanese prose has kana; Han characters alone are Chinese, simplified or
    // traditional as the characters that differ between them say.
    let simplified = 0;
    for (const c of part) {
      const hans = frequent['zh-Hans'].includes(c);
      if (hans !== frequent['zh-Hant'].includes(c)) simplified += hans ? 1 : -1;
    }
    return simplified > 0 ? 'zh-Hans' : simplified < 0 ? 'zh-Hant' : 'zh';
  }
  // eslint-disable-next-line no-control-regex -- the whole ASCII range, controls included
  if (/[A-Za-z]/.test(part) && !/[^\x00-\x7f\u2010-\u201f\u2026]/.test(part)) return 'en';
  return '';
}

// The lang of a text from a record, where its script tells one other than the page's:
// a screen reader's voice and the fonts follow it. Names in Han characters alone read as
// Chinese by their script, yet on a Japanese page they are most likely Japanese.
export function recordTextLang(text, pageLang) {
  const found = textLanguage(text);
  if (!found || found === pageLang || (pageLang === 'ja' && found.startsWith('zh'))) return null;
  return found;
}
