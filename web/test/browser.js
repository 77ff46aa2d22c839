/*
 * The browser that a page test drives: headless Chromium through Playwright,
 * or headless Firefox through WebDriver BiDi (puppeteer-core), chosen by
 * KALMIR_BROWSER ("chromium", the default, or "firefox").
 *
 * The tests are written against Playwright's page: goto, reload, evaluate,
 * waitForFunction, keyboard (press, type, insertText), click, tap, focus,
 * setViewportSize,
 * getAttribute, locator(selector) with textContent, isVisible and
 * getAttribute, screenshot, addInitScript, on(...) for pageerror, console,
 * request and requestfailed, and close. For Firefox a small page of the same shape
 * stands over puppeteer's. A page of either opens at a given viewport (and
 * pixel ratio, touch and mobile, as a phone has them) and with given
 * languages (navigator.languages), which the page follows.
 *
 * waitFor(page, fn, arg, what) waits, as the tests do, until fn (run in the
 * page, async or not) is true, and fails with the screen as it was when it
 * never is.
 *
 * Environment: KALMIR_BROWSER, CHROMIUM (/usr/bin/chromium by default),
 * FIREFOX (/usr/bin/firefox-esr by default).
 */
import assert from 'node:assert/strict';
import { chromium } from 'playwright-core';
import puppeteer from 'puppeteer-core';

export const ENGINE = process.env.KALMIR_BROWSER || 'chromium';

let front = null; // the Firefox page that input goes to

// Puppeteer's page with those of Playwright's calls that the tests use.
// Firefox sends keys and clicks to the tab in front: a page is brought there
// before its input.
function asPlaywright(p) {
    const inFront = async (action) => {
        if (front !== p) await p.bringToFront();
        front = p;
        return action();
    };
    return {
        goto: (url) => p.goto(url),
        reload: () => p.reload(),
        evaluate: (fn, arg) => p.evaluate(fn, arg),
        waitForFunction: (fn, arg, options = {}) => p.waitForFunction(fn, options, arg),
        keyboard: {
            press: (key) => inFront(() => p.keyboard.press(key === 'Space' ? ' ' : key)),
            type: (text) => inFront(() => p.keyboard.type(text)),
            insertText: (text) =>
                inFront(async () => {
                    for (const ch of text) await p.keyboard.sendCharacter(ch);
                }),
        },
        click: (selector) => inFront(() => p.click(selector)),
        tap: (selector) => inFront(() => p.tap(selector)),
        setViewportSize: (size) => p.setViewport({ ...p.viewport(), ...size }),
        focus: (selector) => inFront(() => p.focus(selector)),
        getAttribute: (selector, name) => p.$eval(selector, (e, n) => e.getAttribute(n), name),
        locator: (selector) => ({
            textContent: () => p.$eval(selector, (e) => e.textContent),
            getAttribute: (name) => p.$eval(selector, (e, n) => e.getAttribute(n), name),
            isVisible: () =>
                p.$eval(selector, (e) => {
                    const s = getComputedStyle(e);
                    const r = e.getBoundingClientRect();
                    return s.visibility !== 'hidden' && s.display !== 'none' && r.width > 0 && r.height > 0;
                }),
        }),
        screenshot: (options) => p.screenshot(options),
        addInitScript: (fn, arg) => p.evaluateOnNewDocument(fn, arg),
        on: (event, handler) => p.on(event, handler),
        close: () => p.close(),
    };
}

// Starts the browser; newPage({ viewport, locale }) opens a page in it.
export async function launch() {
    if (ENGINE === 'firefox') {
        const browser = await puppeteer.launch({
            browser: 'firefox',
            protocol: 'webDriverBiDi',
            executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr',
            headless: true,
            // Sound may start only after a key or a click, as in Chromium below.
            extraPrefsFirefox: { 'media.autoplay.default': 0 },
        });
        return {
            // Each page in a context of its own, with storage of its own, as
            // Playwright's browser.newPage gives it.
            async newPage({ viewport, locale, deviceScaleFactor = 1, hasTouch = false, isMobile = false }) {
                const context = await browser.createBrowserContext();
                const p = await context.newPage();
                p.once('close', () => context.close().catch(() => {}));
                await p.setViewport({ ...viewport, deviceScaleFactor, hasTouch, isMobile });
                // The languages the page reads; Firefox takes no locale per page.
                const languages = [locale, locale.split('-')[0]];
                await p.evaluateOnNewDocument((l) => {
                    Object.defineProperty(navigator, 'languages', { get: () => l });
                    Object.defineProperty(navigator, 'language', { get: () => l[0] });
                }, languages);
                return asPlaywright(p);
            },
            close: () => browser.close(),
        };
    }
    const browser = await chromium.launch({
        executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
        args: ['--no-sandbox', '--autoplay-policy=user-gesture-required'],
    });
    return {
        newPage: (options) => browser.newPage(options),
        close: () => browser.close(),
    };
}

const WAIT = 15000; // ms any one step may take

// Waits until `fn` (run in the page, and awaited there: it may be async) is
// true; on a timeout the error shows the screen as it was. It polls from
// here, as Playwright's waitForFunction takes the promise of an async `fn`
// for true at once; a page that is loading anew is asked again.
export async function waitFor(page, fn, arg, what) {
    const until = Date.now() + WAIT;
    for (;;) {
        if (await page.evaluate(fn, arg).catch(() => false)) return;
        if (Date.now() > until) break;
        await new Promise((resolve) => setTimeout(resolve, 20));
    }
    const rows = await page.evaluate(() => window.kalmirScreen()).catch(() => []);
    assert.fail(`${what} within ${WAIT} ms; the screen:\n${rows.join('\n')}`);
}
