/*
 * The page on a phone, in headless Chromium or Firefox (browser.js): a
 * screen of 390 x 844 CSS pixels at three device pixels to one, held
 * upright and sideways (844 x 390), played by touch alone.
 *
 * Each way the phone is held, the first call is played with taps on the
 * screen and the key bar and with text from the on-screen keyboard (the
 * hidden text field): the introduction, the menu, directory assistance asked
 * for RUPERT SLADE, his message on the answering machine, the notebook, and
 * his line, which asks for its password. At each window the width of a letter on the
 * screen is measured in CSS pixels (the canvas's width over 80 columns):
 * at least 9 in the menu's window and in a line's, at least 6.4 in the
 * introduction's and in the others; and the window stands whole within the
 * part of the screen shown (one wider than the phone, as the notebook
 * upright, from end to end as a swipe pans it), within the phone's screen,
 * clear of the key bar. Held sideways no letter is narrower than upright. The key bar's
 * "Whole screen" shows all 80 columns and gives the window back; and with
 * the on-screen keyboard up (a screen 450 pixels high) the screen still
 * stands clear of the key bar. Screenshots of each way are kept.
 *
 * Environment: KALMIR_WEB_URL (the served page), KALMIR_ARTIFACTS (folder
 * for screenshots), KALMIR_BROWSER and the browser's path (see browser.js).
 */
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { ENGINE, launch, waitFor } from './browser.js';

const URL = process.env.KALMIR_WEB_URL || 'http://127.0.0.1:8000/';
const ARTIFACTS = join(process.env.KALMIR_ARTIFACTS || 'artifacts', ENGINE);
const SPEED = 20;

// The windows of the first call: where each stands with its frame (columns
// and rows, 1-based, both ends included), a row that shows it, and the
// least width of its letters.
const WINDOWS = {
    introduction: { cols: [9, 66], rows: [1, 23], row: [2, '        ║                    KALMIR  '], least: 6.4 },
    menu: { cols: [24, 56], rows: [6, 17], row: [9, '                       ║ T - Telefonovat  '], least: 9 },
    assistance: { cols: [9, 61], rows: [4, 13], row: [4, '        ╔════════  Informacie o telefonnych cislach'], least: 6.4 },
    answer: { cols: [9, 61], rows: [4, 11], row: [9, '        ║ RUPERT SLADE '], least: 6.4 },
    message: { cols: [5, 52], rows: [5, 15], row: [5, '    ┌───────────────────  Odkaz '], least: 6.4 },
    line: { cols: [24, 66], rows: [5, 21], row: [9, '                       ║      ┌───  Vlozte heslo ───┐'], least: 9 },
    notebook: { cols: [4, 75], rows: [2, 22], row: [2, '   ╔══════════════════════════════  Zapisnik '], least: 6.4 },
};
const NEW_MESSAGE = [14, '                       ║       Zaznamenany odkaz !     ║'];

let browser;
const problems = []; // errors the pages reported
const measured = {}; // letter widths, by the way the phone is held, then by window

before(async () => {
    browser = await launch();
    mkdirSync(ARTIFACTS, { recursive: true });
});

after(async () => {
    if (browser) await browser.close();
});

// Waits until row [n, text] begins with text, and the page has drawn it.
async function waitForRow(page, [n, text], what) {
    await waitFor(page, ([r, t]) => window.kalmirScreen()[r - 1].startsWith(t), [n, text], `${what} did not appear`);
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
}

// The letter width of window `name` and where it stands, in CSS pixels;
// fails when it is narrower than its least, or when any of it is out of
// sight: out of the part shown, off the phone's screen, under the key bar.
// A window wider than the part shown must show all of it, its left end and
// then, swiped to, its right end.
async function measure(page, held, name) {
    const win = WINDOWS[name];
    await waitForRow(page, win.row, `the ${name}'s window`);
    const wide = await page.evaluate(() => window.kalmirGeometry().view.pan);
    if (wide) {
        await check(page, held, name, [win.cols[0], win.cols[0]]);
        await page.evaluate(() => {
            const monitor = document.getElementById('monitor');
            monitor.scrollLeft = monitor.scrollWidth;
        });
        await check(page, held, name, [win.cols[1], win.cols[1]]);
        return;
    }
    await check(page, held, name, win.cols);
}

