/*
 * The page's own faults, one case each, in headless Chromium or Firefox
 * (browser.js): the screen drawn at one size from the start on a large
 * window (the font it waits for arrives before anything shows), a tap on a
 * phone going on where the game waits for a key but typing nothing at a
 * prompt, the cursor hidden under the overlay once the game has ended, and
 * Enter on the focused "Play again" reloading the page once.
 *
 * Environment: KALMIR_WEB_URL (the served page), KALMIR_BROWSER and the
 * browser's path (see browser.js).
 */
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launch, waitFor } from './browser.js';

const URL = process.env.KALMIR_WEB_URL || 'http://127.0.0.1:8000/';
const SPEED = 20;

const INTRO_TITLE = [2, '        ║                    KALMIR                              ║              '];
const MENU_LINE = [9, '                       ║ T - Telefonovat               ║                        '];
const PROMPT = [4, '        ╔════════  Informacie o telefonnych cislach ════════╗                   '];

let browser;
const problems = []; // errors the pages reported

// A new page of the browser at `width` x `height`, speaking Slovak, its
// errors noted.
async function open(width, height) {
    const page = await browser.newPage({ viewport: { width, height }, locale: 'sk-SK' });
    page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
    page.on('console', (m) => {
        if (m.type() === 'error') problems.push(`console: ${m.text()}`);
    });
    return page;
}

// Waits until every [row, text] pair stands on the screen.
const waitForRows = (page, pairs, what) =>
    waitFor(page, (want) => want.every(([r, t]) => window.kalmirScreen()[r - 1] === t), pairs, `${what} did not appear`);

// Loads the page and starts the game: the introduction shows.
async function start(page) {
    await page.goto(`${URL}?speed=${SPEED}`);
    await waitFor(page, () => window.kalmirState && window.kalmirState() === 'ready', null, 'no start screen');
    await page.keyboard.press('Enter');
    await waitForRows(page, [INTRO_TITLE], 'the introduction');
}

// A tap of a finger on the screen, as a phone reports it.
const tap = (page) =>
    page.evaluate(() =>
        document.getElementById('monitor').dispatchEvent(
            new PointerEvent('pointerdown', { bubbles: true, cancelable: true, pointerType: 'touch', isPrimary: true }),
        ),
    );

before(async () => {
    browser = await launch();
});

after(async () => {
    if (browser) await browser.close();
});

test('at 1920 x 1080 the screen shows at one size from the start, the font waited for', async () => {
    const page = await open(1920, 1080);
    // Every size the canvas has while the screen can be seen, from the
    // page's first moment on.
    await page.addInitScript(() => {
        window.sizesSeen = [];
        const note = () => {
            const canvas = document.getElementById('screen');
            const monitor = document.getElementById('monitor');
            if (!canvas || !monitor || getComputedStyle(monitor).visibility !== 'visible') return;
            const r = canvas.getBoundingClientRect();
            const size = `${r.width}x${r.height}`;
            if (window.sizesSeen[window.sizesSeen.length - 1] !== size) window.sizesSeen.push(size);
        };
        new MutationObserver(note).observe(document, { subtree: true, childList: true, attributes: true });
    });
    await page.goto(`${URL}?speed=${SPEED}`);
    await waitFor(page, () => window.kalmirState && window.kalmirState() === 'ready', null, 'no start screen');
    await waitFor(page, () => window.kalmirGeometry().font, null, 'the screen is not drawn in the PC glyphs');
    const g = await page.evaluate(() => window.kalmirGeometry());
    assert.deepEqual([g.cellWidth, g.cellHeight, g.dot], [16, 32, 2], 'square dots of 2 x 2 pixels');
    assert.deepEqual(await page.evaluate(() => window.sizesSeen), ['1280x800']);
    await page.close();
});

test('a tap leaves the introduction and closes a text, but types nothing at a prompt', async () => {
    const page = await open(1024, 800);
    await start(page);
    await tap(page);
    await waitForRows(page, [MENU_LINE], 'the menu after a tap on the introduction');
    await page.keyboard.type('t111111');
    await waitForRows(page, [PROMPT], 'directory assistance');
    await waitFor(page, () => window.kalmirCursor().shown, null, 'no cursor at the prompt');
    const before = await page.evaluate(() => window.kalmirScreen());
    const at = await page.evaluate(() => window.kalmirCursor());
    await tap(page);
    await page.keyboard.type('x');
    await waitFor(page, (b) => window.kalmirScreen().some((row, i) => row !== b[i]), before, 'no x typed after the tap');
    // The screen as it was, but for the x where the cursor stood.
    const want = before.slice();
    const row = Array.from(want[at.row - 1]);
    row[at.col - 1] = 'x';
    want[at.row - 1] = row.join('');
    assert.deepEqual(await page.evaluate(() => window.kalmirScreen()), want, 'the tap typed nothing and ended nothing');
    await page.close();
});

test('at the end the cursor does not show through the overlay, and Enter on "Play again" reloads once', async () => {
    const page = await open(1024, 800);
    await start(page);
    await page.keyboard.press('x');
    await waitForRows(page, [MENU_LINE], 'the menu');
    await page.keyboard.press('Escape');
    await page.keyboard.press('a');
    await waitFor(page, () => window.kalmirState() === 'ended', null, 'the game did not end');
    assert.equal(await page.evaluate(() => window.kalmirCursor().shown), true, 'the game ends with its cursor shown');
    assert.equal(await page.evaluate(() => document.getElementById('cursor').hidden), true, 'the cursor is hidden');
    assert.equal(await page.locator('#again').isVisible(), true);
    // Two reloads at once show as two requests for the page, the first cut
    // short (Chromium; Firefox makes one of them).
    const requests = [];
    page.on('request', (r) => {
        if (r.isNavigationRequest()) requests.push(r.url());
    });
    await page.focus('#again');
    await page.keyboard.press('Enter');
    await waitFor(page, () => window.kalmirState && window.kalmirState() === 'ready', null, 'no start screen after Enter');
    assert.deepEqual(requests, [`${URL}?speed=${SPEED}`], 'the page was asked for once');
    await page.close();
});

test('the pages reported no errors', () => {
    assert.deepEqual(problems, []);
});
