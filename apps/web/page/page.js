// The page around skipwagon.js: checks for WebGL2 before anything is downloaded, shows a
// loading bar while the files arrive, asks for fullscreen, the landscape lock and (on iOS) the
// motion sensor from the first tap, and shows the "turn your phone" overlay in portrait. The
// game reads `window.skipwagonPage` each frame (engine/platform/web) and calls back into it.
'use strict';
(function () {
  const $ = (id) => document.getElementById(id);
  const canvas = $('canvas');
  const touchDevice = window.matchMedia('(pointer: coarse)').matches;

  // ?ratio=N caps the drawing buffer's pixels per CSS pixel lower than the game's own cap of 2
  // (slow GPUs, and the tests' software renderer).
  const askedRatio = Number(new URLSearchParams(location.search).get('ratio'));

  const page = {
    maxPixelRatio: askedRatio > 0 ? askedRatio : 0,
    portrait: false,     // a phone held upright: the game pauses, the overlay asks to turn it
    tiltRefused: false,  // the player said no to the motion sensor (iOS)
    started: false,
    ready() {
      page.started = true;
      $('loading').classList.add('hidden');
      canvas.focus();
    },
    fatal(text) {
      $('loading').classList.add('hidden');
      $('message-text').textContent = text;
      $('message').classList.remove('hidden');
    },
    ended() {
      page.fatal('The game has ended. Reload the page to play again.');
    },
    // The browser took the game's WebGL context away (a phone short of memory, an app switch)
    // or gave a new one: the game pauses meanwhile, and this says why.
    contextLost(lost) {
      $('lost').classList.toggle('hidden', !lost);
    },
    tiltSeen() {},
    tiltFallback() {
      toast(page.tiltRefused
        ? 'Tilt steering needs the motion sensor, which was not allowed: steering is back on ' +
          'the on-screen buttons.'
        : 'Tilt steering needs the motion sensor, which this device does not offer here: ' +
          'steering is back on the on-screen buttons.');
    },
  };
  window.skipwagonPage = page;

  let toastTimer = 0;
  function toast(text) {
    const t = $('toast');
    t.textContent = text;
    t.classList.remove('hidden');
    clearTimeout(toastTimer);
    toastTimer = setTimeout(() => t.classList.add('hidden'), 6000);
  }

  // Portrait only counts on touch devices: a narrow desktop window is not a phone to turn.
  const portraitQuery = window.matchMedia('(orientation: portrait)');
  function updateOrientation() {
    page.portrait = touchDevice && portraitQuery.matches;
    $('turn').classList.toggle('hidden', !page.portrait);
  }
  portraitQuery.addEventListener('change', updateOrientation);
  window.addEventListener('resize', updateOrientation);
  updateOrientation();

  // From the first tap, click or key (browsers allow these only from a user's gesture):
  // fullscreen, then the landscape lock (which most browsers grant only in fullscreen), and
  // the motion sensor where the browser asks the player first (iOS 13+). A finger counts as a
  // gesture when it lifts, not when it lands, and browsers differ in which of the lifting
  // events carries it: this runs on the first of them that does.
  const gestureEvents = ['pointerup', 'touchend', 'click', 'keydown'];
  function firstGesture() {
    const activation = navigator.userActivation;
    if (activation && !activation.isActive) return;
    gestureEvents.forEach((t) => window.removeEventListener(t, firstGesture, true));
    const root = document.documentElement;
    const fs = root.requestFullscreen || root.webkitRequestFullscreen;
    if (fs && touchDevice) {
      Promise.resolve(fs.call(root, { navigationUI: 'hide' }))
        .then(() => screen.orientation && screen.orientation.lock &&
                    screen.orientation.lock('landscape'))
        .catch(() => {});
    }
    // iOS asks separately for motion and for orientation readings; either one steers.
    const asks = [window.DeviceMotionEvent, window.DeviceOrientationEvent]
      .filter((type) => type && typeof type.requestPermission === 'function')
      .map((type) => {
        // Called here, inside the gesture's handler: Safari asks only from a user's gesture.
        let answer;
        try { answer = Promise.resolve(type.requestPermission()); } catch (e) { answer = Promise.reject(e); }
        return answer.then((a) => a === 'granted', () => false);
      });
    if (asks.length) {
      Promise.all(asks).then((granted) => { page.tiltRefused = !granted.includes(true); });
    }
  }
  gestureEvents.forEach((t) => window.addEventListener(t, firstGesture, true));
  // No long-press menu, no pinch zoom (iOS ignores user-scalable=no), no double-tap zoom.
  document.addEventListener('contextmenu', (e) => e.preventDefault());
  document.addEventListener('gesturestart', (e) => e.preventDefault());
  document.addEventListener('dblclick', (e) => e.preventDefault());

  // Hooks for tests and debugging (apps/web/main.cpp): the game's state as skipwagon-sim's
  // --state prints it, where to tap for a button, the truck's position and speed, and the render
  // quality in use.
  const hook = (fn, ...args) => (page.started ? JSON.parse(Module.UTF8ToString(fn(...args))) : null);
  window.skipwagonState = () => hook(Module._skipwagon_state_json);
  window.skipwagonTruck = () => hook(Module._skipwagon_truck);
  window.skipwagonControls = () => hook(Module._skipwagon_controls);
  window.skipwagonQuality = () => hook(Module._skipwagon_quality);
  window.skipwagonHoldTime = (on) => page.started && Module._skipwagon_hold_time(on ? 1 : 0);
  window.skipwagonTruckToDestination = () => page.started && !!Module._skipwagon_truck_to_destination();
  window.skipwagonButton = (binding) => {
    if (!page.started) return null;
    const n = Module.lengthBytesUTF8(binding) + 1;
    const p = Module._malloc(n);
    Module.stringToUTF8(binding, p, n);
    try {
      return hook(Module._skipwagon_find_button, p);
    } finally {
      Module._free(p);
    }
  };

  // Browsers let audio start only from a gesture; Chrome counts a touch's end, not its start,
  // so every Web Audio context the game makes is resumed on the next tap, click or key.
  const contexts = [];
  const NativeAudioContext = window.AudioContext || window.webkitAudioContext;
  if (NativeAudioContext) {
    const Recorded = function (...args) {
      const ctx = new NativeAudioContext(...args);
      contexts.push(ctx);
      return ctx;
    };
    Recorded.prototype = NativeAudioContext.prototype;
    window.AudioContext = window.webkitAudioContext = Recorded;
    // For tests and debugging: the state of every audio context ('suspended', 'running').
    window.skipwagonAudio = () => contexts.map((c) => c.state);
    const resume = () => contexts.forEach((c) => c.state === 'suspended' && c.resume().catch(() => {}));
    ['pointerup', 'touchend', 'keydown', 'click'].forEach((t) => window.addEventListener(t, resume, true));
  }

  const probe = document.createElement('canvas').getContext('webgl2');
  if (!probe) {
    page.fatal('Skipwagon needs WebGL 2, which this browser does not offer (or has switched ' +
               'off). A current Chrome, Firefox, Safari or Edge runs it.');
    return;
  }

  // Emscripten reports the packaged data's download as "Downloading data... (got/total)".
  function setStatus(text) {
    const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
    if (m) {
      const share = Number(m[1]) / Number(m[2]);
      $('bar-fill').style.width = Math.round(20 + 75 * share) + '%';
      $('loading-text').textContent = 'Loading… ' + Math.round(share * 100) + ' %';
    } else if (text) {
      $('loading-text').textContent = 'Starting…';
    }
  }
  window.Module = {
    canvas,
    setStatus,
    print: (t) => console.log(t),
    printErr: (t) => console.warn(t),
    onAbort: (what) => page.fatal('The game stopped with an error (' + what + '). Reload the page to try again.'),
  };
  $('bar-fill').style.width = '10%';
  const script = document.createElement('script');
  script.src = 'skipwagon.js';
  script.onerror = () => page.fatal('The game could not be downloaded. Check the connection and reload.');
  // The game starts once this tab knows whether it saves (see storeLock below).
  storeLock(page, () => document.body.appendChild(script));
})();

