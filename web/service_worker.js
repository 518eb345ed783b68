// Keeps the page's files, all of one build, so that after one visit the page
// starts and plays with no network. The build's version is in this script: a
// new build is a new worker, which fetches the new build's files into a store
// of their own (those unchanged taken from the old one) before it takes over
// and drops the old store. Every file the page loads is asked for under its
// build's version, so a page never mixes one build's script with another's
// wasm. The page itself comes from the network while there is one, so that a
// new build shows at once; from the store when there is none. Nothing else
// (the board's API) is kept.
'use strict';
const version = '@ZEKU_PAGE_VERSION@';
const store = 'zeku-page-' + version;
const files = ['./', 'zeku.js?v=' + version, 'zeku.wasm?v=' + version, 'zeku.data?v=' + version,
               'manifest.webmanifest', 'zeku_192.png', 'zeku_512.png', 'face-licence.txt'];
// A network that neither answers nor fails is given this long before the
// kept page is shown.
const networkWaitMillis = 4000;

// A copy of the file that any build kept, whatever its version.
function keptCopy(file) {
  return caches.match(file, {ignoreSearch: true, ignoreVary: true});
}

// The file from the network (as `request`), unless a build kept it
// unchanged: asked with the kept copy's ETag, the server answers 304 when it
// is the same bytes, and the kept copy serves. A new build thus brings over
// only what changed.
async function unlessKept(file, request) {
  const kept = await keptCopy(file);
  const tag = kept && kept.headers.get('ETag');
  if (!tag) {
    return fetch(request);
  }
  const answer = await fetch(new Request(file, {cache: 'no-store', headers: {'If-None-Match': tag}}));
  return answer.status === 304 ? kept : answer;
}

// What the page loads of a newer build while this worker serves it is put
// in that build's store, for that build's worker to take from there.
function keepForItsBuild(file, response) {
  const build = new URL(file).searchParams.get('v');
  if (build !== null && build !== version && response.ok) {
    const copy = response.clone();
    // A copy that cannot be kept is asked for again by that build's worker.
    caches.open('zeku-page-' + build).then(cache => cache.put(file, copy)).catch(() => {});
  }
  return response;
}

// A file of this build's version that the page has just loaded is in the
// browser's cache (what a versioned name holds never changes), or in this
// build's store when the last build's worker served it; it is taken from
// there. Any other is asked of the server again, unless a build kept it
// unchanged: the page's files cross the network once, not twice.
async function fileForStore(cache, file) {
  if (file.includes('?v=')) {
    const ready = await cache.match(file);
    if (ready) {
      return ready;
    }
    const loaded = await fetch(new Request(file, {cache: 'only-if-cached', mode: 'same-origin'}))
        .catch(() => null);
    if (loaded && loaded.ok) {
      return loaded;
    }
  }
  return unlessKept(file, new Request(file, {cache: 'no-cache'}));
}

// Every file is fetched before any is stored: a build is kept whole or not
// at all.
self.addEventListener('install', event => {
  event.waitUntil(caches.open(store)
      .then(cache => Promise.all(files.map(async file => {
        const response = await fileForStore(cache, file);
        if (!response.ok) {
          throw new Error(`${file}: ${response.status}`);
        }
        return [file, response];
      })).then(answers => Promise.all(answers.map(([file, response]) => cache.put(file, response)))))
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
  event.respondWith(caches.match(request).then(
      kept => kept || unlessKept(request.url, request).then(answer => keepForItsBuild(request.url, answer))));
});
