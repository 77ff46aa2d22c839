/*
 * The page around the game: the host that console/browser.cpp talks to.
 *
 * Screen. The game presents 80 x 25 cells of (code page 437 byte, attribute)
 * and the cursor; we keep the last present and draw on the next animation
 * frame only the cells that changed. Each cell is a whole number of device
 * pixels, 2.4 times as high as wide, so that the screen has the 4:3 of a PC
 * monitor and the grid stays crisp at any size. The line graphics, blocks
 * and shades are drawn here as rectangles from edge to edge of the cell, so
 * frames join without gaps in any font; other characters come from a
 * monospaced font, squeezed to the cell's width. Every glyph is drawn once
 * per colour and size and then copied. The cursor is a blinking element over
 * the canvas, in the colour of the character under it, as on the PC.
 *
 * A small screen. Where the whole screen would show its letters narrower
 * than LEGIBLE CSS pixels (a phone), the page shows the section of it that the
 * windows in use cover, as large as it fits: the window on top, with the
 * windows beneath it as long as the letters stay LEGIBLE, and with the
 * window that a pop-up or a prompt box stands in (never the menu under
 * everything) as long as they stay READABLE. A window too wide to be
 * READABLE across shows READABLE and pans sideways with a swipe. The game
 * tells the page its open windows (console/browser.cpp). The key bar's
 * "Whole screen" shows all of it again, and back.
 *
 * Colours. The PC's sixteen, or with the high-contrast switch on (remembered,
 * not with ?classic) each cell in the attribute that console/contrast.cpp
 * maps it to, in which every text stands out at 4.5:1 or more. Both come
 * from the game once it is loaded (con_rgb, con_contrast).
 *
 * The PC's own glyphs. When the site has font.bin (the 8 x 16 dots of each
 * byte's glyph, made by scripts/web-font.py), the cells are drawn from it
 * instead, every dot on whole device pixels, so nothing is blurred. Where the
 * window allows it at no great loss of size, every dot is the same square of
 * N x N device pixels (the screen then has the 16:10 of 640 x 400 dots);
 * otherwise the cells keep the 4:3 grid above and each dot takes the whole
 * device pixels whose left or top edges fall within it, as nearest-neighbour
 * scaling does. Bytes the font lacks, and cells smaller than 8 x 16 pixels,
 * are drawn as above. The screen shows once font.bin has come (or failed
 * to), so that it keeps one size from the start.
 *
 * Keys. Keyboard events become the PC's codes (an extended key as 0 and its
 * scan code) and wait in a queue until the game takes them; a key wakes a
 * game that waits for one. Phones type into a hidden text field, whose
 * changes we turn into keys; the key bar gives the keys a phone lacks, and a
 * tap on the screen is Enter wherever the game shows no cursor. The page
 * keeps Tab, which moves through its controls, and Enter and Space on a
 * focused button, which press it (a key of the key bar sends its key); on
 * a switch (the screen reader's) Space turns it and Enter is the game's
 * (before the start, it starts the game). Every other key goes to the
 * game, whatever has the focus.
 *
 * Sound. One square-wave oscillator of Web Audio, switched on and off by
 * the game's tones. Browsers allow sound only after a key or a click, so the
 * page opens with a start screen, and the first key or click starts both the
 * sound and the game. The sound switch (remembered by the browser) mutes it.
 *
 * The address's query passes options: ?speed=N, ?mute, ?ascii, ?classic.
 *
 * Screen readers. The canvas says nothing to them, so the game tells the
 * page short texts (each new notebook entry), which go to a polite live
 * region, and offers a longer one while it shows it (the open notebook or
 * help), which stands in the page as real text until it is withdrawn. With
 * the screen-reader switch on, the live region is a log of the line mode's
 * narration: each text as it comes, added once as a node of its own, the
 * oldest nodes dropped from the front when it grows long, so that a reader
 * hears every text once. The switch turned on during the game first tells
 * where the game stands.
 *
 * Languages. <html lang> is the language the game plays: the catalogue's
 * when one was handed to the game, else the original's Slovak. The page's
 * own words are English and carry lang="en" (index.html).
 *
 * The story is saved in the page's storage (localStorage, key kalmir-save):
 * the next visit asks whether to go on with it.
 *
 * For tests and curious players the page answers kalmirScreen() (25 rows of
 * text), kalmirAttrs() (25 rows of hexadecimal attributes), kalmirCursor(),
 * kalmirState() ("loading", "ready", "running" or "ended"), kalmirTones()
 * (the frequencies sounded, in order), kalmirSound(), kalmirGeometry(),
 * kalmirAnnounced() (the live region's text) and kalmirReadout() (the text
 * offered, or null).
 */
'use strict';

