// The game's service worker: keeps one build (the page, the game's script, wasm and data, the
// icons) in a cache named by its version, so the game starts with no network after one visit.
// scripts/web-site.js fills in the version and the list of files with their hashes.
//
// - Installing fetches every file of this build and checks each against its hash: a server
//   half-way through an upload of another build fails the install, and the build in use stays.
// - A new build installs in the background and waits; the running game is never switched.
//   The page activates it when it starts next (or when the player taps its notice), with a
//   message, and reloads: everything then comes from the new cache.
// - Activating removes the caches of every other build.
// - Only this build's own files are answered, each from this build's cache, so a page of one
//   build never runs with another's wasm; any other request goes to the network untouched.
'use strict';
const VERSION = {{VERSION}};
const FILES = {{FILES}};
const PREFIX = 'skipwagon-';
const CACHE = PREFIX + VERSION;

const scope = new URL(self.registration.scope);
const page = new URL('./', scope).href;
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

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  let key = null;
  if (request.mode === 'navigate' && url.origin === scope.origin &&
      (url.pathname === scope.pathname || url.pathname === `${scope.pathname}index.html`)) {
    key = page;  // the page whatever its query (?ratio=1)
  } else if (integrity.has(url.href)) {
    key = url.href;
  }
  if (!key) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const hit = await cache.match(key);
    if (hit) return hit;
    // Not in the cache (the browser evicted it): the network. A page from there names its own
    // build's files, which are not this worker's; one of this build's files must match its hash.
    if (key === page) return fetch(request);
    return fetch(new Request(key, { integrity: integrity.get(key), credentials: 'same-origin' }));
  })());
});
