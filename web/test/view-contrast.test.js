/*
 * The page's high-contrast switch, in headless Chromium or Firefox
 * (browser.js), read from the canvas's pixels.
 *
 * Off (the default), every cell with ink on the screens of the first call
 * (the introduction, the menu, directory assistance's question and answer)
 * and of the help, the notebook and the hints shows exactly the PC's
 * colours of its attribute. On, each shows the colours of the attribute
 * that the game's mapping gives it (Module._con_contrast), on its own
 * background, at a contrast of 4.5:1 or more. The switch is remembered
 * over a reload, and with ?classic the page offers none and keeps the
 * original's colours. A screenshot of the answer in high contrast is kept.
 *
 * Environment: KALMIR_WEB_URL (the served page), KALMIR_ARTIFACTS (folder
 * for screenshots), KALMIR_BROWSER and the browser's path (see browser.js).
 */
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { ENGINE, launch } from './browser.js';

const URL = process.env.KALMIR_WEB_URL || 'http://127.0.0.1:8000/';
const ARTIFACTS = join(process.env.KALMIR_ARTIFACTS || 'artifacts', ENGINE);
const WAIT = 15000; // ms any one step may take
const SPEED = 20;

// The PC's colours as RGB.
const PC = [
    0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
    0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff,
];

// Rows that show each screen of the way.
const INTRO = [2, '        ║                    KALMIR '];
const MENU = [9, '                       ║ T - Telefonovat '];
const QUESTION = [6, '        ║ Vlozte nazov organizacie alebo'];
const ANSWER = [9, '        ║ RUPERT SLADE '];
const HELP = [3, '           ╔═══════════════════════  Pomoc '];
const NOTEBOOK = [2, '   ╔══════════════════════════════  Zapisnik '];
const HINTS = [12, '           ╔══════════════════════  Napoveda '];

let browser;
let page;
const problems = []; // errors the page reported

// The contrast of two RGB colours, as WCAG measures it.
function contrast(a, b) {
    const lum = (rgb) =>
        [16, 8, 0]
            .map((s) => ((rgb >> s) & 255) / 255)
            .map((c) => (c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4))
            .reduce((sum, c, i) => sum + c * [0.2126, 0.7152, 0.0722][i], 0);
    const [x, y] = [lum(a), lum(b)].sort((p, q) => q - p);
    return (x + 0.05) / (y + 0.05);
}

const hex = (n) => n.toString(16).toUpperCase().padStart(2, '0');

// Waits until row [n, text] begins with text, and the page has drawn it.
async function waitForRow([n, text], what) {
    try {
        await page.waitForFunction(([r, t]) => window.kalmirScreen()[r - 1].startsWith(t), [n, text], { timeout: WAIT, polling: 20 });
    } catch (e) {
        const rows = await page.evaluate(() => window.kalmirScreen());
        assert.fail(`${what} did not appear within ${WAIT} ms; the screen:\n${rows.join('\n')}`);
    }
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
}

// For every attribute of a cell with ink on the screen: the colours its
// cells show on the canvas (the first of its cells that shows two), and the
// attribute that the game maps it to in high contrast.
function drawnColours() {
    return page.evaluate(() => {
        const g = window.kalmirGeometry();
        const c = document.getElementById('screen').getContext('2d');
        const rows = window.kalmirAttrs();
        const text = window.kalmirScreen();
        const found = new Map();
        for (let r = 0; r < 25; r++) {
            for (let col = 0; col < 80; col++) {
                const attr = parseInt(rows[r].substr(2 * col, 2), 16) & 0x7f;
                const ch = text[r][col];
                if (ch === ' ' || ch === '\u00a0' || (found.has(attr) && found.get(attr).colours.length === 2)) continue;
                const d = c.getImageData(col * g.cellWidth, r * g.cellHeight, g.cellWidth, g.cellHeight).data;
                const colours = new Set();
                for (let i = 0; i < d.length; i += 4) colours.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
                found.set(attr, { attr, colours: [...colours], mapped: window.Module._con_contrast(attr), at: `${col + 1},${r + 1}` });
            }
        }
        return [...found.values()];
    });
}

