// The "turn your phone" notice: while the page's window is taller than wide (a phone held upright
// shows the 16:9 game as a thin strip), a notice covers the page until it is turned. Its text is the
// entry "portrait_notice" of the content's string tables (strings/<lang>.json in the content folder),
// in the language of the host page's ?lang= parameter, else the browser's, else English.
'use strict';

(function () {
  const ID = 'portrait_notice';
  const FALLBACK = 'en';

  // The languages to try, best first, each also without its region ("de-AT" then "de").
  function languages(requested, browser) {
    const out = [];
    for (const tag of [requested, ...browser, FALLBACK]) {
      if (!tag || !/^[A-Za-z]{2,8}(-[A-Za-z0-9]{1,8})*$/.test(tag)) continue;
      const lower = tag.toLowerCase();
      for (const t of [lower, lower.split('-')[0]]) if (!out.includes(t)) out.push(t);
    }
    return out;
  }

  // The first table of `langs` that has the notice's text, read from the game's content folder.
  function lookUp(FS, langs) {
    for (const lang of langs) {
      let table;
      try {
        table = JSON.parse(FS.readFile('/content/strings/' + lang + '.json', { encoding: 'utf8' }));
      } catch (e) {
        continue;  // no table for this language, or not one to read
      }
      if (table && typeof table[ID] === 'string' && table[ID]) return { lang, text: table[ID] };
    }
    return null;
  }

  const STYLE = `
    #turn-phone { position: fixed; inset: 0; z-index: 100; display: none; flex-direction: column;
                  align-items: center; justify-content: center; gap: 28px; padding: 0 12%;
                  background: #0a090c; color: #f0cf82; text-align: center;
                  font: 26px/1.35 Georgia, 'Times New Roman', serif; touch-action: none; }
    #turn-phone svg { width: 120px; height: 120px; }
    @media (orientation: portrait) { #turn-phone.ready { display: flex; } }`;

  // A phone held upright and the arrow of its quarter turn.
  const ICON = `<svg viewBox="0 0 120 120" aria-hidden="true">
    <rect x="38" y="14" width="44" height="80" rx="7" fill="none" stroke="#f0cf82" stroke-width="5"/>
    <circle cx="60" cy="84" r="4" fill="#f0cf82"/>
    <path d="M22 96 A44 44 0 0 0 74 110" fill="none" stroke="#c9b98f" stroke-width="5" stroke-linecap="round"/>
    <path d="M66 102 L76 110 L66 116" fill="none" stroke="#c9b98f" stroke-width="5" stroke-linecap="round"
          stroke-linejoin="round"/></svg>`;

  const CorvanthPortrait = {
    languages,
    // Puts the notice on the page once the game's content folder (FS) can be read; `requested` is the
    // host page's language, if it gave one.
    attach(FS, requested) {
      const browser = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language];
      const found = lookUp(FS, languages(requested, browser));
      if (!found) return null;
      const style = document.createElement('style');
      style.textContent = STYLE;
      document.head.appendChild(style);
      const notice = document.createElement('div');
      notice.id = 'turn-phone';
      notice.lang = found.lang;
      notice.setAttribute('role', 'alert');
      notice.innerHTML = ICON;
      const words = document.createElement('p');
      words.textContent = found.text;
      notice.appendChild(words);
      notice.classList.add('ready');
      document.body.appendChild(notice);
      return notice;
    },
  };

  window.CorvanthPortrait = CorvanthPortrait;
})();
