/*
 * The service worker: keeps the whole site in the browser, so that the page
 * plays offline once it has been loaded.
 *
 * scripts/web-build.sh puts two constants before this text: FILES, every file
 * of the site, and VERSION, which changes with any of them. Installing keeps
 * all FILES in a cache of that version; activating drops the caches of older
 * versions and takes over the open pages at once. Requests are answered from
 * the cache first (a page's address matches whatever its query says, such as
 * ?speed=10), else from the network, and whatever else of the site comes from
 * there is kept too. A new build is fetched when the browser next checks this
 * file, and serves from the next load on.
 */
/* global VERSION, FILES */
'use strict';

const CACHE = 'kalmir-' + VERSION;

self.addEventListener('install', (event) => {
    event.waitUntil(
        caches
            .open(CACHE)
            .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' }))))
            .then(() => self.skipWaiting()),
    );
});

self.addEventListener('activate', (event) => {
    event.waitUntil(
        caches
            .keys()
            .then((keys) => Promise.all(keys.filter((k) => k.startsWith('kalmir-') && k !== CACHE).map((k) => caches.delete(k))))
            .then(() => self.clients.claim()),
    );
});

// Answers a request of the site from the cache, else from the network
// (keeping what came), else, for a page, with the page kept.
async function answer(request) {
    const cache = await caches.open(CACHE);
    const page = request.mode === 'navigate';
    const kept = await cache.match(request, { ignoreSearch: page });
    if (kept) return kept;
    try {
        const fetched = await fetch(request);
        if (fetched.ok) cache.put(request, fetched.clone());
        return fetched;
    } catch (e) {
        const start = page && (await cache.match('./'));
        if (start) return start;
        throw e;
    }
}

self.addEventListener('fetch', (event) => {
    const request = event.request;
    if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
    event.respondWith(answer(request));
});