// Checks every attribute on the screen `what`: with high contrast `on`, in
// its mapped attribute's colours at 4.5:1 or more, else in its own colours.
async function checkScreen(what, on) {
    const seen = await drawnColours();
    assert.ok(seen.length > 0, `${what}: cells with ink`);
    for (const { attr, colours, mapped, at } of seen) {
        const fg = attr & 15;
        const bg = (attr >> 4) & 7;
        if (fg === bg) continue; // text hidden on purpose
        const shown = on ? mapped : attr;
        const want = [PC[shown & 15], PC[(shown >> 4) & 7]].sort((a, b) => a - b);
        const label = `${what}: attribute ${hex(attr)} at ${at}${on ? `, shown as ${hex(mapped)}` : ''}`;
        assert.deepEqual([...colours].sort((a, b) => a - b), want, `${label}: its pixels' colours`);
        assert.equal((shown >> 4) & 7, bg, `${label}: its background kept`);
        if (on) assert.ok(contrast(want[0], want[1]) >= 4.5, `${label}: contrast ${contrast(want[0], want[1]).toFixed(2)}`);
    }
    return seen.map((s) => s.attr);
}

// Plays from the start to directory assistance's answer and through the
// help, the notebook and the hints, checking each screen.
async function playAndCheck(on) {
    const weak = new Set(); // attributes of too little contrast in the original
    const note = (attrs) => attrs.filter((a) => contrast(PC[a & 15], PC[(a >> 4) & 7]) < 4.5).forEach((a) => weak.add(a));
    await page.keyboard.press('Enter');
    await waitForRow(INTRO, 'the introduction');
    note(await checkScreen('the introduction', on));
    await page.keyboard.press('x');
    await waitForRow(MENU, 'the menu');
    note(await checkScreen('the menu', on));
    await page.keyboard.type('t111111');
    await waitForRow(QUESTION, "directory assistance's question");
    note(await checkScreen("directory assistance's question", on));
    await page.keyboard.type('rupert slade');
    await page.keyboard.press('Enter');
    await waitForRow(ANSWER, "directory assistance's answer");
    note(await checkScreen("directory assistance's answer", on));
    if (on) await page.screenshot({ path: join(ARTIFACTS, 'contrast-answer.png') });
    await page.keyboard.press('x');
    await waitForRow(MENU, 'the menu again');
    for (const [key, row, what, close] of [
        ['F1', HELP, 'the help', 'x'],
        ['F2', NOTEBOOK, 'the notebook', 'Escape'],
        ['F3', HINTS, 'the hints', 'Escape'],
    ]) {
        await page.keyboard.press(key);
        await waitForRow(row, what);
        note(await checkScreen(what, on));
        await page.keyboard.press(close);
        await waitForRow(MENU, `the menu after ${what}`);
    }
    return weak;
}

before(async () => {
    browser = await launch();
    mkdirSync(ARTIFACTS, { recursive: true });
    page = await browser.newPage({ viewport: { width: 1024, height: 800 }, locale: 'sk-SK' });
    page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
    page.on('console', (m) => {
        if (m.type() === 'error') problems.push(`console: ${m.text()}`);
    });
});

after(async () => {
    if (browser) await browser.close();
});

// Loads the page at `query` and waits for its start screen, drawn in the
// PC's glyphs; the story saved by a game before is forgotten, so that each
// begins with the introduction.
async function load(query) {
    await page.goto(`${URL}?speed=${SPEED}${query}`);
    await page.waitForFunction(() => window.kalmirState && window.kalmirState() === 'ready', null, { timeout: WAIT });
    await page.evaluate(() => localStorage.removeItem('kalmir-save'));
    await page.waitForFunction(() => window.kalmirGeometry().font, null, { timeout: WAIT });
}

test('off by default: every text in the original colours, some of too little contrast', async () => {
    await load('');
    assert.equal(await page.locator('#contrast-switch').isVisible(), true, 'the switch is offered');
    assert.equal(await page.evaluate(() => document.getElementById('contrast').checked), false, 'off');
    const weak = await playAndCheck(false);
    assert.ok(weak.size > 0, 'the original has pairs of less than 4.5:1, for the switch to mend');
});

test('on: every text stands out at 4.5:1 on its own background, and the switch is remembered', async () => {
    await load('');
    await page.click('#contrast');
    assert.equal(await page.evaluate(() => document.getElementById('contrast').checked), true, 'on');
    await playAndCheck(true);
    await load('');
    assert.equal(await page.evaluate(() => document.getElementById('contrast').checked), true, 'still on after a reload');
});

test('with ?classic the page offers no switch and keeps the original colours', async () => {
    await load('&classic');
    assert.equal(await page.locator('#contrast-switch').isVisible(), false, 'no switch');
    await page.keyboard.press('Enter');
    await waitForRow(INTRO, 'the introduction');
    await checkScreen('the introduction', false);
    await page.keyboard.press('x');
    await waitForRow(MENU, 'the menu');
    await checkScreen('the menu', false);
});

test('the page reported no errors', () => {
    assert.deepEqual(problems, []);
});
