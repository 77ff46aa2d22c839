/*
 * The page as an app, in headless Chromium: its manifest, the service worker
 * that lets it play offline, the full-screen button, and the cells drawn in
 * the PC's own glyphs.
 *
 * The page loads online and its service worker takes it over; then the
 * browser goes offline (Playwright's offline mode), the page loads again and
 * plays the introduction and the menu from what the worker kept. On the menu
 * the pixels of a few cells (frame corner, frame edge, a letter) are compared
 * dot for dot with their glyphs in font.bin. The times from loading to the
 * introduction, online and offline, are printed.
 *
 * Environment: KALMIR_WEB_URL (the served page), CHROMIUM (the browser,
 * /usr/bin/chromium by default).
 */
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';

const URL = process.env.KALMIR_WEB_URL || 'http://127.0.0.1:8000/';
const WAIT = 15000; // ms any one step may take
const SPEED = 20;

let profile; // a browser profile of its own: a private window never offers to install
let context;
let page;
const problems = []; // errors the page reported

const INTRO_TITLE = [2, '        ║                    KALMIR                              ║              '];
const MENU = [
    [6, '                       ╔════════  Mozes urobit ════════╗                        '],
    [9, '                       ║ T - Telefonovat               ║                        '],
    [17, '                       ╚═══════════════════════════════╝                        '],
];

const screen = () => page.evaluate(() => window.kalmirScreen());

// Waits until `fn` (run in the page) is true; on a timeout the error shows
// the screen as it was.
async function waitFor(fn, arg, what) {
    try {
        await page.waitForFunction(fn, arg, { timeout: WAIT, polling: 20 });
    } catch (e) {
        const rows = await screen().catch(() => []);
        assert.fail(`${what} within ${WAIT} ms; the screen:\n${rows.join('\n')}`);
    }
}

// Waits until every [row, text] pair stands on the screen.
function waitForRows(pairs, what) {
    return waitFor(
        (want) => want.every(([r, text]) => window.kalmirScreen()[r - 1] === text),
        pairs,
        `${what} did not appear`,
    );
}

// Loads the page, starts the game and waits for the introduction: the time
// that takes, in ms.
async function playToIntroduction(load) {
    const t0 = Date.now();
    await load();
    await waitFor(() => window.kalmirState && window.kalmirState() === 'ready', null, 'no start screen');
    await page.keyboard.press('Enter');
    await waitForRows([INTRO_TITLE], 'the introduction');
    return Date.now() - t0;
}

before(async () => {
    profile = mkdtempSync(join(tmpdir(), 'kalmir-profile-'));
    context = await chromium.launchPersistentContext(profile, {
        executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
        args: ['--no-sandbox'],
        // The page follows the browser's language: the checks below read the original.
        locale: 'sk-SK',
        viewport: { width: 1280, height: 900 },
    });
    page = context.pages()[0] || (await context.newPage());
    page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
    page.on('console', (m) => {
        if (m.type() === 'error') problems.push(`console: ${m.text()}`);
    });
});

after(async () => {
    if (context) await context.close();
    if (profile) rmSync(profile, { recursive: true, force: true });
});

test('online: the page plays and a service worker keeps it', async () => {
    const ms = await playToIntroduction(() => page.goto(`${URL}?speed=${SPEED}`));
    console.log(`online: from loading the page to the introduction: ${ms} ms`);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await waitFor(async () => (await window.kalmirOffline()).controlled, null, 'the worker did not take the page');
    const kept = await page.evaluate(() => window.kalmirOffline());
    assert.equal(kept.worker, true);
    assert.match(kept.cache || '', /^kalmir-[0-9a-f]{16}$/, 'the cache is named by the build');
});

