// The page's service worker: after the first visit the page works without
// the server. Each build (tools/build-web.sh writes BUILD_ID, a hash of
// every file of the site) installs its own complete cache of the page and
// removes the caches of older builds once it is active.
//
// Requests go to the network first and to the cache only when the network
// fails, so a page that is online always gets the files of one build (the
// server's), and one that is offline the files of the cached build; never a
// wireview.js of one build with the wireview.wasm of another.
'use strict';

const BUILD_ID = '@BUILD_ID@';
const CACHE_PREFIX = 'wireview-';
const CACHE = CACHE_PREFIX + BUILD_ID;
// The tools (the converter and the drawing) are kept with the rest, though
// the page loads them only when first used: offline they are there too.
const FILES = [
  './', 'index.html', 'wireview-disk.js', 'wireview-page.js', 'wireview-class.js', 'wireview.css',
  'wireview.js', 'wireview.wasm', 'wireview-tools.js', 'wireview-tools.wasm',
  'manifest.webmanifest', 'wireview.svg',
];

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Straight from the server, past the browser's HTTP cache.
    await cache.addAll(FILES.map((file) => new Request(file, { cache: 'reload' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(CACHE_PREFIX) && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    try {
      return await fetch(request);
    } catch (offline) {
      const cache = await caches.open(CACHE);
      // The page's address carries the program's switches (?args=...).
      const cached = await cache.match(request, { ignoreSearch: true }) ||
        (request.mode === 'navigate' ? await cache.match('index.html') : undefined);
      if (cached) return cached;
      throw offline;
    }
  })());
});
