/*
 * The page audited by axe-core at the moments a player meets, in headless
 * Chromium or Firefox (browser.js): the start screen, the introduction, the
 * menu, the help (F1), the notebook (F2, its text offered to readers) and
 * the number box and the help with the screen-reader switch on and its
 * live region telling them. No rule may be violated; each moment's count of rules passed and the rules
 * axe could not decide are printed.
 *
 * Environment: KALMIR_WEB_URL (the served page), KALMIR_BROWSER and the
 * browser's path (see browser.js).
 */
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { ENGINE, launch } from './browser.js';
import {
    HELP_TITLE,
    INTRO_TITLE,
    MENU,
    NOTEBOOK_TITLE,
    audit,
    drawn,
    load,
    open,
    waitFor,
    waitForRows,
} from './a11y-page.js';

let browser;
let page;
const problems = []; // errors the page reported

before(async () => {
    browser = await launch();
    page = await open(browser, problems);
});

after(async () => {
    if (browser) await browser.close();
});

// Audits the page as it stands and prints what axe found; the violations.
async function violations(moment) {
    await drawn(page);
    const r = await audit(page);
    console.log(`axe-core, ${ENGINE}, ${moment}: ${r.violations.length} violations, ${r.passed} rules passed, ` +
        `undecided: ${r.incomplete.join(', ') || 'none'}`);
    return r.violations;
}

// Audits the page as it stands: no violation.
const noViolation = async (moment) => assert.deepEqual(await violations(moment), [], moment);

test('the start screen', async () => {
    await load(page);
    await noViolation('the start screen');
});

test('the introduction', async () => {
    await page.keyboard.press('Enter');
    await waitForRows(page, [INTRO_TITLE], 'the introduction');
    await noViolation('the introduction');
});

test('the menu', async () => {
    await page.keyboard.press('x');
    await waitForRows(page, MENU, 'the menu');
    await noViolation('the menu');
});

// The windows that offer their text to readers: the key that opens each,
// its title, and the key that closes it.
const OFFERED = [
    ['the help (F1)', 'F1', HELP_TITLE, 'x'],
    ['the notebook (F2)', 'F2', NOTEBOOK_TITLE, 'Escape'],
];
for (const [what, key, title, close] of OFFERED) {
    test(what, async () => {
        await page.keyboard.press(key);
        await waitForRows(page, [title], what);
        await waitFor(page, () => window.kalmirReadout() !== null, null, `no text of ${what}`);
        const found = await violations(what);
        await page.keyboard.press(close);
        await waitForRows(page, MENU, `the menu after ${what}`);
        assert.deepEqual(found, [], what);
    });
}

test('the screen-reader switch on', async () => {
    await page.click('#reader');
    await page.evaluate(() => document.activeElement.blur());
    await page.keyboard.press('t'); // the number box, told
    await waitFor(page, () => window.kalmirAnnounced().includes('Zadaj cislo'), null, 'the number box not told');
    await noViolation('the switch on, at the number box');
    await page.keyboard.press('Escape');
    await waitForRows(page, MENU, 'the menu after the number box');
    await page.keyboard.press('F1');
    await waitForRows(page, [HELP_TITLE], 'the help');
    await noViolation('the switch on, the help');
});

test('the page reported no errors', () => {
    assert.deepEqual(problems, []);
});