test('the manifest names the app, its colours and its icons', async () => {
    // What Chromium itself says: the manifest parses, and the page can be installed.
    const cdp = await context.newCDPSession(page);
    assert.deepEqual((await cdp.send('Page.getAppManifest')).errors, [], 'manifest errors');
    assert.deepEqual((await cdp.send('Page.getInstallabilityErrors')).installabilityErrors, [], 'not installable');
    await cdp.detach();
    const m = await page.evaluate(async () => {
        const link = document.querySelector('link[rel="manifest"]');
        const r = await fetch(link.href);
        return { type: r.headers.get('content-type'), href: link.href, body: await r.json() };
    });
    assert.equal(m.body.name, 'KALMIR');
    assert.equal(m.body.short_name, 'KALMIR');
    assert.equal(m.body.display, 'standalone');
    assert.match(m.body.description, /Slovak.* English/, 'the description names both languages');
    assert.equal(new globalThis.URL(m.body.start_url, m.href).href, new globalThis.URL('./', m.href).href);
    for (const field of ['theme_color', 'background_color']) assert.match(m.body[field], /^#[0-9a-f]{6}$/i, field);
    // Each icon loads, and a PNG is as large as it says (its IHDR).
    const icons = await page.evaluate(async (list) => {
        const out = [];
        for (const icon of list) {
            const r = await fetch(icon.src);
            const b = new DataView(await r.arrayBuffer());
            const png = r.headers.get('content-type') === 'image/png';
            out.push({ ...icon, ok: r.ok, size: png ? `${b.getUint32(16)}x${b.getUint32(20)}` : 'any' });
        }
        return out;
    }, m.body.icons);
    for (const size of ['192x192', '512x512']) {
        const icon = icons.find((i) => i.sizes === size && i.type === 'image/png');
        assert.ok(icon, `an icon of ${size}`);
        assert.equal(icon.ok, true, `${icon.src} loads`);
        assert.equal(icon.size, size, `${icon.src} is ${size}`);
    }
    assert.ok(icons.every((i) => i.ok), 'every icon loads');
});

test('offline: the page loads again and plays the introduction and the menu', async () => {
    await context.setOffline(true);
    assert.equal(await page.evaluate(() => navigator.onLine), false);
    const ms = await playToIntroduction(() => page.reload());
    console.log(`offline: from loading the page to the introduction: ${ms} ms`);
    assert.equal((await page.evaluate(() => window.kalmirOffline())).controlled, true);
    await page.keyboard.press('x');
    await waitForRows(MENU, 'the menu');
});

// The pixels of the cell at col, row that differ from byte's glyph in
// font.bin, drawn in colour fg on the menu's dark yellow: pixel (x, y) of the
// cell shows dot (x * 8 / width, y * 16 / height), rounded down, as a
// nearest-neighbour scaling shows it.
function wrongPixels(col, row, byte, fg) {
    return page.evaluate(
        async ({ col, row, byte, fg }) => {
            const font = new Uint8Array(await (await fetch('font.bin')).arrayBuffer());
            const g = window.kalmirGeometry();
            if (!g.font) return ['the page does not draw with the font'];
            if (!font[256 * 16 + byte]) return ['font.bin has no glyph for it'];
            const [w, h] = [g.cellWidth, g.cellHeight];
            const c = document.getElementById('screen').getContext('2d');
            const px = c.getImageData((col - 1) * w, (row - 1) * h, w, h).data;
            const bg = [0xaa, 0x55, 0x00];
            const wrong = [];
            for (let y = 0; y < h; y++) {
                for (let x = 0; x < w; x++) {
                    const bits = font[byte * 16 + Math.floor((y * 16) / h)];
                    const want = (bits >> (7 - Math.floor((x * 8) / w))) & 1 ? fg : bg;
                    const i = 4 * (y * w + x);
                    if (px[i] !== want[0] || px[i + 1] !== want[1] || px[i + 2] !== want[2]) wrong.push(`${x},${y}`);
                }
            }
            return wrong;
        },
        { col, row, byte, fg },
    );
}

test('the menu is drawn dot for dot in the PC glyphs of font.bin', async () => {
    const cells = [
        ['the frame corner', 24, 6, 0xc9, '╔', [0xff, 0xff, 0x55]],
        ['the frame edge', 25, 6, 0xcd, '═', [0xff, 0xff, 0x55]],
        ['the side of the frame', 24, 9, 0xba, '║', [0xff, 0xff, 0x55]],
        ['a letter', 26, 9, 0x54, 'T', [0xff, 0xff, 0xff]],
    ];
    const windows = [
        // A window that holds 1280 x 800 pixels: every dot 2 x 2 pixels.
        ['square dots', { width: 1280, height: 900 }, 2],
        // A smaller one: the 4:3 grid, its dots on whole pixels all the same.
        ['the 4:3 grid', { width: 1024, height: 800 }, 0],
    ];
    const rows = await screen();
    for (const [what, col, row, , ch] of cells) {
        assert.equal(rows[row - 1][col - 1], ch, `${what} stands at ${col}, ${row}`);
    }
    for (const [kind, size, dot] of windows) {
        await page.setViewportSize(size);
        await waitFor((d) => window.kalmirGeometry().dot === d, dot, `no ${kind}`);
        await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
        const g = await page.evaluate(() => window.kalmirGeometry());
        if (dot) assert.deepEqual([g.cellWidth, g.cellHeight], [8 * dot, 16 * dot], kind);
        else assert.ok(Math.abs((80 * g.cellWidth) / (25 * g.cellHeight) - 4 / 3) < 0.03, `${kind}: ${g.cellWidth} x ${g.cellHeight}`);
        for (const [what, col, row, byte, , fg] of cells) {
            const bad = await wrongPixels(col, row, byte, fg);
            assert.deepEqual(bad.slice(0, 10), [], `${kind}, ${what}: pixels that differ from its glyph`);
        }
    }
});

test('the full-screen button puts the page in full screen and back', async () => {
    const before = await screen();
    const button = page.locator('#fullscreen');
    assert.equal(await button.isVisible(), true);
    // The state shown follows the page's, which changes a moment after the click.
    const shows = (full, label) =>
        waitFor(
            ([f, l]) => !!document.fullscreenElement === f && document.getElementById('fullscreen').textContent === l,
            [full, label],
            full ? 'no full screen' : 'still in full screen',
        );
    await button.click();
    await shows(true, 'Full screen: on');
    await button.click();
    await shows(false, 'Full screen: off');
    assert.deepEqual(await screen(), before, 'the button typed nothing');
});

test('the page reported no errors', () => {
    assert.deepEqual(problems, []);
});