(function () {
    const COLS = 80;
    const ROWS = 25;
    // The PC's sixteen text colours, until the game gives them (con_rgb).
    const PALETTE = [
        '#000000', '#0000AA', '#00AA00', '#00AAAA', '#AA0000', '#AA00AA', '#AA5500', '#AAAAAA',
        '#555555', '#5555FF', '#55FF55', '#55FFFF', '#FF5555', '#FF55FF', '#FFFF55', '#FFFFFF',
    ];
    // Letters at least this wide (CSS pixels) in the windows in use, and at
    // least this wide in the window that a pop-up stands in.
    const LEGIBLE = 9;
    const READABLE = 6.4;
    // A cell's height over its width: 80 columns and 25 rows on a 4:3 monitor.
    const CELL_ASPECT = (3 / 25) / (4 / 80);
    const FONT = '"DejaVu Sans Mono", "Liberation Mono", Menlo, Consolas, "Courier New", monospace';
    const FONT_W = 8; // the dots of a glyph of font.bin
    const FONT_H = 16;
    // Square dots are used when they give at least this share of the 4:3 grid's width.
    const SQUARE_DOTS_AT_LEAST = 0.8;
    const VOLUME = 0.08;
    const TONES_KEPT = 5000;
    // The line graphics 0xB3 to 0xDA: their arms up, down, left and right,
    // 0 none, 1 single, 2 double.
    const LINES = [
        '1100', '1110', '1120', '2210', '0210', '0120', '2220', '2200', '0220', '2020', '2010',
        '1020', '0110', '1001', '1011', '0111', '1101', '0011', '1111', '1102', '2201', '2002',
        '0202', '2022', '0222', '2202', '0022', '2222', '1022', '2011', '0122', '0211', '2001',
        '1002', '0102', '0201', '2211', '1122', '1010', '0101',
    ];
    // Keys with a code of their own, and the extended keys with their scan codes.
    const CONTROL = { Enter: 13, Backspace: 8, Escape: 27, Tab: 9 };
    const EXTENDED = {
        ArrowUp: 72, ArrowDown: 80, ArrowLeft: 75, ArrowRight: 77, Home: 71, End: 79,
        PageUp: 73, PageDown: 81, Insert: 82, Delete: 83, F1: 59, F2: 60, F3: 61, F4: 62,
        F5: 63, F6: 64, F7: 65, F8: 66, F9: 67, F10: 68, F11: 133, F12: 134,
    };
    // Keys that reach the game and still do what the browser does with them.
    const BROWSER_KEEPS = new Set(['F5', 'F11', 'F12']);
    // Keys of the page alone: Tab moves through the switch and the key bar.
    const PAGE_KEYS = new Set(['Tab']);
    // Keys that press a focused button of the page instead of reaching the game.
    const PRESS_KEYS = new Set(['Enter', ' ']);
    const NOT_KEYS = new Set([
        'Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'OS', 'CapsLock', 'NumLock',
        'ScrollLock', 'Fn', 'Dead', 'Unidentified', 'Process', 'Compose',
    ]);
    // What the hidden text field holds between keys: a Backspace on a phone
    // needs something to delete before the browser tells us about it.
    const SENTINEL = '  ';
    const MUTE_KEY = 'kalmir-mute';
    const CONTRAST_KEY = 'kalmir-contrast';

    const $ = (id) => document.getElementById(id);
    const canvas = $('screen');
    const ctx = canvas.getContext('2d', { alpha: false });
    const cursorBox = $('cursor');
    const overlay = $('overlay');
    const typing = $('typing');
    const muteButton = $('mute');
    const readerSwitch = $('reader');
    const announcer = $('announce');

    const params = new URLSearchParams(location.search);
    const args = [];
    if (params.has('speed')) args.push('--speed', params.get('speed'));
    if (params.has('ascii')) args.push('--ascii');
    if (params.has('mute')) args.push('--mute');
    if (params.has('classic')) args.push('--classic');

    // The language: ?lang=LL chooses, else the first of the browser's
    // languages that is Slovak (the original) or has a catalogue (the list
    // web-build.sh writes). The chosen catalogue is the program's own
    // kalmir.mo, handed to the game before it starts; <html lang> names it
    // then, and stays Slovak otherwise.
    let catalogue = null;
    async function chooseLanguage() {
        let have = [];
        try {
            const r = await fetch('locale/languages.json');
            if (r.ok) have = await r.json();
        } catch (e) {
            return;
        }
        const wanted = params.has('lang') ? [params.get('lang')] : navigator.languages || [navigator.language];
        for (const tag of wanted) {
            const ll = String(tag || '').toLowerCase().split(/[-_]/)[0];
            if (ll === 'sk') return;
            if (!have.includes(ll)) continue;
            const r = await fetch(`locale/${ll}/kalmir.mo`);
            if (!r.ok) return;
            catalogue = new Uint8Array(await r.arrayBuffer());
            args.push('--lang', ll);
            document.documentElement.lang = ll;
            return;
        }
    }
    const languageChosen = chooseLanguage();

    // The screen-reader switch, remembered in the page's storage: on, the
    // live region tells everything the game shows, as the line mode does;
    // turned on during the game, it first tells where the game stands.
    const READER_KEY = 'kalmir-reader';
    const READER_KEEP = 8000; // characters of narration the live region keeps
    try {
        readerSwitch.checked = localStorage.getItem(READER_KEY) === 'on';
    } catch (e) {
        // no storage: the switch starts off
    }
    function readerChanged() {
        announcer.setAttribute('aria-atomic', readerSwitch.checked ? 'false' : 'true');
        announcer.textContent = '';
        try {
            localStorage.setItem(READER_KEY, readerSwitch.checked ? 'on' : 'off');
        } catch (e) {
            // no storage: the switch holds for this visit only
        }
        if (readerSwitch.checked && state === 'running') Module._kalmir_narrate_resume();
        if (state === 'ready') showMessage(startMessage());
    }
    readerSwitch.addEventListener('change', readerChanged);
    announcer.setAttribute('aria-atomic', readerSwitch.checked ? 'false' : 'true');

    let state = 'loading';
    let startWhenReady = false;
    let unicode = null; // code page 437 byte -> its character, once the game is loaded
    const printed = [];

    // ---------------------------------------------------------------------
    // The screen.

    const cells = new Uint8Array(COLS * ROWS * 2); // character, attribute
    const drawn = new Int32Array(COLS * ROWS).fill(-1); // as on the canvas, -1 unknown
    const cursor = { col: 1, row: 1, start: -1, end: -1 };
    let cw = 8; // cell width and height in device pixels
    let chh = 19;
    let dpr = 1;
    let squeeze = 1; // horizontal scale that fits the font's advance to a cell
    let fontPx = 14;
    let glyphs = new Map();
    let framePending = false;
    let font = null; // font.bin: 256 glyphs of 16 rows, then 256 flags "has a glyph"
    let dot = 0; // device pixels per dot when the dots are equal squares, else 0
    let dotted = false; // whether the cells are drawn from the font
    let fontSettled = false; // font.bin has come, or will not

    // The whole screen, and the section of it shown: 0-based first column and
    // row, and how many.
    const WHOLE = { col: 0, row: 0, cols: COLS, rows: ROWS };
    let view = WHOLE;
    let windows = []; // the open windows, bottom first: [left, top, right, bottom, level, prompt]
    let wholeAsked = false; // the player asked for the whole screen
    let pan = false; // the section in view is wider than the stage, and pans sideways

    // The width of a cell, in device pixels, when `section` fills w x h device pixels.
    const cellFor = (section, w, h) => Math.max(1, Math.floor(Math.min(w / section.cols, h / section.rows / CELL_ASPECT)));

    // The section of the screen that open window `win` covers with its frame.
    function framed(win) {
        const col = Math.max(0, win[0] - 2);
        const row = Math.max(0, win[1] - 2);
        return { col, row, cols: Math.min(COLS, win[2] + 1) - col, rows: Math.min(ROWS, win[3] + 1) - row };
    }

    // The smallest section that holds sections a and b.
    function joined(a, b) {
        const col = Math.min(a.col, b.col);
        const row = Math.min(a.row, b.row);
        const cols = Math.max(a.col + a.cols, b.col + b.cols) - col;
        return { col, row, cols, rows: Math.max(a.row + a.rows, b.row + b.rows) - row };
    }

    // Whether the middle of section a lies within section b.
    const within = (a, b) =>
        Math.abs(2 * a.col + a.cols - (2 * b.col + b.cols)) <= b.cols && Math.abs(2 * a.row + a.rows - (2 * b.row + b.rows)) <= b.rows;

    // The section of the screen to show in w x h device pixels: the whole
    // screen where its letters are LEGIBLE (or the player asked for it),
    // else the windows in use, as the comment at the top says.
    function chooseView(w, h) {
        const legible = (section, least) => cellFor(section, w, h) / dpr >= least;
        if (wholeAsked || windows.length === 0 || legible(WHOLE, LEGIBLE)) return WHOLE;
        let section = framed(windows[windows.length - 1]);
        for (let i = windows.length - 2; i >= 0; i--) {
            const beneath = framed(windows[i]);
            const more = joined(section, beneath);
            const standsIn = windows[i][4] > 0 && within(framed(windows[i + 1]), beneath);
            if (!legible(more, LEGIBLE) && !(standsIn && legible(more, READABLE))) break;
            section = more;
        }
        return section;
    }

    // Whether the whole screen would be too small here, so that the key
    // bar offers it as a choice.
    function smallScreen() {
        const area = $('stage').getBoundingClientRect();
        const d = window.devicePixelRatio || 1;
        return cellFor(WHOLE, area.width * d, area.height * d) / d < LEGIBLE;
    }

    // Sizes the screen to the space the page leaves it, in whole device
    // pixels per cell, and draws it all again. Until the font has come (or
    // failed to) the screen stays out of sight: its size depends on it. The
    // canvas always holds the whole screen; the monitor shows the section of it
    // in view.
    function layout() {
        if (!fontSettled) return;
        dpr = window.devicePixelRatio || 1;
        $('whole').hidden = !smallScreen();
        const area = $('stage').getBoundingClientRect();
        const w = Math.max(1, area.width * dpr);
        const h = Math.max(1, area.height * dpr);
        view = chooseView(w, h);
        cw = cellFor(view, w, h);
        // A window too wide to be READABLE across (the notebook, upright)
        // shows READABLE and pans sideways, where its height still fits.
        const readable = Math.ceil(READABLE * dpr);
        pan = view !== WHOLE && cw < readable && Math.round(readable * CELL_ASPECT) * view.rows <= h;
        if (pan) cw = readable;
        chh = Math.max(1, Math.round(cw * CELL_ASPECT));
        while (chh * view.rows > h && cw > 1) {
            cw -= 1;
            chh = Math.max(1, Math.round(cw * CELL_ASPECT));
        }
        // Square dots, unless that leaves the screen much narrower than the
        // 4:3 grid, or a section of it in view (whose letters must stay as large).
        dot = font && view === WHOLE ? Math.floor(Math.min(w / (COLS * FONT_W), h / (ROWS * FONT_H))) : 0;
        if (dot >= 1 && FONT_W * dot >= SQUARE_DOTS_AT_LEAST * cw) {
            cw = FONT_W * dot;
            chh = FONT_H * dot;
        } else {
            dot = 0;
        }
        dotted = !!font && cw >= FONT_W && chh >= FONT_H;
        canvas.width = cw * COLS;
        canvas.height = chh * ROWS;
        canvas.style.width = canvas.width / dpr + 'px';
        canvas.style.height = canvas.height / dpr + 'px';
        canvas.style.marginLeft = (-view.col * cw) / dpr + 'px';
        canvas.style.marginTop = (-view.row * chh) / dpr + 'px';
        const monitor = $('monitor');
        monitor.style.width = Math.min(view.cols * cw, w) / dpr + 'px';
        monitor.style.height = (view.rows * chh) / dpr + 'px';
        monitor.style.overflowX = pan ? 'auto' : 'hidden';
        monitor.scrollLeft = 0;
        fontPx = Math.max(1, Math.round(chh * 0.72));
        const probe = document.createElement('canvas').getContext('2d');
        probe.font = fontPx + 'px ' + FONT;
        squeeze = cw / Math.max(1, probe.measureText('M').width);
        glyphs = new Map();
        drawn.fill(-1);
        draw();
        monitor.style.visibility = 'visible';
    }

    // The game's windows changed: the section in view follows them.
    function windowsChanged(list) {
        const next = [];
        for (let i = 0; i + 5 < list.length; i += 6) next.push(list.slice(i, i + 6));
        windows = next;
        if (!fontSettled) return;
        const area = $('stage').getBoundingClientRect();
        const d = window.devicePixelRatio || 1;
        const section = chooseView(Math.max(1, area.width * d), Math.max(1, area.height * d));
        if (section.col !== view.col || section.row !== view.row || section.cols !== view.cols || section.rows !== view.rows) layout();
    }

    // The high-contrast switch: on, every cell shows in its contrast_attr.
    const contrastSwitch = $('contrast');
    let contrastTable = null; // attribute -> the attribute it shows in, once the game is loaded
    let palette = PALETTE;
    const contrastOffered = !params.has('classic');
    contrastSwitch.checked = contrastOffered && remembered(CONTRAST_KEY) === 'on';
    $('contrast-switch').hidden = !contrastOffered;
    contrastSwitch.addEventListener('change', () => {
        remember(CONTRAST_KEY, contrastSwitch.checked ? 'on' : 'off');
        glyphs = new Map();
        drawn.fill(-1);
        draw();
    });

    // The attribute that cell attribute `attr` shows in.
    const shownAttr = (attr) => (contrastTable && contrastSwitch.checked ? contrastTable[attr] : attr);

    // Draws the cells that changed since the last frame, and the cursor.
    function draw() {
        framePending = false;
        for (let i = 0; i < COLS * ROWS; i++) {
            const v = cells[2 * i] | (cells[2 * i + 1] << 8);
            if (drawn[i] === v) continue;
            drawn[i] = v;
            const x = (i % COLS) * cw;
            const y = Math.floor(i / COLS) * chh;
            const ch = cells[2 * i];
            const attr = shownAttr(cells[2 * i + 1]);
            ctx.fillStyle = palette[(attr >> 4) & 7]; // bit 7, blink, is not shown
            ctx.fillRect(x, y, cw, chh);
            if (ch !== 0 && ch !== 32 && ch !== 255) ctx.drawImage(glyph(ch, attr & 15), x, y);
        }
        placeCursor();
    }

    // Asks for a frame that draws what changed.
    function scheduleDraw() {
        if (framePending) return;
        framePending = true;
        requestAnimationFrame(draw);
    }

    // Whether the game shows its cursor.
    const cursorShown = () => cursor.start >= 0 && cursor.end >= cursor.start;

    // Shows the cursor where the game has it, in its shape (scan lines 0-7
    // from the top), or hides it; never through the overlay.
    function placeCursor() {
        if (!cursorShown() || !overlay.hidden) {
            cursorBox.hidden = true;
            return;
        }
        // The PC's VGA shows the eight scan lines of a shape on sixteen, so
        // the underline (6-7) is lines 13 to 14: thin, just above the bottom.
        const line = (n) => (n * chh) / 16;
        const top = (cursor.row - 1) * chh + Math.floor(line(cursor.start ? 2 * cursor.start + 1 : 0));
        const bottom = (cursor.row - 1) * chh + Math.ceil(line(2 * cursor.end + 1));
        const attr = shownAttr(cells[2 * ((cursor.row - 1) * COLS + cursor.col - 1) + 1]);
        cursorBox.style.left = ((cursor.col - 1 - view.col) * cw) / dpr + 'px';
        cursorBox.style.top = (top - view.row * chh) / dpr + 'px';
        cursorBox.style.width = cw / dpr + 'px';
        cursorBox.style.height = Math.max(1, bottom - top) / dpr + 'px';
        cursorBox.style.background = palette[attr & 15];
        cursorBox.hidden = false;
    }

    // The picture of byte ch in colour fg, on a transparent cell.
    function glyph(ch, fg) {
        const key = ch * 16 + fg;
        let g = glyphs.get(key);
        if (g) return g;
        g = document.createElement('canvas');
        g.width = cw;
        g.height = chh;
        const c = g.getContext('2d');
        c.fillStyle = palette[fg];
        if (dotted && font[256 * FONT_H + ch]) drawDots(c, ch);
        else if (ch >= 0xb3 && ch <= 0xda) drawLines(c, LINES[ch - 0xb3]);
        else if (ch >= 0xb0 && ch <= 0xb2) drawShade(c, ch - 0xaf);
        else if (ch >= 0xdb && ch <= 0xdf) drawBlock(c, ch);
        else drawText(c, unicode ? unicode[ch] : '?');
        glyphs.set(key, g);
        return g;
    }

    // The PC's glyph of byte ch: dot (x, r) fills the device pixels from
    // x * cw / 8 to (x + 1) * cw / 8 across and r * chh / 16 to (r + 1) *
    // chh / 16 down, each end rounded up (exactly dot x dot pixels when the
    // dots are squares).
    function drawDots(c, ch) {
        const edge = (i, size, n) => Math.ceil((i * size) / n);
        for (let r = 0; r < FONT_H; r++) {
            const bits = font[ch * FONT_H + r];
            const y0 = edge(r, chh, FONT_H);
            const y1 = edge(r + 1, chh, FONT_H);
            for (let x = 0; x < FONT_W; x++) {
                if (!(bits & (0x80 >> x))) continue;
                const x0 = edge(x, cw, FONT_W);
                c.fillRect(x0, y0, edge(x + 1, cw, FONT_W) - x0, y1 - y0);
            }
        }
    }

    // Loads the PC's glyphs, when the site has them, and draws with them;
    // the screen shows once they are here (they are small), or after a few
    // seconds without them.
    function loadFont() {
        const settle = () => {
            fontSettled = true;
            layout();
        };
        const late = setTimeout(settle, 3000);
        fetch('font.bin')
            .then((r) => (r.ok ? r.arrayBuffer() : null))
            .then((b) => {
                if (b && b.byteLength === 256 * (FONT_H + 1)) font = new Uint8Array(b);
            })
            .catch(() => {}) // no font: the cells keep their own drawing
            .finally(() => {
                clearTimeout(late);
                settle();
            });
    }

    // A character of the font, centred, squeezed or stretched to the cell.
    function drawText(c, s) {
        c.font = fontPx + 'px ' + FONT;
        c.textAlign = 'center';
        c.textBaseline = 'middle';
        c.setTransform(squeeze, 0, 0, 1, cw / 2, chh / 2);
        c.fillText(s, 0, 0);
    }

    // A line graphic: arms of single or double lines from the middle of the
    // cell to its edges. Double arms are drawn as bands with their middle
    // taken out again, which gives the corners and tees of double lines; the
    // single arms come last and reach to the line across them.
    function drawLines(c, arms) {
        const [u, dn, l, r] = Array.from(arms, Number);
        const t = Math.max(1, Math.round(cw / 8)); // stroke width
        const d = Math.max(t, Math.round(cw / 5)); // strokes of a double line at ±d
        const x = Math.floor((cw - t) / 2);
        const y = Math.floor((chh - t) / 2);
        const fill = (x0, y0, x1, y1) => c.fillRect(x0, y0, x1 - x0, y1 - y0);
        const clear = (x0, y0, x1, y1) => c.clearRect(x0, y0, x1 - x0, y1 - y0);
        const across = (kind, through, arm, opposite, near, far, mid) => {
            if (kind < 2 || (arm === 1 && opposite > 0)) return mid;
            return arm === 1 && through ? near : far;
        };
        const v = Math.max(u, dn);
        const h = Math.max(l, r);
        const endL = across(v, u > 0 && dn > 0, l, r, x - d + t, x + d + t, x + t);
        const startR = across(v, u > 0 && dn > 0, r, l, x + d, x - d, x);
        const endU = across(h, l > 0 && r > 0, u, dn, y - d + t, y + d + t, y + t);
        const startD = across(h, l > 0 && r > 0, dn, u, y + d, y - d, y);
        if (l === 2) fill(0, y - d, endL, y + d + t);
        if (r === 2) fill(startR, y - d, cw, y + d + t);
        if (u === 2) fill(x - d, 0, x + d + t, endU);
        if (dn === 2) fill(x - d, startD, x + d + t, chh);
        if (h === 2) clear(l === 2 ? 0 : x - d + t, y - d + t, r === 2 ? cw : x + d, y + d);
        if (v === 2) clear(x - d + t, u === 2 ? 0 : y - d + t, x + d, dn === 2 ? chh : y + d);
        if (l === 1) fill(0, y, endL, y + t);
        if (r === 1) fill(startR, y, cw, y + t);
        if (u === 1) fill(x, 0, x + t, endU);
        if (dn === 1) fill(x, startD, x + t, chh);
    }

    // The shades, light to dark (level 1 to 3), as patterns of dots.
    function drawShade(c, level) {
        const p = Math.max(1, Math.round(cw / 8));
        for (let j = 0; j * p < chh; j++) {
            for (let i = 0; i * p < cw; i++) {
                const even = i % 2 === 0 && j % 2 === 0;
                const on = level === 1 ? even : level === 2 ? (i + j) % 2 === 0 : !even;
                if (on) c.fillRect(i * p, j * p, p, p);
            }
        }
    }

    // The blocks: full, lower half, left half, right half, upper half.
    function drawBlock(c, ch) {
        const hw = Math.round(cw / 2);
        const hh = Math.floor(chh / 2);
        if (ch === 0xdb) c.fillRect(0, 0, cw, chh);
        if (ch === 0xdc) c.fillRect(0, hh, cw, chh - hh);
        if (ch === 0xdd) c.fillRect(0, 0, hw, chh);
        if (ch === 0xde) c.fillRect(hw, 0, cw - hw, chh);
        if (ch === 0xdf) c.fillRect(0, 0, cw, hh);
    }

    // ---------------------------------------------------------------------
    // Sound.

    // What the browser remembers for the page, when it lets us.
    function remembered(key) {
        try {
            return localStorage.getItem(key);
        } catch (e) {
            return null;
        }
    }
    function remember(key, value) {
        try {
            localStorage.setItem(key, value);
        } catch (e) {
            // Private windows may refuse: the switch then lasts for this visit.
        }
    }

    const sound = {
        ctx: null,
        osc: null,
        gain: null,
        hz: 0,
        muted: params.has('mute') || remembered(MUTE_KEY) === '1',
        log: [],

        // Opens the sound (during a key or a click, as browsers ask).
        open() {
            if (this.ctx) {
                if (this.ctx.state === 'suspended') this.ctx.resume();
                return;
            }
            const Context = window.AudioContext || window.webkitAudioContext;
            if (!Context) return;
            try {
                this.ctx = new Context();
                this.osc = this.ctx.createOscillator();
                this.osc.type = 'square';
                this.gain = this.ctx.createGain();
                this.gain.gain.value = 0;
                this.osc.connect(this.gain).connect(this.ctx.destination);
                this.osc.start();
                if (this.ctx.state === 'suspended') this.ctx.resume();
                this.apply();
            } catch (e) {
                this.ctx = null; // no sound: the game plays on in silence
            }
        },

        // Sounds hz from now on, or silence for 0.
        tone(hz) {
            this.hz = hz;
            if (hz && this.log.length < TONES_KEPT) this.log.push(hz);
            this.apply();
        },

        // Puts the oscillator in line with the tone and the switch; the short
        // ramp keeps the speaker from clicking.
        apply() {
            if (!this.ctx) return;
            const now = this.ctx.currentTime;
            const on = this.hz > 0 && !this.muted;
            if (on) this.osc.frequency.setValueAtTime(this.hz, now);
            this.gain.gain.cancelScheduledValues(now);
            this.gain.gain.setTargetAtTime(on ? VOLUME : 0, now, 0.002);
        },

        // Turns the sound switch; turning it on during the game (a click)
        // opens the sound if it was never opened.
        setMuted(m) {
            this.muted = m;
            remember(MUTE_KEY, m ? '1' : '0');
            this.showSwitch();
            if (!m && state !== 'loading' && state !== 'ready') this.open();
            this.apply();
        },

        // Shows the sound switch as it stands: its name stays "Sound", pressed
        // while the sound is on; the state shown beside it is for the eye.
        showSwitch() {
            muteButton.lastElementChild.textContent = this.muted ? ': off' : ': on';
            muteButton.setAttribute('aria-pressed', this.muted ? 'false' : 'true');
        },
    };

    // ---------------------------------------------------------------------
    // Keys.

    const keyQueue = [];
    let waker = null; // ends the game's wait for a key, while it waits

    // Queues codes for the game and wakes it if it waits for a key.
    function pushKeys(codes) {
        if (state !== 'running') return;
        keyQueue.push(...codes);
        if (waker) {
            const w = waker;
            waker = null;
            w();
        }
    }

    // The code page 437 code of a typed character, or -1 when it has none.
    // The pictures of the control codes are left out: they would act as
    // Enter, Backspace or Esc.
    function charCode(s) {
        const u = s.codePointAt(0);
        if (u === 10 || u === 13) return 13;
        if (u >= 32 && u < 127) return u;
        if (u < 160 || !unicode) return -1;
        const c = Module._con_from_unicode(u);
        return c >= 0x80 ? c : -1;
    }

    // The codes of a keyboard event, or null for a key the game never sees.
    function codesOf(e) {
        if (e.key in CONTROL) return [CONTROL[e.key]];
        if (e.key in EXTENDED) return [0, EXTENDED[e.key]];
        if (Array.from(e.key).length !== 1) return null;
        const c = charCode(e.key);
        return c >= 0 ? [c] : [];
    }

    // Whether the browser's own action of key event e is kept: Enter and
    // Space press a focused button, and Space turns a focused switch (a
    // checkbox, such as the screen reader's), on which Enter is the game's.
    function pressesControl(e) {
        if (!PRESS_KEYS.has(e.key) || e.ctrlKey || e.metaKey || e.altKey) return false;
        if (e.target instanceof HTMLInputElement && e.target.type === 'checkbox') return e.key === ' ';
        return e.target instanceof HTMLButtonElement;
    }

    // A key on the keyboard: starts the game, plays it, or starts it anew.
    function onKeyDown(e) {
        if (e.isComposing || e.keyCode === 229 || NOT_KEYS.has(e.key) || PAGE_KEYS.has(e.key)) return;
        if (pressesControl(e)) return;
        const altGraph = e.getModifierState && e.getModifierState('AltGraph');
        if ((e.ctrlKey || e.metaKey || e.altKey) && !altGraph) return; // the browser's
        if (BROWSER_KEEPS.has(e.key) && state !== 'running') return;
        if (state === 'loading' || state === 'ready') {
            e.preventDefault();
            begin();
            return;
        }
        if (state === 'ended') {
            if (e.key === 'Enter') {
                e.preventDefault(); // a focused "Play again" is not clicked as well
                playAgain();
            }
            return;
        }
        const codes = codesOf(e);
        if (!codes) return;
        if (!BROWSER_KEEPS.has(e.key)) e.preventDefault();
        pushKeys(codes);
    }

    // The hidden text field: whatever it holds beyond the sentinel has been
    // typed; what it lost of the sentinel was taken back with Backspace. A
    // word still being composed (phone keyboards, input methods) goes to the
    // game as it grows and shrinks, so nothing is sent twice.
    let sent = '';
    let composing = false;
    function onTyping() {
        const value = typing.value;
        const now = value.startsWith(SENTINEL) ? value.slice(SENTINEL.length) : '';
        let back = value.startsWith(SENTINEL) ? 0 : Math.max(1, SENTINEL.length - value.length);
        let same = 0;
        while (same < sent.length && same < now.length && sent[same] === now[same]) same++;
        back += sent.length - same;
        const codes = [];
        for (let i = 0; i < back; i++) codes.push(8);
        for (const ch of now.slice(same)) {
            const c = charCode(ch);
            if (c >= 0) codes.push(c);
        }
        sent = now;
        if (!composing) resetTyping();
        if (state === 'loading' || state === 'ready') begin();
        else pushKeys(codes);
    }

    // Empties the text field down to its sentinel.
    function resetTyping() {
        typing.value = SENTINEL;
        typing.setSelectionRange(SENTINEL.length, SENTINEL.length);
        sent = '';
    }

    // ---------------------------------------------------------------------
    // Start and end.

    // Shows the overlay with a message, or hides it for null.
    function showMessage(text, again) {
        overlay.hidden = text === null;
        placeCursor();
        if (text === null) return;
        $('message').textContent = text;
        $('output').textContent = printed.join('\n');
        $('output').hidden = printed.length === 0;
        $('again').hidden = !again;
    }

    // The first key or click: sound on, and the game starts once it is here.
    function begin() {
        if (state !== 'loading' && state !== 'ready') return;
        if (!sound.muted) sound.open();
        if (state === 'loading') {
            startWhenReady = true;
            return;
        }
        state = 'running';
        showMessage(null);
        $('reader-how').textContent = '(Space turns it on or off, other keys play)';
        Module.callMain(args);
    }

    // The start screen's line, which the overlay's live region speaks too:
    // with the screen-reader switch on, Enter is the key to press.
    function startMessage() {
        return readerSwitch.checked
            ? 'KALMIR \u2014 screen reader on: press Enter to start'
            : 'KALMIR \u2014 press a key or tap to start';
    }

    // The game is loaded: hand it the catalogue, learn its glyphs and offer the start.
    async function onLoaded() {
        await languageChosen;
        if (catalogue) Module.HEAPU8.set(catalogue, Module._kalmir_catalogue(catalogue.length));
        unicode = [];
        for (let c = 0; c < 256; c++) unicode.push(String.fromCodePoint(Module._con_unicode(c)));
        palette = PALETTE.map((_, c) => '#' + Module._con_rgb(c).toString(16).padStart(6, '0'));
        contrastTable = Uint8Array.from({ length: 256 }, (_, a) => Module._con_contrast(a));
        glyphs = new Map();
        drawn.fill(-1);
        state = 'ready';
        showMessage(startMessage());
        if (startWhenReady) begin();
    }

    // Starts the page anew, once however many ways ask for it.
    let reloading = false;
    function playAgain() {
        if (reloading) return;
        reloading = true;
        location.reload();
    }

    // The game has ended, by the player's choice or by an error.
    function onEnded(text) {
        state = 'ended';
        waker = null;
        sound.tone(0);
        showMessage(text, true);
    }

    // The game's side: what console/browser.cpp calls.
    const host = {
        present(bytes, col, row, start, end) {
            cells.set(bytes);
            cursor.col = col;
            cursor.row = row;
            cursor.start = start;
            cursor.end = end;
            scheduleDraw();
        },
        key() {
            return keyQueue.length ? keyQueue.shift() : -1;
        },
        sleep(ms, wakeOnKey) {
            return new Promise((resolve) => {
                let timer = 0;
                const done = () => {
                    clearTimeout(timer);
                    if (waker === done) waker = null;
                    resolve();
                };
                timer = setTimeout(done, ms);
                if (wakeOnKey) waker = done;
            });
        },
        tone(hz) {
            sound.tone(hz);
        },
        windows(list) {
            windowsChanged(list);
        },
        // The game is over; a game that refused to start says why.
        finish(refusal) {
            onEnded(refusal || 'The game has ended.');
        },
        announce(text) {
            if (!readerSwitch.checked) announcer.textContent = text;
        },
        // The line mode's narration: with the switch on, the live region
        // adds each text as a node of its own and drops the oldest from the
        // front beyond READER_KEEP characters; what it tells is never put back.
        narrate(text) {
            if (!readerSwitch.checked) return;
            announcer.append(text);
            let kept = announcer.textContent.length;
            while (kept > READER_KEEP && announcer.firstChild !== announcer.lastChild) {
                kept -= announcer.firstChild.textContent.length;
                announcer.firstChild.remove();
            }
        },
        showText(text) {
            const r = $('readout');
            r.textContent = text === null ? '' : text;
            r.hidden = text === null;
        },
        // The saved story, in the page's storage (console/browser.cpp).
        storeOk() {
            try {
                return !!window.localStorage;
            } catch (e) {
                return false;
            }
        },
        storeRead(key) {
            return remembered(key);
        },
        storeWrite(key, bytes) {
            try {
                localStorage.setItem(key, bytes);
                return true;
            } catch (e) {
                return false; // full, or refused: the game says so once
            }
        },
        // Puts `from` aside under `to` (or to.2, to.3, ...: never over one
        // put aside before); the number of the name it got, 0 on failure.
        storeMove(from, to) {
            const v = remembered(from);
            if (v === null) return 0;
            for (let n = 1; n < 1000; n++) {
                const key = n === 1 ? to : to + '.' + n;
                if (remembered(key) !== null) continue;
                try {
                    localStorage.setItem(key, v);
                    localStorage.removeItem(from);
                } catch (e) {
                    return 0;
                }
                return n;
            }
            return 0;
        },
        storeRemove(key) {
            try {
                localStorage.removeItem(key);
                return true;
            } catch (e) {
                return false;
            }
        },
    };

    window.Module = {
        noInitialRun: true,
        kalmirHost: host,
        print(line) {
            printed.push(line);
            console.log(line);
            if (state === 'ended') showMessage($('message').textContent, true);
        },
        printErr(line) {
            console.warn(line);
        },
        onRuntimeInitialized: onLoaded,
        onAbort(what) {
            onEnded(
                location.protocol === 'file:'
                    ? 'The game cannot start from a file: serve this folder over HTTP (scripts/web-serve.sh).'
                    : 'The game stopped: ' + what,
            );
        },
    };

    // ---------------------------------------------------------------------
    // Wiring.

    document.addEventListener('keydown', onKeyDown, true);
    typing.addEventListener('input', onTyping);
    typing.addEventListener('compositionstart', () => {
        composing = true;
    });
    typing.addEventListener('compositionend', () => {
        composing = false;
        onTyping();
    });
    resetTyping();

    // A tap or a click on the screen brings up the phone's keyboard and
    // starts the game; once it runs, a tap (not a mouse's click) is Enter
    // where the game waits for a key, so that a phone goes on from the
    // introduction and the texts. Where the cursor shows, the game waits for
    // typing, and a tap only brings up the keyboard.
    // Where the section in view pans sideways, a finger that moves pans it
    // (the browser then cancels the pointer) and only a tap is Enter.
    let tapAt = null; // where a touch began on a screen that pans, and its scroll then
    $('monitor').addEventListener('pointerdown', (e) => {
        e.preventDefault();
        typing.focus({ preventScroll: true });
        if (state === 'loading' || state === 'ready') begin();
        else if (e.pointerType !== 'mouse' && !cursorShown()) {
            if (pan) tapAt = { x: e.clientX, y: e.clientY, scroll: $('monitor').scrollLeft };
            else pushKeys([13]);
        }
    });
    $('monitor').addEventListener('pointerup', (e) => {
        const t = tapAt;
        tapAt = null;
        const still = t && Math.abs(e.clientX - t.x) < 10 && Math.abs(e.clientY - t.y) < 10;
        if (still && $('monitor').scrollLeft === t.scroll && !cursorShown()) pushKeys([13]);
    });
    $('monitor').addEventListener('pointercancel', () => {
        tapAt = null;
    });
    $('again').addEventListener('click', playAgain);
    // A click or a tap on the key bar or on a switch above the screen keeps
    // the focus where it is: a switch left focused by the mouse would take
    // the next Space typed for the game. Tab still reaches them all.
    for (const b of document.querySelectorAll('#keys button, #reader-switch')) {
        b.addEventListener('pointerdown', (e) => e.preventDefault());
        b.addEventListener('mousedown', (e) => e.preventDefault());
    }
    // Firefox focuses a switch whose label is clicked all the same: while a
    // pointer presses on the switches, focus that comes to them goes back.
    let pointing = false;
    $('reader-switch').addEventListener('pointerdown', () => {
        pointing = true;
    });
    document.addEventListener('pointerup', () => setTimeout(() => (pointing = false), 0), true);
    $('reader-switch').addEventListener('focusin', (e) => {
        if (!pointing) return;
        if (e.relatedTarget instanceof HTMLElement) e.relatedTarget.focus({ preventScroll: true });
        else e.target.blur();
    });
    for (const b of document.querySelectorAll('#keys button[data-codes]')) {
        const codes = b.dataset.codes.split(',').map(Number);
        b.addEventListener('click', () => {
            if (state === 'loading' || state === 'ready') begin();
            else pushKeys(codes);
        });
    }
    $('keyboard').addEventListener('click', () => {
        if (document.activeElement === typing) typing.blur();
        else typing.focus({ preventScroll: true });
    });
    muteButton.addEventListener('click', () => sound.setMuted(!sound.muted));
    // "Whole screen": its name stays, pressed while the whole screen shows.
    $('whole').addEventListener('click', () => {
        wholeAsked = !wholeAsked;
        $('whole').lastElementChild.textContent = wholeAsked ? ': on' : ': off';
        $('whole').setAttribute('aria-pressed', wholeAsked ? 'true' : 'false');
        layout();
    });
    sound.showSwitch();

    if (window.ResizeObserver) new ResizeObserver(layout).observe($('stage'));
    window.addEventListener('resize', layout);
    document.addEventListener('visibilitychange', () => {
        if (!document.hidden) draw();
    });
    layout();
    loadFont();

    // ---------------------------------------------------------------------
    // Hooks for tests.

    window.kalmirScreen = () => {
        const rows = [];
        for (let r = 0; r < ROWS; r++) {
            let s = '';
            for (let c = 0; c < COLS; c++) {
                const ch = cells[2 * (r * COLS + c)];
                s += unicode ? unicode[ch] : ' ';
            }
            rows.push(s);
        }
        return rows;
    };
    window.kalmirAttrs = () => {
        const rows = [];
        for (let r = 0; r < ROWS; r++) {
            let s = '';
            for (let c = 0; c < COLS; c++) {
                s += cells[2 * (r * COLS + c) + 1].toString(16).toUpperCase().padStart(2, '0');
            }
            rows.push(s);
        }
        return rows;
    };
    window.kalmirCursor = () => ({ ...cursor, shown: cursor.start >= 0 });
    window.kalmirState = () => state;
    window.kalmirTones = () => sound.log.slice();
    window.kalmirSound = () => ({
        state: sound.ctx ? sound.ctx.state : 'closed',
        type: sound.osc ? sound.osc.type : null,
        muted: sound.muted,
        hz: sound.hz,
        frequency: sound.osc ? sound.osc.frequency.value : 0,
        level: sound.gain ? sound.gain.gain.value : 0,
    });
    window.kalmirGeometry = () => ({ cellWidth: cw, cellHeight: chh, pixelRatio: dpr, font: dotted, dot, view: { ...view, pan } });
    window.kalmirAnnounced = () => $('announce').textContent;
    window.kalmirReadout = () => ($('readout').hidden ? null : $('readout').textContent);
})();
