/*
 * The service worker: keeps the whole site in the browser, so that the page
 * plays offline once it has been loaded.
 *
 * scripts/web-build.sh puts two constants before this text: FILES, every file
 * of the site with the SHA-256 of its bytes (the page's address './' with
 * index.html's), and VERSION, which changes with any of them. Installing
 * keeps all FILES in a cache of that version. The first visit has just loaded
 * most of them, so each is taken from the browser's HTTP cache where it is
 * there and is exactly this build's file (its hash checked as subresource
 * integrity), and from the network only otherwise: the visit downloads each
 * file once. Files of the same bytes are fetched once. Activating drops the
 * caches of older versions and takes over the open pages at once. Requests
 * are answered from the cache first (a page's address matches whatever its
 * query says, such as ?speed=10), else from the network, and whatever else
 * of the site comes from there is kept too. A new build is fetched when the
 * browser next checks this file, and serves from the next load on.
 */
/* global VERSION, FILES */
'use strict';

const CACHE = 'kalmir-' + VERSION;

// This build's file of hash `hash`, fetched from the first of `urls` that the
// HTTP cache holds with those bytes, else from the network.
async function fetchFile(urls, hash) {
    for (const url of urls) {
        try {
            const kept = await fetch(url, { cache: 'force-cache', integrity: hash });
            if (kept.ok) return kept;
        } catch (e) {
            // not kept, or kept with other bytes: try the next
        }
    }
    const fetched = await fetch(urls[urls.length - 1], { cache: 'reload', integrity: hash });
    if (!fetched.ok) throw new Error(`${urls[urls.length - 1]}: ${fetched.status}`);
    return fetched;
}

// Keeps every file of the site in `cache`, each set of equal bytes fetched once.
async function keepSite(cache) {
    // The addresses the open pages were loaded from: the HTTP cache has the page under those.
    const scope = new URL(self.registration.scope);
    const windows = await self.clients.matchAll({ type: 'window', includeUncontrolled: true });
    const pages = windows.map((w) => new URL(w.url)).filter((u) => u.origin === scope.origin && u.pathname === scope.pathname);
    const byHash = new Map();
    for (const [file, hash] of Object.entries(FILES)) byHash.set(hash, [...(byHash.get(hash) || []), file]);
    await Promise.all(
        [...byHash].map(async ([hash, names]) => {
            const urls = names.map((n) => new URL(n, scope).href);
            if (names.includes('./')) urls.unshift(...pages.map((u) => u.href));
            const response = await fetchFile([...new Set(urls)], hash);
            await Promise.all(names.map((n, i) => cache.put(n, i === names.length - 1 ? response : response.clone())));
        }),
    );
}

self.addEventListener('install', (event) => {
    event.waitUntil(
        caches
            .open(CACHE)
            .then(keepSite)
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
