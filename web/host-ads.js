// The sample host page's ad providers: each of the four ad functions shows a labelled placeholder
// over the game for a few seconds and returns at once. A portal replaces this file with calls of
// its provider's script (see docs/web.md).
'use strict';

(function () {
  const SHOW_MS = 3000;
  let hideTimer = 0;

  function showPlaceholder(provider) {
    let box = document.getElementById('ad-placeholder');
    if (!box) {
      box = document.createElement('div');
      box.id = 'ad-placeholder';
      box.setAttribute('role', 'status');
      document.body.appendChild(box);
    }
    box.textContent = 'Advertisement: ' + provider + ' (placeholder)';
    box.dataset.provider = provider;
    box.hidden = false;
    clearTimeout(hideTimer);
    hideTimer = setTimeout(() => { box.hidden = true; }, SHOW_MS);
    window.corvanthAdCalls = (window.corvanthAdCalls || []).concat([provider]);
    return 'placeholder';
  }

  window.gd_ad_fun = () => showPlaceholder('gd');
  window.vrek_ad_fun = () => showPlaceholder('vrek');
  window.adinplay_ad_fun = () => showPlaceholder('adinplay');
  window.cpm_ad_fun = () => showPlaceholder('cpm');
})();
