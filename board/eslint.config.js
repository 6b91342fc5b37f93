// The linter for the pages' sources (board/src): ESLint's recommended rules, the sources
// being browser modules. Run by `npm run lint`, and by scripts/test as board.lint.
import js from '@eslint/js';
import globals from 'globals';

export default [
  { files: ['src/**/*.js'], ...js.configs.recommended, languageOptions: { ecmaVersion: 2022, sourceType: 'module', globals: globals.browser } },
];
