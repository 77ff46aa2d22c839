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
import { HELP_TITLE, INTRO_TITLE, MENU, NOTEBOOK_TITLE, audit, drawn, load, open, waitFor, waitForRows } from './a11y-page.js';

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

test('the help (F1)', async () => {
    await page.keyboard.press('F1');
    await waitForRows(page, [HELP_TITLE], 'the help');
    await waitFor(page, () => window.kalmirReadout() !== null, null, 'no text of the help');
    const found = await violations('the help');
    await page.keyboard.press('x');
    await waitForRows(page, MENU, 'the menu after the help');
    assert.deepEqual(found, [], 'the help');
});

test('the notebook (F2)', async () => {
    await page.keyboard.press('F2');
    await waitForRows(page, [NOTEBOOK_TITLE], 'the notebook');
    await waitFor(page, () => window.kalmirReadout() !== null, null, 'no text of the notebook');
    const found = await violations('the notebook');
    await page.keyboard.press('Escape');
    await waitForRows(page, MENU, 'the menu after the notebook');
    assert.deepEqual(found, [], 'the notebook');
});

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
