// Keeps the page playable without a connection: one cache per build, named by the build's hash,
// holding every file of it (the page, the program, the packed assets, the icons and the shipped
// songs), and every request of the page answered from that cache.
//
// A build is installed whole or not at all: each file is fetched as the server has it now (the
// browser's copy only where the server says it is unchanged) and must have the SHA-256
// scripts/web wrote for it here (else the server is halfway through an update, and the install
// fails and is tried again on a later visit). An installed build waits until no page of the old
// one is open (a reload keeps the old one: its page is open until the new one comes), then
// takes over and deletes every older build's cache. So a page and its program always come from
// the same build, never an old page with a new program. It does not take over early
// (skipWaiting): the browser would then hand the running pages of the old build to it. Only
// requests of this origin are answered; anything not in the build (none is asked for) goes to
// the network. The build's hash covers this code too, so a new worker never refills the cache
// the running one answers from.
//
// scripts/web writes the two lines below with the build's hash and files.
'use strict';
const BUILD = 'unbuilt';
const FILES = [];

const PREFIX = 'beatskate-';
const CACHE = PREFIX + BUILD;

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
}

async function fetchChecked(path, sha256) {
  const response = await fetch(path, { cache: 'no-cache' });  // revalidated: the server's file, not a stale copy
  if (!response.ok) throw new Error(`${path}: ${response.status}`);
  const digest = hex(await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer()));
  if (digest !== sha256) throw new Error(`${path} is not the file of build ${BUILD}`);
  return response;
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const responses = await Promise.all(FILES.map(([path, sha256]) => fetchChecked(path, sha256)));
    await caches.delete(CACHE);  // what an install cut short may have left
    const cache = await caches.open(CACHE);
    await Promise.all(FILES.map(([path], i) => cache.put(path, responses[i])));
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  if (url.pathname.endsWith('/')) url.pathname += 'index.html';
  url.search = '';
  url.hash = '';
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    return (await cache.match(url.href)) || fetch(request);
  })());
});