// The checks of measure() on columns `cols` of window `name`.
async function check(page, held, name, cols) {
    const win = WINDOWS[name];
    const m = await page.evaluate(([cols, rows]) => {
        const c = document.getElementById('screen').getBoundingClientRect();
        const w = c.width / 80;
        const h = c.height / 25;
        const box = (r) => ({ left: r.left, top: r.top, right: r.right, bottom: r.bottom });
        return {
            letter: w,
            window: { left: c.left + (cols[0] - 1) * w, top: c.top + (rows[0] - 1) * h, right: c.left + cols[1] * w, bottom: c.top + rows[1] * h },
            shown: box(document.getElementById('monitor').getBoundingClientRect()),
            keys: box(document.getElementById('keys').getBoundingClientRect()),
            // every key of the bar in sight, none to be scrolled to
            keysHidden: [...document.querySelectorAll('#keys button')].filter((b) => {
                if (b.hidden) return false;
                const r = b.getBoundingClientRect();
                const bar = document.getElementById('keys').getBoundingClientRect();
                return r.bottom > Math.min(bar.bottom, innerHeight) + 0.5 || r.right > Math.min(bar.right, innerWidth) + 0.5;
            }).map((b) => b.textContent),
            phone: { left: 0, top: 0, right: innerWidth, bottom: innerHeight },
        };
    }, [cols, win.rows]);
    const inside = (a, b) => a.left >= b.left - 0.5 && a.top >= b.top - 0.5 && a.right <= b.right + 0.5 && a.bottom <= b.bottom + 0.5;
    const apart = (a, b) => a.right <= b.left + 0.5 || a.left >= b.right - 0.5 || a.bottom <= b.top + 0.5 || a.top >= b.bottom - 0.5;
    const where = JSON.stringify(m);
    assert.ok(m.letter >= win.least, `${held}, the ${name}: letters ${m.letter.toFixed(2)} px wide, at least ${win.least} wanted`);
    assert.ok(inside(m.window, m.shown), `${held}, the ${name}: the window lies within the part shown: ${where}`);
    assert.ok(inside(m.shown, m.phone), `${held}, the ${name}: the part shown lies within the screen: ${where}`);
    assert.ok(apart(m.shown, m.keys), `${held}, the ${name}: the key bar covers none of it: ${where}`);
    assert.deepEqual(m.keysHidden, [], `${held}, the ${name}: keys of the bar out of sight`);
    measured[held] = { ...measured[held], [name]: m.letter };
}

// A page on a phone of width x height CSS pixels, three device pixels to
// one, with touch, speaking Slovak, its errors noted.
async function openPhone(width, height) {
    const page = await browser.newPage({
        viewport: { width, height },
        deviceScaleFactor: 3,
        hasTouch: true,
        isMobile: true,
        locale: 'sk-SK',
    });
    page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
    page.on('console', (m) => {
        if (m.type() === 'error') problems.push(`console: ${m.text()}`);
    });
    return page;
}

// Types `text` as a phone's keyboard does, into the hidden text field.
async function typeOnPhone(page, text) {
    await page.evaluate(() => document.getElementById('typing').focus());
    await page.keyboard.insertText(text);
}

