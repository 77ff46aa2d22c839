/*
 * The page for a player without a mouse or without sight, in headless
 * Chromium or Firefox (browser.js): the live region over a long game (help
 * opened and closed thirty times, the notebook moved through) adds each
 * narrated text once and drops old ones from the front only; Enter and Space
 * on a focused button press it while other keys still reach the game; the
 * start from the focused screen-reader switch; <html lang> the language the
 * game plays, and the page's English words marked as English; the switch
 * turned on at the menu telling the menu; the toggles keeping one name; and
 * focus showing at every Tab stop, the typing field's included.
 *
 * Environment: KALMIR_WEB_URL (the served page), KALMIR_BROWSER and the
 * browser's path (see browser.js).
 */
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { ENGINE, launch } from './browser.js';
import {
    ASSISTANCE_ANSWER,
    ASSISTANCE_TITLE,
    HELP_TITLE,
    INTRO_TITLE,
    MENU,
    NOTEBOOK_TITLE,
    drawn,
    load,
    names,
    open,
    toMenu,
    waitFor,
    waitForRows,
} from './a11y-page.js';

let browser;
const problems = []; // errors the pages reported

before(async () => {
    browser = await launch();
});

after(async () => {
    if (browser) await browser.close();
});

// Runs `body` with a fresh page, closed however the body ends.
async function withPage(body, locale) {
    const page = await open(browser, problems, locale);
    try {
        await body(page);
    } finally {
        await page.close();
    }
}

// The screen-reader switch turned on by a click, the focus then taken off
// it, so that Space is the game's again.
async function switchOn(page) {
    await page.click('#reader');
    await page.evaluate(() => document.activeElement.blur());
}

test('the live region adds each narrated text once, however long the game', () =>
    withPage(async (page) => {
        await load(page);
        await switchOn(page);
        // Every text the game hands the page, and every change of the live region.
        await page.evaluate(() => {
            const host = window.Module.kalmirHost;
            const narrate = host.narrate;
            window.narrated = [];
            host.narrate = (text) => {
                window.narrated.push(text);
                narrate.call(host, text);
            };
            window.added = [];
            window.removedNotFirst = 0;
            window.removed = 0;
            const region = document.getElementById('announce');
            new MutationObserver((records) => {
                for (const r of records) {
                    for (const n of r.addedNodes) window.added.push(n.textContent);
                    if (r.type === 'characterData') window.added.push(`changed: ${r.target.textContent}`);
                    window.removed += r.removedNodes.length;
                    if (r.removedNodes.length && r.previousSibling) window.removedNotFirst += 1;
                }
            }).observe(region, { childList: true, characterData: true, subtree: true });
        });
        await page.keyboard.press('Enter');
        await waitForRows(page, [INTRO_TITLE], 'the introduction');
        await page.keyboard.press('x');
        await waitForRows(page, MENU, 'the menu');
        await page.keyboard.type('t111111');
        await waitForRows(page, [ASSISTANCE_TITLE], 'directory assistance');
        await waitFor(page, () => window.kalmirCursor().shown, null, 'no cursor at the prompt');
        await page.keyboard.type('milan orr');
        await page.keyboard.press('Enter');
        await waitForRows(page, [ASSISTANCE_ANSWER], 'the answer');
        await drawn(page);
        const answer = await page.evaluate(() => window.kalmirScreen());
        const answerBack = answer.map((row, r) => [r + 1, row]);
        for (let i = 0; i < 30; i++) {
            await page.keyboard.press('F1');
            await waitForRows(page, [HELP_TITLE], `the help, time ${i + 1}`);
            await page.keyboard.press('x');
            await waitForRows(page, answerBack, `the answer again after the help, time ${i + 1}`);
        }
        await page.keyboard.press('F2');
        await waitForRows(page, [NOTEBOOK_TITLE], 'the notebook');
        for (const key of ['ArrowDown', 'PageDown', 'End', 'ArrowUp', 'PageUp', 'Home']) await page.keyboard.press(key);
        await page.keyboard.press('Escape');
        await waitForRows(page, answerBack, 'the answer again after the notebook');
        await drawn(page);
        const seen = await page.evaluate(() => ({
            narrated: window.narrated,
            added: window.added,
            removed: window.removed,
            removedNotFirst: window.removedNotFirst,
            told: window.kalmirAnnounced(),
        }));
        const all = seen.narrated.join('');
        const longest = (texts) => Math.max(...texts.map((t) => t.length));
        console.log(`live region: ${all.length} characters narrated in ${seen.narrated.length} texts (longest ` +
            `${longest(seen.narrated)}); ${seen.added.length} nodes added (longest ${longest(seen.added)}), ` +
            `${seen.removed} removed; ${seen.told.length} characters kept`);
        assert.ok(all.length > 16000, `a long game: ${all.length} characters narrated`);
        assert.ok(seen.removed > 0, 'old texts were dropped');
        assert.deepEqual(seen.added, seen.narrated, 'each text added as it came, once, and nothing else');
        assert.equal(seen.removedNotFirst, 0, 'texts dropped from the front only');
        assert.ok(all.endsWith(seen.told), 'what the region holds is the newest of the narration');
        assert.ok(seen.told.length <= 8000, `the region keeps ${seen.told.length} characters`);
        assert.equal(all.split('Pomoc\n').length - 1, 30, 'the help told each time it opened');
    }));