// Tabs of one origin share one store, and one tab saves at a time: the one holding the store
// (page.store.held, which engine/platform/web/WebPrefsBackend reads). The others play on and
// take over when it closes. With the Web Locks API the browser keeps the lock for the tab's
// life and hands it to the next waiting tab; without it (pages not served over https or from
// localhost) a lease in localStorage, renewed every few seconds by its holder and given up
// when the tab goes, does the same, short of two tabs opened in the same instant.
function storeLock(page, then) {
  const name = 'skipwagon.store';
  page.store = { held: null };  // null: not known yet
  let started = false;
  const start = () => {
    if (!started) {
      started = true;
      then();
    }
  };
  const take = () => {
    page.store.held = true;
    start();
    return new Promise(() => {});  // kept until the tab goes
  };
  if (navigator.locks && navigator.locks.request) {
    navigator.locks.request(name, { ifAvailable: true }, (lock) => {
      if (lock) return take();
      page.store.held = false;
      start();
      return navigator.locks.request(name, take);  // waits for the holder to go
    }).catch(() => { page.store.held = true; start(); });
    return;
  }
  const me = Math.random().toString(36).slice(2);
  const leaseSeconds = 90;  // a hidden tab's timers may run only once a minute
  const read = () => {
    try { return JSON.parse(localStorage.getItem(name) || 'null'); } catch (e) { return null; }
  };
  const renew = () => {
    const lease = read();
    const mine = lease && lease.id === me;
    if (page.store.held === true && !mine && lease) return;  // never given up while playing
    if (mine || !lease || Date.now() - lease.at > leaseSeconds * 1000) {
      try {
        localStorage.setItem(name, JSON.stringify({ id: me, at: Date.now() }));
        page.store.held = true;
      } catch (e) {
        page.store.held = true;  // no storage at all: the game's notice says why
      }
    } else if (page.store.held !== true) {
      page.store.held = false;
    }
  };
  renew();
  setInterval(renew, 5000);
  window.addEventListener('storage', (e) => { if (e.key === name && e.newValue === null) renew(); });
  window.addEventListener('pagehide', () => {
    const lease = read();
    try { if (lease && lease.id === me) localStorage.removeItem(name); } catch (e) { /* none */ }
  });
  start();
}
