// Keeps the game's files so that it opens and plays without the network. The cache is named after
// the build: a new build is a new worker, which fetches its files afresh, takes over at once and
// drops the old cache, so the next launch opens the new build. The scoreboard's requests and the
// configuration document always go to the network (offline, the game says so itself).
const CACHE = 'southern-cross-@VERSION@';
const FILES = [@FILES@];

self.addEventListener('install', event => {
  event.waitUntil(caches.open(CACHE)
    .then(cache => cache.addAll(FILES.map(f => new Request(f, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

// Takes over the open pages and drops older builds' files. A removal that fails is logged and
// does not fail the take-over; what it left is dropped at the next build's activation.
self.addEventListener('activate', event => {
  const old_files = caches.keys()
    .then(keys => Promise.all(keys.filter(k => k !== CACHE).map(k => caches.delete(k).then(() => k))))
    .then(dropped => console.log('build ' + CACHE + ' took over; dropped ' + (dropped.join(', ') || 'nothing')))
    .catch(e => console.warn('build ' + CACHE + ' could not drop the old files: ' + e));
  event.waitUntil(Promise.all([self.clients.claim(), old_files]));
});

self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  const path = url.pathname.replace(/^.*\//, './');
  const kept = request.mode === 'navigate' ? './index.html' : path;
  if (!FILES.includes(kept)) return;
  event.respondWith(caches.open(CACHE)
    .then(cache => cache.match(kept))
    .then(hit => hit || fetch(request)));
});
