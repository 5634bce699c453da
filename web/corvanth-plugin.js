// The page-side plug-in: the functions the game calls on its page by name, and the page's call of
// the game. SyncFiles makes the saved game durable; kiln_call tells the game the portal's domain.
'use strict';

// Called by the game after every save.
window.SyncFiles = function SyncFiles() {
  window.Corvanth.syncFiles();
  return '';
};

// The portal's domain: the embedding page's when the game runs in a frame, else this page's.
window.corvanthPortalDomain = function corvanthPortalDomain() {
  const params = new URLSearchParams(window.location.search);
  if (params.has('test') && params.get('domain')) return params.get('domain');  // a portal, for tests
  if (window.top !== window && document.referrer) {
    try {
      return new URL(document.referrer).hostname;
    } catch (e) {
      // an unreadable referrer: fall through to this page's own name
    }
  }
  return window.location.hostname;
};

// Hands the portal's domain to the game's scene root (Global's kiln_call).
window.kiln_call = function kiln_call(domain) {
  return window.Corvanth.sendMessage('', 'kiln_call', domain);
};