test('Enter and Space press a focused button; other keys still play', () =>
    withPage(async (page) => {
        await toMenu(page);
        await drawn(page);
        const menu = await page.evaluate(() => window.kalmirScreen());
        const menuBack = menu.map((row, r) => [r + 1, row]);
        // The notebook's button: each press opens or closes the notebook.
        await page.focus('#notebook');
        await page.keyboard.press('Enter');
        await waitForRows(page, [NOTEBOOK_TITLE], 'the notebook after Enter on F2');
        await page.keyboard.press('Enter');
        await waitForRows(page, menuBack, 'the menu after Enter on F2 again');
        await page.keyboard.press('Space');
        await waitForRows(page, [NOTEBOOK_TITLE], 'the notebook after Space on F2');
        await page.keyboard.press('Escape'); // the game's key, the focus still on F2
        await waitForRows(page, menuBack, 'the menu after Esc');
        // The sound switch: each press turns it, and the game gets nothing.
        await page.focus('#mute');
        const muted = () => page.evaluate(() => window.kalmirSound().muted);
        assert.equal(await muted(), false);
        await page.keyboard.press('Enter');
        assert.equal(await muted(), true, 'Enter on the sound switch mutes');
        await page.keyboard.press('Space');
        await waitFor(page, () => !window.kalmirSound().muted, null, 'Space on the sound switch left it off');
        // The screen-reader switch during the game: Space turns it.
        await page.focus('#reader');
        await page.keyboard.press('Space');
        await waitFor(page, () => document.getElementById('reader').checked, null, 'Space did not turn the switch on');
        await page.keyboard.press('Space');
        await waitFor(page, () => !document.getElementById('reader').checked, null, 'Space did not turn the switch off');
        await drawn(page);
        assert.deepEqual(await page.evaluate(() => window.kalmirScreen()), menu, 'the presses typed nothing');
        // With the focus on a button, a letter is the game's: t telephones.
        await page.focus('#mute');
        await page.keyboard.press('t');
        const numberBox = () => window.kalmirScreen().some((r) => r.includes('Zadaj cislo'));
        await waitFor(page, numberBox, null, 'no number box after t');
        assert.equal(await muted(), false, 't left the sound as it was');
    }));

