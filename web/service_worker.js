// Keeps the page's files, all of one build, so that after one visit the page
// starts and plays with no network. The build's version is in this script: a
// new build is a new worker, which fetches the new files whole into a store
// of their own before it takes over and drops the old store. Every file the
// page loads is asked for under its build's version, so a page never mixes
// one build's script with another's wasm. The page itself comes from the
// network while there is one, so that a new build shows at once; from the
// store when there is none. Nothing else (the board's API) is kept.
'use strict';
const version = '@ZEKU_PAGE_VERSION@';
const store = 'zeku-page-' + version;
const files = ['./', 'zeku.js?v=' + version, 'zeku.wasm?v=' + version, 'zeku.data?v=' + version,
               'manifest.webmanifest', 'zeku_192.png', 'zeku_512.png', 'face-licence.txt'];
// A network that neither answers nor fails is given this long before the
// kept page is shown.
const networkWaitMillis = 4000;

// Each file is asked of the server again, which answers 304 for what the
// browser's cache holds already from the visit that installs the worker (its
// ETag unchanged): the page's files cross the network once, not twice.
self.addEventListener('install', event => {
  event.waitUntil(caches.open(store)
      .then(cache => cache.addAll(files.map(file => new Request(file, {cache: 'no-cache'}))))
      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys()
      .then(names => Promise.all(names.filter(name => name.startsWith('zeku-page-') && name !== store)
                                      .map(name => caches.delete(name))))
      .then(() => self.clients.claim()));
});

function keptPage() {
  return caches.open(store).then(cache => cache.match('./'));
}

function pageFromNetwork(request) {
  let timer;
  const late = new Promise((resolve, reject) => {
    timer = setTimeout(() => reject(new Error('no answer')), networkWaitMillis);
  });
  return Promise.race([fetch(request), late]).finally(() => clearTimeout(timer));
}

self.addEventListener('fetch', event => {
  const request = event.request;
  const scope = new URL(self.registration.scope);
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) {
    return;
  }
  if (request.mode === 'navigate') {
    event.respondWith(pageFromNetwork(request).catch(() => keptPage().then(page => page || Response.error())));
    return;
  }
  event.respondWith(caches.match(request).then(kept => kept || fetch(request)));
});
