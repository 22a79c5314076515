// The page around skipwagon.js: checks for WebGL2 before anything is downloaded, downloads the
// game's script, wasm and data itself (a loading bar over all their bytes and the compile),
// asks for fullscreen, the landscape lock and (on iOS) the motion sensor from the first tap,
// and shows the "turn your phone" overlay in portrait. Once the game runs it registers the
// service worker (sw.js: the build kept for offline play), and at the main menu it offers
// installing and a new version when one is ready. The game reads `window.skipwagonPage` each
// frame (engine/platform/web, apps/web/main.cpp) and calls back into it.
'use strict';
(function () {
  const $ = (id) => document.getElementById(id);
  const canvas = $('canvas');
  const touchDevice = window.matchMedia('(pointer: coarse)').matches;

  // ?ratio=N caps the drawing buffer's pixels per CSS pixel lower than the game's own cap of 2
  // (slow GPUs, and the tests' software renderer).
  const query = new URLSearchParams(location.search);
  const askedRatio = Number(query.get('ratio'));
  // The build's version and the sizes of its large files (index.html, from scripts/web-site.js).
  const build = window.skipwagonBuild || { version: '', sizes: {} };
  const versioned = (name) => (build.version ? `${name}?v=${build.version}` : name);
  const installed = ['fullscreen', 'standalone'].some((m) => window.matchMedia(`(display-mode: ${m})`).matches) ||
    navigator.standalone === true;

  const page = {
    maxPixelRatio: askedRatio > 0 ? askedRatio : 0,
    version: build.version,
    // The render quality level ('low', 'medium', 'high') and the 3D view's resolution scale
    // the frame budget set (1: the drawing buffer's full size, down to 0.5), written by the
    // game; `dynamicScale` false (?scale=off, or setDynamicScale(false)) holds the scale at 1.
    quality: null,
    resolutionScale: 1,
    dynamicScale: query.get('scale') !== 'off',
    setDynamicScale(on) { page.dynamicScale = !!on; },
    menu: false,         // the main menu is on screen (the page's own buttons show there)
    updateReady: false,  // a new build is installed and waits for the next start
    portrait: false,     // a phone held upright: the game pauses, the overlay asks to turn it
    tiltRefused: false,  // the player said no to the motion sensor (iOS)
    started: false,
    ready() {
      page.started = true;
      showProgress(1);
      $('loading').classList.add('hidden');
      canvas.focus();
      keepOffline();
      setInterval(watchMenu, 500);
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
    if (fs && touchDevice && !installed) {  // opened from the home screen it is full screen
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

  // The bar: the bytes of the script, wasm and data received, against their sizes as built
  // (index.html knows them: a compressed response's length says nothing of its decoded size),
  // then the compile. It reads 100 % only once the game runs.
  const total = Object.values(build.sizes).reduce((a, b) => a + b, 0);
  let received = 0;
  let compiled = false;
  function showProgress(done) {
    const bytes = total > 0 ? Math.min(1, received / total) : 0;
    const share = done === 1 ? 1 : Math.min(0.99, 0.9 * bytes + (compiled ? 0.05 : 0));
    $('bar-fill').style.width = Math.round(100 * share) + '%';
    $('loading-text').textContent = done === 1 ? 'Loading… 100 %'
      : bytes >= 1 ? (compiled ? 'Starting… ' : 'Preparing… ') + Math.floor(share * 100) + ' %'
      : 'Loading… ' + Math.floor(share * 100) + ' %';
  }

  // One file, counted as its bytes arrive.
  async function download(name) {
    const response = await fetch(versioned(name), { credentials: 'same-origin' });
    if (!response.ok) throw new Error(`${name}: HTTP ${response.status}`);
    if (!response.body || !response.body.getReader) {
      const whole = new Uint8Array(await response.arrayBuffer());
      received += whole.length;
      showProgress();
      return whole;
    }
    const reader = response.body.getReader();
    const parts = [];
    let length = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      length += value.length;
      received += value.length;
      showProgress();
    }
    const out = new Uint8Array(length);
    let at = 0;
    for (const p of parts) {
      out.set(p, at);
      at += p.length;
    }
    return out;
  }

  const failed = () => page.fatal(navigator.onLine === false
    ? 'The game could not be downloaded: this device is offline. Connect and reload.'
    : 'The game could not be downloaded. Check the connection and reload.');
  function startGame() {
    const wasm = download('skipwagon.wasm').then((bytes) => WebAssembly.compile(bytes)).then((module) => {
      compiled = true;
      showProgress();
      return module;
    });
    const data = download('skipwagon.data');
    const script = download('skipwagon.js');
    window.Module = {
      canvas,
      print: (t) => console.log(t),
      printErr: (t) => console.warn(t),
      onAbort: (what) => page.fatal('The game stopped with an error (' + what + '). Reload the page to try again.'),
      // The wasm compiled above, as soon as its bytes were in (beside the other downloads).
      instantiateWasm(imports, receive) {
        wasm.then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
          .catch((e) => {
            console.warn('skipwagon: the game could not start: ' + e);
            failed();
          });
        return {};
      },
      locateFile: (name) => versioned(name),
    };
    showProgress();
    // The game starts once this tab knows whether it saves (see storeLock below).
    const storeKnown = new Promise((resolve) => storeLock(page, resolve));
    Promise.all([script, data, storeKnown]).then(([code, bytes]) => {
      // The packaged data, already here: the script takes it instead of downloading it again.
      Module.getPreloadedPackage = () => bytes.buffer;
      const s = document.createElement('script');
      s.textContent = new TextDecoder().decode(code);
      document.body.appendChild(s);
    }, (e) => {
      console.warn('skipwagon: ' + e);
      failed();
    });
    wasm.catch(() => {});  // reported by instantiateWasm, or by the failed downloads above
  }

  // ---- Offline play, updates, installing ----------------------------------------------------

  // The builds kept for offline play (sw.js): each complete cache holds its build's note,
  // {version, installed}. Newest first; none where there is no worker.
  async function keptBuilds() {
    if (!window.caches) return [];
    const out = [];
    for (const name of await caches.keys()) {
      if (!name.startsWith('skipwagon-')) continue;
      const found = await (await caches.open(name)).match(new URL('build-note', location.href).href);
      if (found) out.push({ name, ...(await found.json()) });
    }
    return out.sort((a, b) => b.installed - a.installed);
  }

  // After the game runs and whenever a worker finished installing: a build newer than this
  // one, complete in its cache, is what the next start opens (the menu says so); builds older
  // than this one are no longer needed (a worker's activation removes them too, but it waits
  // for every page of the worker before it).
  async function reviewBuilds() {
    const kept = await keptBuilds().catch(() => []);
    const mine = kept.find((b) => b.version === build.version);
    page.updateReady = kept.length > 0 && kept[0].version !== build.version &&
      (!mine || kept[0].installed > mine.installed);
    if (mine) {
      for (const b of kept) if (b.installed < mine.installed) caches.delete(b.name).catch(() => {});
    }
    watchMenu();
  }

  // Registered once the game runs, so its install (which fetches the build again, from the
  // HTTP cache where the host allows) never competes with the game's own downloads.
  let registration = null;
  let lastCheck = 0;
  function keepOffline() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' }).then((r) => {
      registration = r;
      const settled = () => {
        reviewBuilds();
        // This page's own build waiting behind an older worker takes over now (no reload:
        // the page is the new build already).
        if (r.waiting && page.updateReady === false) r.waiting.postMessage('activate');
      };
      r.addEventListener('updatefound', () => {
        const worker = r.installing;
        if (worker) worker.addEventListener('statechange', () => worker.state === 'installed' && settled());
      });
      settled();
      checkForUpdate();
    }, (e) => console.warn('skipwagon: no offline play: ' + e));
    window.addEventListener('online', () => checkForUpdate(true));
  }
  // In the background: at the start, back online, and at the menu at most once a minute.
  function checkForUpdate(now) {
    if (!registration || (!now && Date.now() - lastCheck < 60000)) return;
    lastCheck = Date.now();
    registration.update().catch(() => {});
  }

  let installPrompt = null;
  const stored = (() => {
    try {
      return JSON.parse(localStorage.getItem('skipwagon.page') || '{}') || {};
    } catch (e) {
      return {};
    }
  })();
  function remember(key) {
    stored[key] = 1;
    try {
      localStorage.setItem('skipwagon.page', JSON.stringify(stored));
    } catch (e) { /* storage refused: asked again next time */ }
  }
  window.addEventListener('beforeinstallprompt', (e) => {
    e.preventDefault();  // the menu's own button asks, once
    if (stored.installAsked || installed) return;
    installPrompt = e;
    watchMenu();
  });
  window.addEventListener('appinstalled', () => {
    installPrompt = null;
    remember('installAsked');
    watchMenu();
  });
  $('install').addEventListener('click', () => {
    const prompt = installPrompt;
    installPrompt = null;
    remember('installAsked');
    watchMenu();
    if (prompt) prompt.prompt().catch(() => {});
  });
  // The new build's page comes from its cache at once (sw.js opens the newest).
  $('update').addEventListener('click', () => location.reload());
  // iOS has no install event: Safari adds a page to the home screen from its Share menu.
  const iosSafari = /iP(hone|od|ad)/.test(navigator.userAgent) ||
    (navigator.platform === 'MacIntel' && navigator.maxTouchPoints > 1);

  // The page's buttons show on the main menu only (the game draws everything else itself).
  function watchMenu() {
    if (!page.started) return;
    const play = window.skipwagonButton('MainMenu.Play');
    const menu = !!play && !play.error && !page.portrait;
    if (menu && !page.menu) checkForUpdate();
    page.menu = menu;
    $('update').classList.toggle('hidden', !page.updateReady);
    $('install').classList.toggle('hidden', !installPrompt);
    $('menu-extras').classList.toggle('hidden', !menu || (!page.updateReady && !installPrompt));
    if (menu && iosSafari && !installed && !stored.iosHint) {
      remember('iosHint');
      toast('To play full screen from the home screen: tap Share, then "Add to Home Screen".');
    }
  }

  startGame();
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