test('a click on the switch leaves the focus where it was: a Space typed next is the game\'s', () =>
    withPage(async (page) => {
        await toMenu(page);
        await page.keyboard.type('t111111');
        await waitForRows(page, [ASSISTANCE_TITLE], 'directory assistance');
        await waitFor(page, () => window.kalmirCursor().shown, null, 'no cursor at the prompt');
        await page.click('#reader');
        assert.notEqual(await page.evaluate(() => document.activeElement.id), 'reader', 'the switch took no focus');
        await page.click('#reader-switch label'); // off, by its words
        await page.click('#reader-switch label'); // and on again
        assert.notEqual(await page.evaluate(() => document.activeElement.id), 'reader', 'nor by its words');
        await page.keyboard.type('milan orr');
        await page.keyboard.press('Enter');
        await waitForRows(page, [ASSISTANCE_ANSWER], 'the answer to "milan orr"');
        assert.equal(await page.evaluate(() => document.getElementById('reader').checked), true, 'the switch still on');
    }));

test('from the focused switch, Space turns it and Enter starts the game with the switch kept', () =>
    withPage(async (page) => {
        await load(page);
        await page.keyboard.press('Tab');
        assert.equal(await page.evaluate(() => document.activeElement.id), 'reader', 'the switch comes first');
        await page.keyboard.press('Space');
        assert.equal(await page.evaluate(() => document.getElementById('reader').checked), true, 'Space turned it on');
        assert.equal(await page.evaluate(() => window.kalmirState()), 'ready', 'Space started nothing');
        const message = await page.locator('#message').textContent();
        // How to start stands beside the switch, as its description.
        const how = await page.evaluate(() => {
            const d = document.getElementById(document.getElementById('reader').getAttribute('aria-describedby') || '');
            if (!d) return { text: '', shown: false };
            const box = d.getBoundingClientRect();
            const shown = box.width > 0 && box.height > 0 && getComputedStyle(d).visibility === 'visible';
            return { text: d.textContent, shown };
        });
        await page.keyboard.press('Enter');
        await waitForRows(page, [INTRO_TITLE], 'the introduction after Enter on the switch');
        assert.equal(await page.evaluate(() => document.getElementById('reader').checked), true, 'the switch stayed on');
        const introTold = () => window.kalmirAnnounced().includes('KALMIR');
        await waitFor(page, introTold, null, 'the live region did not tell the introduction');
        assert.match(how.text, /Enter starts the game/, 'the switch describes how to start');
        assert.match(message, /screen reader on: press Enter to start/, 'the start screen says how to start');
        assert.equal(await page.getAttribute('#overlay', 'aria-live'), 'polite', 'and speaks it');
        assert.equal(how.shown, true, 'the line is visible');
    }));

test('<html lang> is the language the game plays', async () => {
    const cases = [
        ['a German browser: no catalogue, the original', 'de-DE', '', 'sk'],
        ['a Czech browser: no catalogue, the original', 'cs-CZ', '', 'sk'],
        ['an empty ?lang=: the original', 'en-US', '&lang=', 'sk'],
        ['?lang=de: no catalogue, the original', 'en-US', '&lang=de', 'sk'],
        ['an English browser', 'en-US', '', 'en'],
    ];
    for (const [what, locale, query, lang] of cases) {
        await withPage(async (page) => {
            await load(page, query);
            assert.equal(await page.evaluate(() => document.documentElement.lang), lang, what);
        }, locale);
    }
});

test('the page\'s own English words say they are English', () =>
    withPage(async (page) => {
        await load(page, '&lang=sk');
        assert.equal(await page.evaluate(() => document.documentElement.lang), 'sk');
        // Each element with words of the page, and the language a reader speaks them in.
        const langs = await page.evaluate(() => {
            const english = [
                '#reader-switch label', '#reader-how', '#screen', '#message', '#again', '#typing', '#readout-name',
                '#keys', '#keys button',
            ];
            const found = [];
            for (const sel of english) {
                for (const e of document.querySelectorAll(sel)) {
                    found.push([`${sel} ${e.textContent || e.getAttribute('aria-label')}`, e.closest('[lang]').lang]);
                }
            }
            return found;
        });
        assert.ok(langs.length > 15, `the page's words found: ${langs.length}`);
        for (const [what, lang] of langs) assert.equal(lang, 'en', what);
        // The narration and the texts offered are the game's, in its language.
        const game = await page.evaluate(() =>
            ['#announce', '#readout'].map((s) => document.querySelector(s).closest('[lang]').lang));
        assert.deepEqual(game, ['sk', 'sk']);
    }));

