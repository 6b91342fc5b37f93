// The index's view in its address (board/src/index/view-address.js): what an address
// opens, and that the address written for a view opens that view again.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readView, viewHash } from '../../board/src/index/view-address.js';

const view = (sortKey = '', descending = false, query = '', lang = 'en') => ({ sortKey, descending, query, lang });

test('an address opens the view it names; what it cannot name reads as none', () => {
  const cases = [
    ['', 'en', view()],
    ['#', 'ja', view('', false, '', 'ja')],
    ['#sort=DT', 'en', view('DT')],
    ['#sort=-DT&q=honinbo', 'en', view('DT', true, 'honinbo')],
    ['#q=%E4%BA%95%E5%B1%B1&lang=ja', 'en', view('', false, '井山', 'ja')],
    ['#q=a%26b%23c', 'en', view('', false, 'a&b#c')],
    ['#lang=en', 'ja', view('', false, '', 'en')],
    ['#lang=fr', 'ja', view('', false, '', 'ja')],
    ['#lang=zh-Hant', 'en', view('', false, '', 'zh-Hant')],
    ['#sort=nothing', 'en', view()],
    ['#sort=-', 'en', view()],
    ['#sort=picture', 'en', view()], // a column that does not sort
  ];
  for (const [hash, siteLang, expected] of cases) assert.deepEqual(readView(hash, siteLang), expected, hash);
});

test('the address written for a view opens that view, and the site\'s own view has none', () => {
  const views = [view('DT', true, 'honinbo'), view('PB', false, 'ke jie & 井山 #1 100%'), view('', false, '', 'ja'), view('RE', false, 'w+3')];
  for (const v of views) assert.deepEqual(readView(viewHash(v, 'en'), 'en'), v, JSON.stringify(v));
  assert.equal(viewHash(view(), 'en'), '');
  assert.equal(viewHash(view('', false, '', 'ja'), 'ja'), '');
});
