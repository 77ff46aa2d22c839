/*
 * The first visit downloads the site once, in headless Chromium or Firefox
 * (browser.js): the page loads, its service worker keeps every file for
 * playing offline, and no file of the site was sent twice: the bytes sent
 * are the site's, once.
 *
 * The site is served here by a server of the test's own, over the folder the
 * build made (KALMIR_WEB_DIR), which counts each request and the bytes it
 * sent. It answers as a plain static host does: Last-Modified and no
 * Cache-Control, a 304 to a request that already has the file. The requests
 * and bytes of the visit are printed.
 *
 * Environment: KALMIR_WEB_DIR (the built site), KALMIR_BROWSER and the
 * browser's path (see browser.js).
 */
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { readFileSync, readdirSync, statSync } from 'node:fs';
import { extname, join, normalize } from 'node:path';
import { launch } from './browser.js';

const SITE = process.env.KALMIR_WEB_DIR || '../../build/web';
const WAIT = 20000; // ms the worker may take to keep the whole site
const TYPES = {
    '.html': 'text/html',
    '.js': 'text/javascript',
    '.css': 'text/css',
    '.wasm': 'application/wasm',
    '.json': 'application/json',
    '.webmanifest': 'application/manifest+json',
    '.svg': 'image/svg+xml',
    '.png': 'image/png',
    '.txt': 'text/plain',
};

let browser;
let server;
let base;
const asked = []; // [path, status, bytes] of every request, in order

// Every file of the site, as paths from its top ("locale/en/kalmir.mo").
function siteFiles(dir, prefix = '') {
    return readdirSync(dir).flatMap((name) => {
        const path = join(dir, name);
        return statSync(path).isDirectory() ? siteFiles(path, `${prefix}${name}/`) : [`${prefix}${name}`];
    });
}

// The bytes of all the site's files, sw.js included.
const siteBytes = () => siteFiles(SITE).reduce((sum, f) => sum + statSync(join(SITE, f)).size, 0);

// Answers a request from the site's folder, noting it.
function serve(req, res) {
    const path = decodeURIComponent(new globalThis.URL(req.url, 'http://x').pathname);
    const rel = normalize(path.endsWith('/') ? `${path}index.html` : path).replace(/^\/+/, '');
    let body;
    let stamp;
    try {
        body = readFileSync(join(SITE, rel));
        stamp = statSync(join(SITE, rel)).mtime.toUTCString();
    } catch (e) {
        asked.push([path, 404, 0]);
        res.writeHead(404).end();
        return;
    }
    const since = req.headers['if-modified-since'];
    if (since && new Date(since) >= new Date(stamp)) {
        asked.push([path, 304, 0]);
        res.writeHead(304, { 'Last-Modified': stamp }).end();
        return;
    }
    asked.push([path, 200, body.length]);
    res.writeHead(200, {
        'Content-Type': TYPES[extname(rel)] || 'application/octet-stream',
        'Content-Length': body.length,
        'Last-Modified': stamp,
    });
    res.end(body);
}

before(async () => {
    server = createServer(serve);
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    base = `http://127.0.0.1:${server.address().port}/`;
    browser = await launch();
});

after(async () => {
    if (browser) await browser.close();
    if (server) await new Promise((resolve) => server.close(resolve));
});

test('the first visit downloads each file of the site once, the offline store included', async () => {
    const files = siteFiles(SITE).filter((f) => f !== 'sw.js');
    const page = await browser.newPage({ viewport: { width: 1024, height: 800 }, locale: 'sk-SK' });
    await page.goto(`${base}?speed=20`);
    await page.waitForFunction(() => window.kalmirState && window.kalmirState() === 'ready', null, { timeout: WAIT });
    // The worker has kept the site (every file, and the page's own address)
    // and has taken the page over.
    const kept = () =>
        page.evaluate(async () => {
            if (!navigator.serviceWorker.controller) return -1;
            const name = (await caches.keys()).find((n) => n.startsWith('kalmir-'));
            return name ? (await (await caches.open(name)).keys()).length : -1;
        });
    const until = Date.now() + WAIT;
    while ((await kept()) < files.length + 1) {
        if (Date.now() > until) assert.fail(`the worker did not keep the ${files.length} files and the page within ${WAIT} ms`);
        await new Promise((resolve) => setTimeout(resolve, 100));
    }
    const bytes = asked.reduce((sum, [, , n]) => sum + n, 0);
    const checks = asked.filter(([, status]) => status === 304).length;
    console.log(`first visit: ${asked.length} requests (${checks} of them answered 304, without the file), ${bytes} bytes`);
    // A file sent whole twice is the fault. The browser itself may ask
    // whether a file it keeps (its tab's icon) is still the same: the site
    // has just been built, so what it keeps is stale at once, and the answer
    // 304 sends nothing again.
    const counts = new Map();
    for (const [path, status] of asked) if (status === 200) counts.set(path, (counts.get(path) || 0) + 1);
    const twice = [...counts].filter(([, n]) => n > 1).map(([path, n]) => `${path} ${n} times`);
    const all = asked.map((a) => a.join(' ')).join(', ');
    assert.deepEqual(twice, [], `files sent more than once; all requests: ${all}`);
    assert.equal(bytes, siteBytes(), `the bytes sent are the site's, once; all requests: ${all}`);
    assert.deepEqual(asked.filter(([, status]) => status === 404), [], 'requests for files the site lacks');
    await page.close();
});