test('the switch turned on at the menu tells the menu, once', () =>
    withPage(async (page) => {
        await toMenu(page);
        await switchOn(page);
        await waitFor(page, () => window.kalmirAnnounced().includes('O - Pozriet na odkaz'), null, 'the menu was not told');
        const told = await page.evaluate(() => window.kalmirAnnounced());
        let at = 0;
        for (const line of ['Mozes urobit', 'T - Telefonovat', 'Z - Pozriet telefonny zoznam', 'O - Pozriet na odkaz']) {
            const i = told.indexOf(line, at);
            assert.ok(i >= 0, `"${line}" told in its place (told: "${told}")`);
            assert.equal(told.indexOf(line, i + 1), -1, `"${line}" told once`);
            at = i + line.length;
        }
        // The game goes on from there, and the region with it.
        await page.keyboard.press('t');
        await waitFor(page, () => window.kalmirAnnounced().includes('Zadaj cislo'), null, 'the number box was not told');
        const after = await page.evaluate(() => window.kalmirAnnounced());
        assert.equal(after.indexOf('Mozes urobit', after.indexOf('Mozes urobit') + 1), -1, 'the menu not told again');
    }));

test('the toggles keep their names, their state in aria-pressed', () =>
    withPage(async (page) => {
        await toMenu(page);
        const sound = async () => ({
            name: (await names(page, '#mute'))[0],
            pressed: await page.getAttribute('#mute', 'aria-pressed'),
            text: await page.locator('#mute').textContent(),
        });
        assert.deepEqual(await sound(), { name: 'Sound', pressed: 'true', text: 'Sound: on' });
        await page.click('#mute');
        assert.deepEqual(await sound(), { name: 'Sound', pressed: 'false', text: 'Sound: off' });
        await page.click('#mute');
        // Every toggle of the key bar that shows (headless Firefox shows no
        // full-screen button): pressed twice, its state turns and turns back
        // under the same name.
        const toggles = await page.evaluate(() =>
            [...document.querySelectorAll('#keys button[aria-pressed]')]
                .filter((b) => b.getClientRects().length > 0)
                .map((b) => b.id));
        assert.ok(toggles.includes('mute'), `toggles: ${toggles}`);
        if (ENGINE === 'chromium') assert.ok(toggles.includes('fullscreen'), `toggles: ${toggles}`);
        for (const id of toggles) {
            const sel = `#${id}`;
            const name = (await names(page, sel))[0];
            const was = await page.getAttribute(sel, 'aria-pressed');
            for (const want of [was === 'true' ? 'false' : 'true', was]) {
                await page.click(sel);
                await waitFor(page, ([s, w]) => document.querySelector(s).getAttribute('aria-pressed') === w, [sel, want],
                    `${id} did not turn to ${want}`);
                assert.equal((await names(page, sel))[0], name, `${id} keeps its name`);
            }
        }
    }));

test('focus shows at every Tab stop, the typing field\'s included', () =>
    withPage(async (page) => {
        await toMenu(page);
        await drawn(page);
        const shot = async () => {
            await drawn(page);
            return (await page.screenshot()).toString('base64');
        };
        const unfocused = await shot();
        const stops = [];
        for (let i = 0; i < 30; i++) {
            await page.keyboard.press('Tab');
            const id = await page.evaluate(() => {
                const e = document.activeElement;
                return e === document.body ? 'body' : e.id || e.textContent;
            });
            if (stops.includes(id) || id === 'body') break;
            stops.push(id);
            assert.notEqual(await shot(), unfocused, `the focus on ${id} shows`);
        }
        assert.ok(stops.includes('reader') && stops.includes('typing') && stops.includes('mute'), `Tab stops: ${stops}`);
    }));

test('the pages reported no errors', () => {
    assert.deepEqual(problems, []);
});