for (const [held, width, height] of [
    ['upright', 390, 844],
    ['sideways', 844, 390],
]) {
    test(`held ${held} (${width} x ${height}), the first call plays by touch with legible letters`, async () => {
        const page = await openPhone(width, height);
        await page.goto(`${URL}?speed=${SPEED}`);
        await waitFor(page, () => window.kalmirState && window.kalmirState() === 'ready', null, 'no start screen');
        await page.tap('#monitor'); // starts the game
        await measure(page, held, 'introduction');
        await page.screenshot({ path: join(ARTIFACTS, `phone-${held}-introduction.png`) });
        await page.tap('#monitor'); // a tap is Enter where the game waits for a key
        await measure(page, held, 'menu');
        await page.screenshot({ path: join(ARTIFACTS, `phone-${held}-menu.png`) });

        // The whole screen is one tap away, and the next tap gives the window back.
        await page.tap('#whole');
        await waitFor(page, () => window.kalmirGeometry().view.cols === 80, null, 'no whole screen');
        assert.equal(await page.getAttribute('#whole', 'aria-pressed'), 'true');
        await page.tap('#whole');
        await waitFor(page, () => window.kalmirGeometry().view.cols < 80, null, 'the window not given back');
        await measure(page, held, 'menu');

        await typeOnPhone(page, 't111111');
        await measure(page, held, 'assistance');
        await typeOnPhone(page, 'rupert slade');
        await page.tap('#keys button[data-codes="13"]');
        await measure(page, held, 'answer');
        await page.screenshot({ path: join(ARTIFACTS, `phone-${held}-assistance.png`) });
        await page.tap('#monitor');
        await waitForRow(page, NEW_MESSAGE, 'the menu with a message waiting');
        await typeOnPhone(page, 'o');
        await measure(page, held, 'message');
        await page.tap('#monitor');
        await measure(page, held, 'menu');
        await page.tap('#notebook');
        await measure(page, held, 'notebook');
        await page.screenshot({ path: join(ARTIFACTS, `phone-${held}-notebook.png`) });
        await page.tap('#keys button[data-codes="27"]');
        await measure(page, held, 'menu');
        await typeOnPhone(page, 't812224');
        await measure(page, held, 'line');
        await page.screenshot({ path: join(ARTIFACTS, `phone-${held}-line.png`) });

        // The on-screen keyboard takes the lower half of an upright phone:
        // the screen and the key bar stay clear of each other above it.
        if (held === 'upright') {
            await page.setViewportSize({ width, height: 450 });
            await waitFor(page, () => document.getElementById('stage').getBoundingClientRect().height < 400, null, 'the page did not shrink');
            await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
            const m = await page.evaluate(() => {
                const box = (id) => document.getElementById(id).getBoundingClientRect();
                return { shown: box('monitor').bottom, keys: box('keys').top, end: box('keys').bottom, height: innerHeight };
            });
            assert.ok(m.shown <= m.keys + 0.5 && m.end <= m.height + 0.5, `with the keyboard up: ${JSON.stringify(m)}`);
        }
        await page.close();
    });
}

test('on a phone 360 pixels wide the introduction pans: a swipe over it stays, a tap goes on', async () => {
    const page = await openPhone(360, 740);
    await page.goto(`${URL}?speed=${SPEED}`);
    await waitFor(page, () => window.kalmirState && window.kalmirState() === 'ready', null, 'no start screen');
    await page.tap('#monitor');
    await waitForRow(page, WINDOWS.introduction.row, 'the introduction');
    const g = await page.evaluate(() => window.kalmirGeometry());
    assert.equal(g.view.pan, true, 'the introduction, 58 columns, pans at 360 pixels');
    assert.ok(g.cellWidth / g.pixelRatio >= 6.4, `letters ${g.cellWidth / g.pixelRatio} px wide`);
    // A swipe: the browser takes the finger over to pan, and cancels the pointer.
    const touch = (type) =>
        page.evaluate((t) => {
            const e = new PointerEvent(t, { bubbles: true, cancelable: true, pointerType: 'touch', isPrimary: true, clientX: 200, clientY: 300 });
            document.getElementById('monitor').dispatchEvent(e);
        }, type);
    await touch('pointerdown');
    await touch('pointercancel');
    await page.evaluate(() => new Promise((r) => setTimeout(r, 300)));
    await waitForRow(page, WINDOWS.introduction.row, 'the introduction after a swipe');
    await touch('pointerdown');
    await touch('pointerup');
    await waitForRow(page, WINDOWS.menu.row, 'the menu after a tap');
    await page.close();
});

test('held sideways, no letter is narrower than upright', () => {
    assert.ok(measured.upright && measured.sideways, 'both ways were measured');
    for (const [name, upright] of Object.entries(measured.upright)) {
        assert.ok(measured.sideways[name] >= upright - 0.01, `the ${name}: ${measured.sideways[name]} sideways, ${upright} upright`);
    }
    console.log(`letter widths (CSS px): ${JSON.stringify(measured)}`);
});

test('the pages reported no errors', () => {
    assert.deepEqual(problems, []);
});
