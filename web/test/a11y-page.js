/*
 * What the page's accessibility tests share (a11y.test.js,
 * a11y-audit.test.js): a fresh page of the browser (browser.js) with its
 * errors noted, waits that show the screen when they time out, the game
 * started and brought to its menu, and axe-core put into the page, which
 * audits it and names its controls as a screen reader would.
 *
 * Environment: KALMIR_WEB_URL (the served page), KALMIR_BROWSER and the
 * browser's path (see browser.js).
 */
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';

export const URL = process.env.KALMIR_WEB_URL || 'http://127.0.0.1:8000/';
export const WAIT = 15000; // ms any one step may take
export const SPEED = 20;

// Rows of the Slovak screens (1-based row numbers).
export const INTRO_TITLE = [2, '        ║                    KALMIR                              ║              '];
export const MENU = [
    [6, '                       ╔════════  Mozes urobit ════════╗                        '],
    [9, '                       ║ T - Telefonovat               ║                        '],
    [11, '                       ║ O - Pozriet na odkaz          ║                        '],
];
export const HELP_TITLE = [3, '           ╔═══════════════════════  Pomoc ═══════════════════════╗             '];
export const NOTEBOOK_TITLE = [2, '   ╔══════════════════════════════  Zapisnik ═════════════════════════════╗     '];
export const ASSISTANCE_TITLE = [4, '        ╔════════  Informacie o telefonnych cislach ════════╗                   '];
export const ASSISTANCE_ANSWER = [10, '        ║   - telefon 243-815                               ║                   '];

const AXE = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

// A new page of `browser` at 1024 x 800 speaking `locale`, its errors noted in `problems`.
export async function open(browser, problems, locale = 'sk-SK') {
    const page = await browser.newPage({ viewport: { width: 1024, height: 800 }, locale });
    page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
    page.on('console', (m) => {
        if (m.type() === 'error') problems.push(`console: ${m.text()}`);
    });
    return page;
}

// Waits until `fn` (run in the page) is true; on a timeout the error shows
// the screen and the live region as they were.
export async function waitFor(page, fn, arg, what) {
    try {
        await page.waitForFunction(fn, arg, { timeout: WAIT, polling: 20 });
    } catch (e) {
        const rows = await page.evaluate(() => window.kalmirScreen()).catch(() => []);
        const told = await page.evaluate(() => window.kalmirAnnounced()).catch(() => '');
        assert.fail(`${what} within ${WAIT} ms; the screen:\n${rows.join('\n')}\nthe live region: "${told}"`);
    }
}

// Waits until every [row, text] pair stands on the screen.
export const waitForRows = (page, pairs, what) =>
    waitFor(page, (want) => want.every(([r, t]) => window.kalmirScreen()[r - 1] === t), pairs, `${what} did not appear`);

// Loads the page (with `query` added to the address) and waits for its start screen.
export async function load(page, query = '') {
    await page.goto(`${URL}?speed=${SPEED}${query}`);
    await waitFor(page, () => window.kalmirState && window.kalmirState() === 'ready', null, 'no start screen');
}

// Loads the page, starts the game with Enter and goes on to the menu.
export async function toMenu(page, query = '') {
    await load(page, query);
    await page.keyboard.press('Enter');
    await waitForRows(page, [INTRO_TITLE], 'the introduction');
    await page.keyboard.press('x');
    await waitForRows(page, MENU, 'the menu');
}

// Lets the page draw what the game presented last.
export const drawn = (page) =>
    page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));

// Puts axe-core into the page, once.
export async function withAxe(page) {
    await page.evaluate((source) => {
        if (window.axe) return;
        const s = document.createElement('script');
        s.textContent = source;
        document.head.append(s);
    }, AXE);
}

// The accessible names of the elements `selector` finds, as axe computes them.
export async function names(page, selector) {
    await withAxe(page);
    return page.evaluate((sel) => {
        window.axe.setup();
        try {
            return [...document.querySelectorAll(sel)].map((e) => window.axe.commons.text.accessibleText(e));
        } finally {
            window.axe.teardown();
        }
    }, selector);
}

// The audit of the page as it stands: the violations ({ id, impact, nodes })
// and the number of rules passed.
export async function audit(page) {
    await withAxe(page);
    return page.evaluate(async () => {
        const r = await window.axe.run(document);
        return {
            violations: r.violations.map((v) => ({
                id: v.id,
                impact: v.impact,
                nodes: v.nodes.map((n) => n.target.join(' ')),
            })),
            passed: r.passes.length,
            incomplete: r.incomplete.map((v) => v.id),
        };
    });
}
