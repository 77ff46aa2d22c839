/*
 * The page end to end, in headless Chromium or Firefox (browser.js): one
 * player's short game.
 *
 * The page loads and offers its start screen; a key starts the game and the
 * introduction appears; a key reaches the menu; "t" and 1-1-1-1-1-1 dial
 * directory assistance, which answers "milan orr" with 243-815; F2 and its
 * button open and close the notebook over the answer, F1's button the help,
 * and the live region has told the answer; Esc and "a" end the game; a
 * reload finds the story saved in the page's storage and asks whether to go
 * on with it. On the
 * way we check what only a browser shows: the PC's colours on the canvas,
 * double frames that join without a gap, the cursor at the prompt, the tones
 * of the dial and the ringing, the busy signal as a square wave of 349 Hz,
 * the key bar and the sound switch, the text for screen readers. The name
 * is typed half on the keyboard and half into the hidden text field, as a
 * phone does. In the menu, F3 opens the hints and the key bar's F3 reads
 * the next one, also offered as text.
 *
 * The screen is read as text through the page's kalmirScreen(), never from
 * pixels; every wait polls with a time limit. Screenshots of the menu and of
 * directory assistance are kept in the artefacts folder.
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

let browser;
let page;
const problems = []; // errors the page reported
let startedAt = 0;

// Rows of the screen as the game draws them (1-based row numbers).
const INTRO_TITLE = [2, '        ║                    KALMIR                              ║              '];
const MENU = [
    [6, '                       ╔════════  Mozes urobit ════════╗                        '],
    [9, '                       ║ T - Telefonovat               ║                        '],
    [10, '                       ║ Z - Pozriet telefonny zoznam  ║                        '],
    [11, '                       ║ O - Pozriet na odkaz          ║                        '],
    [16, '                       ║                               ║                        '],
    [17, '                       ╚═══════════════════════════════╝                        '],
];
const ASSISTANCE_TITLE = [4, '        ╔════════  Informacie o telefonnych cislach ════════╗                   '];
const ASSISTANCE_ANSWER = [
    [9, '        ║ MILAN ORR                                         ║                   '],
    [10, '        ║   - telefon 243-815                               ║                   '],
];
const HINTS_TITLE = [12, '           ╔══════════════════════  Napoveda ══════════════════════╗            '];
const HINT_FIRST = '           ║ Zacni telefonom. V zozname (Z v menu) su len          ║            ';
const HINTS_LEFT = (n) => `           ║ Zostavajuce rady: ${n}                                   ║            `;
const BUSY = '                       ║         ║ Obsadene !  ║──────────┘                     ';
const QUIT = [6, '                       ╔════║  Chces naozaj skoncit ? (a/n)  ║                  '];

// The screen's 25 rows of text.
const screen = () => page.evaluate(() => window.kalmirScreen());

// Waits until every [row, text] pair stands on the screen; on a timeout the
// error shows the screen as it was.
async function waitForRows(pairs, what) {
    try {
        await page.waitForFunction(
            (want) => {
                const rows = window.kalmirScreen();
                return want.every(([r, text]) => rows[r - 1] === text);
            },
            pairs,
            { timeout: WAIT, polling: 20 },
        );
    } catch (e) {
        const rows = await screen();
        assert.fail(`${what} did not appear within ${WAIT} ms; the screen:\n${rows.join('\n')}`);
    }
}

// Waits until `fn` (run in the page) is true.
async function waitFor(fn, arg, what) {
    try {
        await page.waitForFunction(fn, arg, { timeout: WAIT, polling: 20 });
    } catch (e) {
        assert.fail(`${what} within ${WAIT} ms; the screen:\n${(await screen()).join('\n')}`);
    }
}

// Lets the page draw what the game presented last.
const drawn = () =>
    page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));

// The colours of the canvas pixels down or across a run of cells: for each
// pixel column (across) or row (down), which pixels show colour `rgb`, as a
// string of 0 and 1. A line drawn without gaps gives one profile only.
function profiles(cells) {
    return page.evaluate(({ col0, row0, cols, rows, across, rgb }) => {
        const g = window.kalmirGeometry();
        const c = document.getElementById('screen').getContext('2d');
        const w = cols * g.cellWidth;
        const h = rows * g.cellHeight;
        const d = c.getImageData((col0 - 1) * g.cellWidth, (row0 - 1) * g.cellHeight, w, h).data;
        const lit = (x, y) => {
            const i = 4 * (y * w + x);
            return d[i] === rgb[0] && d[i + 1] === rgb[1] && d[i + 2] === rgb[2];
        };
        const seen = new Set();
        const outer = across ? w : h;
        const inner = across ? g.cellHeight : g.cellWidth;
        for (let a = 0; a < outer; a++) {
            let p = '';
            for (let b = 0; b < inner; b++) p += (across ? lit(a, b) : lit(b, a)) ? '1' : '0';
            seen.add(p);
        }
        return [...seen];
    }, cells);
}

// The colour of the pixel in the middle of a cell, as [r, g, b].
function cellColour(col, row) {
    return page.evaluate(
        ({ col, row }) => {
            const g = window.kalmirGeometry();
            const c = document.getElementById('screen').getContext('2d');
            const x = Math.floor((col - 0.5) * g.cellWidth);
            const y = Math.floor((row - 0.5) * g.cellHeight);
            return Array.from(c.getImageData(x, y, 1, 1).data.slice(0, 3));
        },
        { col, row },
    );
}

// The number of separate runs of 1 in a profile: 2 for a double line.
const strokes = (p) => (p.match(/1+/g) || []).length;

before(async () => {
    mkdirSync(ARTIFACTS, { recursive: true });
    browser = await launch();
    // The page follows the browser's language: this one asks for Slovak,
    // the original's, which the screens below are.
    page = await browser.newPage({ viewport: { width: 1024, height: 800 }, locale: 'sk-SK' });
    page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
    page.on('console', (m) => {
        if (m.type() === 'error') problems.push(`console: ${m.text()}`);
    });
    page.on('requestfailed', (r) => problems.push(`request failed: ${r.url()}`));
});

after(async () => {
    if (browser) await browser.close();
});

test('the page loads and waits on its start screen', async () => {
    startedAt = Date.now();
    await page.goto(`${URL}?speed=${SPEED}`);
    await waitFor(() => window.kalmirState && window.kalmirState() === 'ready', null, 'no start screen');
    assert.match(await page.locator('#message').textContent(), /press a key/);
    assert.ok(await page.locator('#overlay').isVisible());
    // Nothing runs before the player's key: the screen is still blank.
    assert.ok((await screen()).every((r) => r.trim() === ''));
});

test('a key starts the game with its introduction', async () => {
    await page.keyboard.press('Enter');
    await waitForRows([INTRO_TITLE], 'the introduction');
    const ms = Date.now() - startedAt;
    console.log(`time from loading the page to the introduction: ${ms} ms`);
    assert.equal(await page.evaluate(() => window.kalmirState()), 'running');
    assert.ok(!(await page.locator('#overlay').isVisible()));
    // The key that started the game is not the key that leaves the introduction.
    const rows = await screen();
    assert.equal(rows[3], '        ║   Mily uzivatel,                                       ║              ');
    // The key opened the sound. Chromium runs it; Firefox keeps it suspended
    // on a machine without a sound device.
    const sound = await page.evaluate(() => window.kalmirSound().state);
    if (ENGINE === 'firefox') assert.ok(['running', 'suspended'].includes(sound), sound);
    else assert.equal(sound, 'running');
});

test('a key reaches the menu, drawn in the PC colours', async () => {
    await page.keyboard.press('x');
    await waitForRows(MENU, 'the menu');
    await drawn();
    await page.screenshot({ path: join(ARTIFACTS, 'menu.png') });
    const attrs = await page.evaluate(() => window.kalmirAttrs());
    assert.equal(attrs[5].slice(2 * 23, 2 * 24), '6E', 'frame: yellow on dark yellow (238, background kept to three bits)');
    assert.equal(attrs[8].slice(2 * 25, 2 * 26), '6F', 'text: white on dark yellow (239)');
    const cases = [
        ['blank screen: black', 2, 2, [0x00, 0x00, 0x00]],
        ['inside the menu: dark yellow, the PC brown', 40, 14, [0xaa, 0x55, 0x00]],
        ['the number box below: none yet, black', 50, 20, [0x00, 0x00, 0x00]],
    ];
    for (const [what, col, row, rgb] of cases) assert.deepEqual(await cellColour(col, row), rgb, what);
    assert.equal(await page.evaluate(() => window.kalmirCursor().shown), false);
});

test('the double frame of the menu joins without gaps', async () => {
    const yellow = [0xff, 0xff, 0x55];
    // The top edge, left of the title: columns 25 to 32 of row 6.
    const top = await profiles({ col0: 25, row0: 6, cols: 8, rows: 1, across: true, rgb: yellow });
    assert.equal(top.length, 1, `the top edge changes along its length: ${top.join(' ')}`);
    assert.equal(strokes(top[0]), 2, 'the top edge is a double line');
    // The left edge: column 24, rows 7 to 16.
    const left = await profiles({ col0: 24, row0: 7, cols: 1, rows: 10, across: false, rgb: yellow });
    assert.equal(left.length, 1, `the left edge changes along its length: ${left.join(' ')}`);
    assert.equal(strokes(left[0]), 2, 'the left edge is a double line');
    // The corner meets both: its outer stroke lies on the edges' outer strokes.
    const corner = await profiles({ col0: 24, row0: 6, cols: 1, rows: 1, across: true, rgb: yellow });
    assert.ok(corner.length > 1, 'the corner turns');
});

test('the key bar and the sound switch leave the game alone', async () => {
    const before = await screen();
    await page.click('#mute');
    assert.equal(await page.evaluate(() => window.kalmirSound().muted), true);
    assert.equal(await page.locator('#mute').textContent(), 'Sound: off');
    await page.click('#mute');
    assert.equal(await page.evaluate(() => window.kalmirSound().muted), false);
    await drawn();
    assert.deepEqual(await screen(), before, 'the switch typed nothing');
    // Esc on the key bar asks whether to quit; "n" goes back to the menu.
    await page.click('#keys button[data-codes="27"]');
    await waitForRows([QUIT], 'the question before quitting');
    await page.keyboard.press('n');
    await waitForRows(MENU, 'the menu again');
});

test('F3 opens the hints, the key bar\'s F3 shows the next, and Esc gives the menu back', async () => {
    await drawn();
    const before = await screen();
    await page.keyboard.press('F3');
    await waitForRows([HINTS_TITLE, [20, HINTS_LEFT(2)]], 'the hints window');
    assert.equal((await screen())[13], HINT_FIRST);
    await page.click('#keys button[data-codes="0,61"]');
    await waitForRows([[20, HINTS_LEFT(1)]], 'the second hint');
    await waitFor(() => (window.kalmirReadout() || '').includes('Zostavajuce rady: 1'), null, 'no text of the hint');
    assert.match(await page.evaluate(() => window.kalmirReadout()), /^Napoveda\n Informacie \(111-111\) poznaju/);
    await page.keyboard.press('Escape');
    await waitForRows(MENU, 'the menu after the hints');
    await waitFor(() => window.kalmirReadout() === null, null, 'the hint\'s text withdrawn');
    await drawn();
    assert.deepEqual(await screen(), before, 'the screen is back as it was');
    assert.equal(await page.evaluate(() => window.kalmirCursor().shown), false, 'the cursor hidden as before');
});

test('dialling 111-111 reaches directory assistance, which knows milan orr', async () => {
    await page.keyboard.type('t111111');
    await waitForRows([ASSISTANCE_TITLE], 'directory assistance');
    await waitFor(() => window.kalmirCursor().shown, null, 'no cursor at the prompt');
    await drawn();
    // The cursor stands on its cell as a thin underline, as the PC draws it.
    const place = await page.evaluate(() => {
        const c = window.kalmirCursor();
        const g = window.kalmirGeometry();
        const box = document.getElementById('cursor');
        const screenBox = document.getElementById('screen').getBoundingClientRect();
        const r = box.getBoundingClientRect();
        const css = (px) => px / g.pixelRatio;
        return {
            hidden: box.hidden,
            dx: r.left - screenBox.left - css((c.col - 1) * g.cellWidth),
            below: (r.bottom - screenBox.top - css(c.row * g.cellHeight)) / css(g.cellHeight),
            height: r.height / css(g.cellHeight),
        };
    });
    assert.equal(place.hidden, false, 'the cursor is shown');
    assert.ok(Math.abs(place.dx) < 0.5, `the cursor is off its column by ${place.dx} px`);
    assert.ok(place.below <= 0 && place.below > -0.2, `the cursor ends ${place.below} of a cell above the cell's foot`);
    assert.ok(place.height > 0 && place.height < 0.25, `the cursor is ${place.height} of a cell high`);
    const tones = await page.evaluate(() => window.kalmirTones());
    // Six dial pulses for six ones, then the first ringing of a run, two rings.
    assert.deepEqual(tones, [392, 392, 392, 392, 392, 392, 349, 349]);
    assert.equal(await page.evaluate(() => window.kalmirSound().type), 'square');
    await page.keyboard.type('milan');
    await page.click('#monitor'); // as a tap does: the hidden text field takes the focus
    await page.keyboard.insertText(' orr');
    await page.keyboard.press('Enter');
    await waitForRows(ASSISTANCE_ANSWER, 'the answer 243-815');
    await drawn();
    assert.equal(await page.evaluate(() => document.getElementById('cursor').hidden), true, 'the cursor is hidden again');
    await page.screenshot({ path: join(ARTIFACTS, 'assistance.png') });
});

test('the notebook and the help open and close with their keys and buttons', async () => {
    // Directory assistance's answer is the newest notebook entry, and the
    // live region has told it to screen readers.
    await waitFor(
        () => window.kalmirAnnounced() === 'Informacie: MILAN ORR - telefon 243-815',
        null,
        `the live region did not tell the answer (it says "${await page.evaluate(() => window.kalmirAnnounced())}")`,
    );
    assert.equal(await page.locator('#announce').getAttribute('aria-live'), 'polite');
    const before = await screen();
    assert.equal(await page.evaluate(() => window.kalmirReadout()), null, 'no text offered before');
    const NOTEBOOK = [2, '   ╔══════════════════════════════  Zapisnik ═════════════════════════════╗     '];
    const opened = async (how) => {
        await waitForRows([NOTEBOOK], `the notebook opened by ${how}`);
        await waitFor(() => window.kalmirReadout() !== null, null, `no text of the notebook (${how})`);
        const text = await page.evaluate(() => window.kalmirReadout());
        assert.match(text, /^Zapisnik\n Informacie\n  MILAN ORR\n    - telefon 243-815\n/);
        assert.equal(await page.locator('#readout').textContent(), text, 'real text in the page');
    };
    const closed = async (how) => {
        await waitForRows(before.map((row, i) => [i + 1, row]), `the screen back after ${how}`);
        await waitFor(() => window.kalmirReadout() === null, null, `the text withdrawn (${how})`);
    };
    await page.keyboard.press('F2');
    await opened('F2');
    await page.keyboard.press('Escape');
    await closed('Esc');
    await page.click('#notebook');
    await opened('its button');
    await page.click('#notebook');
    await closed('its button');
    await page.click('#help');
    await waitForRows([[3, '           ╔═══════════════════════  Pomoc ═══════════════════════╗             ']], 'the help');
    assert.match(await page.evaluate(() => window.kalmirReadout()), /^Pomoc\n/);
    await page.keyboard.press('x');
    await closed('a key in the help');
    await drawn();
    await page.screenshot({ path: join(ARTIFACTS, 'assistance-again.png') });
});

test('an unknown number is busy, and the busy signal sounds', async () => {
    await page.keyboard.press('Space'); // leaves directory assistance
    await waitForRows(MENU, 'the menu after the call');
    await page.keyboard.type('t999999');
    await waitForRows([[13, BUSY]], 'the busy signal');
    // The oscillator plays 349 Hz out loud at some moment of the signal.
    await waitFor(
        () => {
            const s = window.kalmirSound();
            return s.hz === 349 && Math.abs(s.frequency - 349) < 0.5 && s.level > 0.01;
        },
        null,
        'no 349 Hz tone heard',
    );
    await page.keyboard.press('x'); // hangs up; the menu gets the key and does nothing with it
    await waitForRows(MENU, 'the menu after hanging up');
});

test('Esc and "a" end the game', async () => {
    await page.keyboard.press('Escape');
    await waitForRows([QUIT], 'the question before quitting');
    await page.keyboard.press('a');
    await waitFor(() => window.kalmirState() === 'ended', null, 'the game did not end');
    assert.ok((await screen()).every((r) => r.trim() === ''), 'the screen is cleared at the end');
    assert.match(await page.locator('#message').textContent(), /ended/);
    assert.equal(await page.evaluate(() => window.kalmirSound().hz), 0, 'silent at the end');
});

// The menu's first line in a fresh page of a browser speaking `locale`.
async function menuLine(locale, query) {
    const p = await browser.newPage({ viewport: { width: 1024, height: 800 }, locale });
    p.on('pageerror', (e) => problems.push(`page error (${locale}): ${e.message}`));
    p.on('console', (m) => {
        if (m.type() === 'error') problems.push(`console (${locale}): ${m.text()}`);
    });
    try {
        await p.goto(`${URL}?speed=${SPEED}${query}`);
        await p.waitForFunction(() => window.kalmirState && window.kalmirState() === 'ready', null, {
            timeout: WAIT,
        });
        await p.keyboard.press('Enter');
        await p.waitForFunction(() => window.kalmirScreen()[1].includes('KALMIR'), null, { timeout: WAIT });
        await p.keyboard.press('x');
        await p.waitForFunction(() => window.kalmirScreen()[8].includes('T - '), null, { timeout: WAIT });
        return (await p.evaluate(() => window.kalmirScreen()))[8];
    } finally {
        await p.close();
    }
}

test('the page speaks the browser\'s language, and ?lang= chooses', async () => {
    const english = '                       ║ T - Telephone                 ║                        ';
    const slovak = MENU[1][1];
    assert.equal(await menuLine('en-US', ''), english, 'an English browser');
    assert.equal(await menuLine('de-DE', ''), slovak, 'a language without a catalogue');
    assert.equal(await menuLine('en-US', '&lang=sk'), slovak, '?lang=sk');
    assert.equal(await menuLine('sk-SK', '&lang=en'), english, '?lang=en');
});

test('<html lang> follows the game\'s language', async () => {
    for (const [query, lang] of [['&lang=en', 'en'], ['&lang=sk', 'sk']]) {
        const p = await browser.newPage({ locale: 'de-DE' });
        try {
            await p.goto(`${URL}?speed=${SPEED}${query}`);
            await p.waitForFunction(() => window.kalmirState && window.kalmirState() === 'ready', null, {
                timeout: WAIT,
            });
            assert.equal(await p.evaluate(() => document.documentElement.lang), lang, query);
        } finally {
            await p.close();
        }
    }
});

test('the screen-reader switch: the first Tab stop, remembered; the live region tells the first calls', async () => {
    const p = await browser.newPage({ viewport: { width: 1024, height: 800 }, locale: 'sk-SK' });
    p.on('pageerror', (e) => problems.push(`page error (reader): ${e.message}`));
    try {
        await p.goto(`${URL}?speed=${SPEED}`);
        await p.waitForFunction(() => window.kalmirState && window.kalmirState() === 'ready', null, { timeout: WAIT });
        assert.equal(await p.getAttribute('#screen', 'role'), 'img');
        assert.ok(await p.getAttribute('#screen', 'aria-label'), 'the canvas has a name');
        await p.keyboard.press('Tab');
        assert.equal(await p.evaluate(() => document.activeElement.id), 'reader', 'the switch comes first');
        await p.keyboard.press('Space');
        assert.equal(await p.evaluate(() => document.getElementById('reader').checked), true);
        assert.equal(await p.evaluate(() => localStorage.getItem('kalmir-reader')), 'on');
        // Tab reaches every button of the key bar that shows (the keyboard's
        // shows on touch screens alone).
        const buttons = await p.evaluate(() =>
            [...document.querySelectorAll('#keys button')]
                .filter((b) => b.getClientRects().length > 0)
                .map((b) => b.textContent));
        const reached = new Set();
        for (let i = 0; i < buttons.length + 3; i++) {
            await p.keyboard.press('Tab');
            reached.add(await p.evaluate(() => document.activeElement.textContent));
        }
        for (const b of buttons) assert.ok(reached.has(b), `Tab reaches the button ${b}`);
        // The game's keys reach the game from the typing field (Enter and
        // Space would press a focused button, and Space turn the switch).
        await p.focus('#typing');
        const told = () => p.evaluate(() => document.getElementById('announce').textContent);
        const heard = async (text) => {
            await p.waitForFunction((t) => document.getElementById('announce').textContent.includes(t), text, {
                timeout: WAIT,
            });
        };
        await p.keyboard.press('x');
        await heard('firma Tervona');
        await p.keyboard.press('x');
        await heard('O - Pozriet na odkaz');
        await p.keyboard.type('t111111');
        await heard('meno sukromneho uzivatela.');
        await p.keyboard.type('milan orr');
        await heard('milan orr');
        await p.keyboard.press('Enter');
        await heard('- telefon 243-815');
        const all = await told();
        let at = 0;
        for (const line of ['KALMIR', 'firma Tervona', 'Mozes urobit', 'T - Telefonovat', 'Zadaj cislo', '111-111',
            'Zvoni !', 'Informacie o telefonnych cislach', 'Vlozte nazov organizacie alebo',
            'meno sukromneho uzivatela.', 'milan orr', 'Moment !', 'MILAN ORR', '- telefon 243-815']) {
            const i = all.indexOf(line, at);
            assert.ok(i >= 0, `the live region tells "${line}" in its place (it says "${all}")`);
            at = i + line.length;
        }
        assert.equal(all.indexOf('\u2550'), -1, 'no frame in what it tells');
        await p.reload();
        await p.waitForFunction(() => window.kalmirState && window.kalmirState() === 'ready', null, { timeout: WAIT });
        assert.equal(await p.evaluate(() => document.getElementById('reader').checked), true, 'remembered');
    } finally {
        await p.close();
    }
});

test('an option that cannot be is refused on the page, in the words of the terminal', async () => {
    const p = await browser.newPage({ viewport: { width: 1024, height: 800 }, locale: 'sk-SK' });
    p.on('pageerror', (e) => problems.push(`page error (refusal): ${e.message}`));
    try {
        await p.goto(`${URL}?speed=fast`);
        await p.waitForFunction(() => window.kalmirState && window.kalmirState() === 'ready', null, {
            timeout: WAIT,
        });
        await p.keyboard.press('Enter');
        await p.waitForFunction(() => window.kalmirState() === 'ended', null, { timeout: WAIT });
        assert.equal(
            await p.locator('#message').textContent(),
            "kalmir: --speed needs a whole number from 1 to 1000, not 'fast'\nTry 'kalmir --help'.\n",
        );
        assert.ok((await p.evaluate(() => window.kalmirScreen())).every((r) => r.trim() === ''), 'nothing played');
    } finally {
        await p.close();
    }
});

test('a reload finds the saved story and asks whether to go on with it', async () => {
    // The call to directory assistance recorded RUPERT's message and was saved.
    assert.ok(await page.evaluate(() => localStorage.getItem('kalmir-save') !== null), 'a save in the storage');
    await page.reload();
    await waitFor(() => window.kalmirState && window.kalmirState() === 'ready', null, 'no start screen after the reload');
    await page.keyboard.press('Enter');
    await waitForRows([INTRO_TITLE], 'the introduction after the reload');
    await page.keyboard.press('x');
    await waitFor(
        () => window.kalmirScreen().some((r) => r.includes('Pokracovat v ulozenej hre ? (a/n)')),
        null,
        'no question whether to go on',
    );
    await page.keyboard.press('a');
    await waitForRows([...MENU.slice(0, 4), [14, '                       ║       Zaznamenany odkaz !     ║                        ']],
        'the menu with the message still waiting');
});

test('the page reported no errors', () => {
    assert.deepEqual(problems, []);
});
