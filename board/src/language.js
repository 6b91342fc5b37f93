// The reader's language, for the board page and the site's index: the one they chose last
// (kept in the browser where it lets a page keep data), else the first of the browser's
// languages that the pages speak, else the publisher's. Plain functions over the
// browser's few facts, so that a table test can hold them.

export const languages = ['en', 'ja', 'ko', 'zh-Hans', 'zh-Hant'];

// Each language in its own words, for the menu.
export const languageNames = { en: 'English', ja: '日本語', ko: '한국어', 'zh-Hans': '简体中文', 'zh-Hant': '繁體中文' };

// The menu's label in each language.
export const menuLabel = { en: 'Language', ja: '言語', ko: '언어', 'zh-Hans': '语言', 'zh-Hant': '語言' };

const storageKey = 'kelvane-language';

// The page language a BCP 47 tag asks for, or null. Chinese is told apart by its script,
// else by its region: Taiwan, Hong Kong and Macao write the traditional characters.
export function pageLanguage(tag) {
  if (typeof tag !== 'string') return null;
  const parts = tag.trim().toLowerCase().replace(/_/g, '-').split('-');
  switch (parts[0]) {
    case 'en': return 'en';
    case 'ja': return 'ja';
    case 'ko': return 'ko';
    case 'zh':
    case 'cmn':
    case 'yue': {
      if (parts.includes('hant')) return 'zh-Hant';
      if (parts.includes('hans')) return 'zh-Hans';
      if (parts.some((p) => p === 'tw' || p === 'hk' || p === 'mo')) return 'zh-Hant';
      return parts[0] === 'yue' ? 'zh-Hant' : 'zh-Hans';
    }
    default: return null;
  }
}

// The language to open in: { stored, browser: [tags], publisher }.
export function chooseLanguage({ stored = null, browser = [], publisher = 'en' }) {
  if (languages.includes(stored)) return stored;
  for (const tag of browser) {
    const lang = pageLanguage(tag);
    if (lang) return lang;
  }
  return pageLanguage(publisher) ?? 'en';
}

// The reader's last choice; a browser that keeps no data for a file:// page (or blocks
// storage) throws, and then there is none.
export function storedLanguage() {
  try {
    return window.localStorage.getItem(storageKey);
  } catch {
    return null;
  }
}

export function keepLanguage(lang) {
  try {
    window.localStorage.setItem(storageKey, lang);
  } catch {
    // kept for this page alone
  }
}

// The language the page opens in, from the browser's facts and the page's own lang.
// Without `stored`, the reader's last choice is not asked for: the browser may read it
// from disk, which the first board's paint should not wait for.
export function readerLanguage(publisher, stored = true) {
  let browser = [];
  try {
    browser = navigator.languages?.length ? navigator.languages : [navigator.language];
  } catch {
    // none known
  }
  return chooseLanguage({ stored: stored ? storedLanguage() : null, browser, publisher });
}
