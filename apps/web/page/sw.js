// The game's service worker: keeps each build (the page, the game's script, wasm and data, the
// icons) in a cache named by its version, so the game starts with no network after one visit.
// scripts/web-site.js fills in the version and the list of files with their hashes.
//
// - Installing fetches every file of this build and checks each against its hash: a server
//   half-way through an upload of another build fails the install, and the build in use stays.
//   Only a cache holding every file gets its build's note (BUILD_NOTE: version, when), last.
// - A page is always the newest complete build's. A running game is never switched: a new
//   build installs in the background, the page's menu says so, and the next start (a reload,
//   or a tap on the notice) opens the new build's page, whatever worker runs then.
// - Every file address carries its build's version (?v=), so a page only ever asks for files
//   of its own build, and each is answered from the one cache that holds that version.
// - Activating (once no page of an older worker is left) removes every other build's cache;
//   a page of a newer build removes the older ones too (page.js).
// - Nothing else is answered or cached: any other request goes to the network untouched.
'use strict';
const VERSION = {{VERSION}};
const FILES = {{FILES}};
const PREFIX = 'skipwagon-';
const CACHE = PREFIX + VERSION;

const scope = new URL(self.registration.scope);
const page = new URL('./', scope).href;
const note = new URL('build-note', scope).href;  // a cache key only, never a file
const integrity = new Map(FILES.map((f) => [new URL(f.url, scope).href, f.integrity]));

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    try {
      await Promise.all(FILES.map(async (f) => {
        const url = new URL(f.url, scope).href;
        const response = await fetch(new Request(url, { integrity: f.integrity, credentials: 'same-origin' }));
        if (!response.ok) throw new Error(`${url}: HTTP ${response.status}`);
        await cache.put(url, response);
      }));
      await cache.put(note, new Response(JSON.stringify({ version: VERSION, installed: Date.now() }),
        { headers: { 'Content-Type': 'application/json' } }));
    } catch (e) {
      await caches.delete(CACHE);  // never a half-filled cache
      throw e;
    }
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('message', (event) => {
  // Held open until done: an idle worker may be stopped as soon as its event returns.
  if (event.data === 'activate') event.waitUntil(self.skipWaiting());
});

// The complete builds' caches, newest first.
async function builds() {
  const out = [];
  for (const name of await caches.keys()) {
    if (!name.startsWith(PREFIX)) continue;
    const cache = await caches.open(name);
    const found = await cache.match(note);
    if (found) out.push({ cache, installed: (await found.json()).installed });
  }
  return out.sort((a, b) => b.installed - a.installed);
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  const navigation = request.mode === 'navigate' &&
    (url.pathname === scope.pathname || url.pathname === `${scope.pathname}index.html`);
  const versioned = url.searchParams.has('v');
  if (!navigation && !versioned) return;
  event.respondWith((async () => {
    if (navigation) {
      // The page whatever its query (?ratio=1): the newest complete build's.
      for (const b of await builds()) {
        const hit = await b.cache.match(page);
        if (hit) return hit;
      }
      return fetch(request);
    }
    // A file of some build: from the cache of that build (the version in its address).
    const own = await (await caches.open(CACHE)).match(url.href);
    if (own) return own;
    const other = await caches.match(url.href);
    if (other) return other;
    // Not cached (evicted, or not installed yet): the network, held to the hash where known.
    const hash = integrity.get(url.href);
    return fetch(hash ? new Request(url.href, { integrity: hash, credentials: 'same-origin' }) : request);
  })());
});
