/*
 * The page as an app: the service worker (sw.js) that lets it play offline
 * and be installed, and the full-screen button of the key bar.
 *
 * The worker is registered once the page has loaded, so that it never slows
 * the first start. When a newer build takes over a page whose game has not
 * started yet, the page loads again to show it; a running game is left alone
 * and gets the new build at its next load.
 *
 * The full-screen button asks for the whole page (screen and key bar) in full
 * screen, or leaves it; browsers that cannot do it never show the button.
 *
 * For tests the page answers kalmirOffline(): whether a service worker keeps
 * the page, and which version of the site it keeps.
 */
'use strict';

(function () {
    const button = document.getElementById('fullscreen');
    const root = document.documentElement;
    const canFullscreen = !!(root.requestFullscreen && document.fullscreenEnabled);

    // Shows the button as the page stands: its name stays "Full screen",
    // pressed while the page is in full screen; the state beside it is for the eye.
    function showFullscreen() {
        const on = !!document.fullscreenElement;
        button.lastElementChild.textContent = on ? ': on' : ': off';
        button.setAttribute('aria-pressed', on ? 'true' : 'false');
    }

    if (button) {
        button.hidden = !canFullscreen;
        if (canFullscreen) {
            button.addEventListener('click', () => {
                const done = document.fullscreenElement
                    ? document.exitFullscreen()
                    : root.requestFullscreen({ navigationUI: 'hide' });
                if (done && done.catch) done.catch(() => {}); // refused: the page stays as it is
            });
            document.addEventListener('fullscreenchange', showFullscreen);
            showFullscreen();
        }
    }

    const workers = 'serviceWorker' in navigator && location.protocol !== 'file:';
    if (workers) {
        const hadWorker = !!navigator.serviceWorker.controller;
        navigator.serviceWorker.addEventListener('controllerchange', () => {
            const state = window.kalmirState ? window.kalmirState() : 'loading';
            if (hadWorker && (state === 'loading' || state === 'ready')) location.reload();
        });
        window.addEventListener('load', () => {
            navigator.serviceWorker.register('sw.js').catch((e) => {
                console.warn('no offline play: ' + e.message);
            });
        });
    }

    window.kalmirOffline = async () => {
        if (!workers) return { worker: false, controlled: false, cache: null };
        const reg = await navigator.serviceWorker.getRegistration();
        const names = await caches.keys();
        return {
            worker: !!(reg && reg.active),
            controlled: !!navigator.serviceWorker.controller,
            cache: names.find((n) => n.startsWith('kalmir-')) || null,
        };
    };
})();
