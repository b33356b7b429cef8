// Keeps the game's files so that it opens and plays without the network. Each build's files go to
// a cache named after the build: the first step (what the page loads before the game starts) at
// the install, the files that come later (pictures, the other banks, sounds, music) as the page
// fetches them, which it does for all of them once its home screen is up. The scoreboard's
// requests and the configuration document always go to the network (offline, the game says so
// itself).
//
// Which build a launch opens does not wait for this worker to become the active one: a browser
// keeps a new worker waiting while the game's page is open, and one that forces its way in holds
// up the launch it interrupts. So once a new build's files are all kept, its install records it as
// the current build, and whichever worker is active opens the current build at the next launch. A
// page keeps the build it was opened with for all its files, so one page never mixes two builds.
const CACHE = 'southern-cross-@VERSION@';
const FILES = [@FILES@];
// The files that come later, each with a hash of its contents.
const LATER = [@LATER@];
const LATER_HASH = new Map(LATER);
// Holds './build': { cache, files } of the current build.
const CURRENT = 'southern-cross-current';
const is_build = name => name.startsWith('southern-cross-') && name !== CURRENT;

const this_build = { cache: CACHE, files: FILES, later: LATER };
const current_build = () => caches.open(CURRENT)
  .then(cache => cache.match('./build'))
  .then(hit => hit ? hit.json() : this_build)
  .catch(() => this_build);

// The build each open page was opened with, by client; the oldest are forgotten first. A worker
// that was stopped and started again has forgotten them all: its pages then get the current
// build for the files they still fetch.
const opened_with = new Map();
function remember(client, build) {
  if (!client) return;
  opened_with.set(client, build);
  if (opened_with.size > 64) opened_with.delete(opened_with.keys().next().value);
}

self.addEventListener('install', event => {
  event.waitUntil((async () => {
    const before = await current_build();
    // `no-cache` asks the server whether the copy the page has just fetched is still this
    // build's: an unchanged file comes back as a 304, so a first visit downloads each file once.
    // The page comes from './', the address the page itself was fetched by, so that the
    // browser's copy of it serves too; it is kept as './index.html'.
    const cache = await caches.open(CACHE);
    await Promise.all(FILES.map(async f => {
      const response = await fetch(f === './index.html' ? './' : f, { cache: 'no-cache' });
      if (!response.ok) throw new Error(f + ': ' + response.status);
      await cache.put(f, response);
    }));
    // The later files this build did not change come over from the build before, so an update
    // does not fetch every picture again.
    if (before.cache !== CACHE && before.later) {
      const old = await caches.open(before.cache);
      const carried = await Promise.all(before.later
        .filter(([f, hash]) => LATER_HASH.get(f) === hash)
        .map(async ([f]) => {
          const hit = await old.match(f);
          return hit ? cache.put(f, hit).then(() => 1) : 0;
        }));
      const n = carried.reduce((a, b) => a + b, 0);
      if (n) console.log('build ' + CACHE + ' carries over ' + n + ' unchanged later files');
    }
    await (await caches.open(CURRENT)).put('./build', new Response(JSON.stringify(this_build),
      { headers: { 'Content-Type': 'application/json' } }));
    // This build and the one before it (a page still open may be using it) are kept.
    const stale = (await caches.keys()).filter(k => is_build(k) && k !== CACHE && k !== before.cache);
    await Promise.all(stale.map(k => caches.delete(k)));
    console.log('build ' + CACHE + ' is kept and opens at the next launch' +
      (stale.length ? '; dropped ' + stale.join(', ') : ''));
    // No skipWaiting: a worker that takes over in the middle of a launch makes that launch wait
    // for it. The active worker opens the new build as well; this one takes over once the game's
    // pages are closed, as an app's update does.
  })());
});

// Takes over the open pages and drops every other build's files. A removal that fails is logged
// and does not fail the take-over; what it left is dropped at a later build's install.
self.addEventListener('activate', event => {
  const old_files = caches.keys()
    .then(keys => Promise.all(keys.filter(k => is_build(k) && k !== CACHE)
      .map(k => caches.delete(k).then(() => k))))
    .then(dropped => console.log('build ' + CACHE + ' took over; dropped ' + (dropped.join(', ') || 'nothing')))
    .catch(e => console.warn('build ' + CACHE + ' could not drop the old files: ' + e));
  event.waitUntil(Promise.all([self.clients.claim(), old_files]));
});

// Where the page's files live: the folder of this worker.
const BASE = new URL('./', self.location).pathname;

self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin || !url.pathname.startsWith(BASE)) return;
  const navigation = request.mode === 'navigate';
  const kept = navigation ? './index.html' : './' + url.pathname.slice(BASE.length);
  const pinned = opened_with.get(event.clientId);
  const lists = build => build.files.includes(kept) || (build.later || []).some(([f]) => f === kept);
  // Files no build lists (the scoreboard, the configuration document) are left to the network.
  if (!navigation && !lists(pinned || this_build) && !lists(this_build)) return;
  event.respondWith((async () => {
    const build = navigation || !pinned ? await current_build() : pinned;
    if (navigation) remember(event.resultingClientId, build);
    const from = name => caches.open(name).then(cache => cache.match(kept)).catch(() => undefined);
    const hit = (await from(build.cache)) || (await from(CACHE));
    if (hit) return hit;
    const later = (build.later || []).some(([f]) => f === kept);
    try {
      const response = await fetch(request);
      // A later file is kept once it has passed, before the page has it, so that a page that
      // has fetched every file can play offline.
      if (later && response.ok) await (await caches.open(build.cache)).put(kept, response.clone());
      return response;
    } catch (e) {
      // Offline with a file this build has not kept: an earlier build's copy is better than none.
      const any = later && (await caches.match(kept));
      if (any) return any;
      throw e;
    }
  })());
});
