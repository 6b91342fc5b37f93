// The menu of the page's languages: its label in the page's language, each choice in its
// own language (and marked so, for screen readers and fonts).
import { h } from 'preact';
import { languageNames, languages, menuLabel } from '../language.js';

export function languageMenu(lang, choose) {
  return h('label', { class: 'kv-language' },
    h('span', null, menuLabel[lang]),
    h('select', { value: lang, onChange: (e) => choose(e.currentTarget.value) },
      languages.map((code) => h('option', { value: code, lang: code, selected: code === lang }, languageNames[code]))));
}
