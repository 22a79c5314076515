// The browser game kept as a phone's app, in one browser as a phone held in landscape:
// - Chrome's installability check has nothing to report, the manifest's icons are PNGs of
//   the sizes it states, and the menu's Install button asks once and then stays away;
// - after one visit the game starts with the network off, reaches the menu and starts
//   mission 1; GO held through a pause (the pause button, then a hidden page) drives on
//   without a new press;
// - with the network back and a changed build served, the running game is not replaced, the
//   menu says the new version is ready, and the next start runs it (as an installed app:
//   display-mode fullscreen), with only its own cache left;
// - a first visit on a slow link (1.6 Mbit/s, 150 ms round trip) against the game's own
//   server: the bytes on the wire, a loading bar that measures every download and never reads
//   100 % before the game runs, and the time to the menu (printed, not asserted);
// - the page's hook reports the quality level and the 3D view's resolution scale.
//   node phone-app.test.js SITE_DIR SHOT_DIR
'use strict';
const assert = require('assert');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const { launchPhoneProfile, Game } = require('./harness');
const { toMissionOne } = require('./steps');
const { createHandler } = require('../../../scripts/serve-web.js');
const { stamp } = require('../../../scripts/web-site.js');

const site = path.resolve(process.argv[2]);
const shots = path.resolve(process.argv[3]);
fs.mkdirSync(shots, { recursive: true });
const pageSources = path.join(__dirname, '..', '..', '..', 'apps', 'web', 'page');

const versionOf = (dir) => /"version":"(\w+)"/.exec(fs.readFileSync(path.join(dir, 'index.html'), 'utf8'))[1];

// The same files under another version: what a host serves after an upload of a new build.
function changedBuild() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'skipwagon-next-'));
  fs.cpSync(site, dir, { recursive: true, preserveTimestamps: true });
  const log = console.log;
  console.log = () => {};
  try {
    stamp(pageSources, dir, 'the next build');
  } finally {
    console.log = log;
  }
  return dir;
}

async function installable(g) {
  const { installabilityErrors } = await g.cdp.send('Page.getInstallabilityErrors');
  assert.deepStrictEqual(installabilityErrors, [], 'Chrome finds the game installable');
  const icons = await g.eval(`(async () => {
    const manifest = await (await fetch(document.querySelector('link[rel=manifest]').href)).json();
    const touch = document.querySelector('link[rel=apple-touch-icon]');
    const all = [...manifest.icons, { src: touch.getAttribute('href'), sizes: touch.sizes.value, type: 'image/png' }];
    return Promise.all(all.map(async (icon) => {
      const r = await fetch(new URL(icon.src, location.href));
      const bytes = new Uint8Array(await r.clone().arrayBuffer());
      const picture = await createImageBitmap(await r.blob());
      return { src: icon.src, sizes: icon.sizes, stated: icon.type, purpose: icon.purpose || 'any',
        served: r.headers.get('content-type'), magic: Array.from(bytes.slice(0, 8)),
        size: picture.width + 'x' + picture.height };
    }));
  })()`);
  for (const icon of icons) {
    assert.strictEqual(icon.stated, 'image/png', `${icon.src} is stated as PNG`);
    assert.strictEqual(icon.served, 'image/png', `${icon.src} is served as PNG`);
    assert.deepStrictEqual(icon.magic, [137, 80, 78, 71, 13, 10, 26, 10], `${icon.src} is a PNG file`);
    assert.strictEqual(icon.size, icon.sizes, `${icon.src} is as large as stated`);
  }
  const sizes = icons.map((i) => `${i.sizes} ${i.purpose}`);
  for (const need of ['192x192 any', '512x512 any', '512x512 maskable', '180x180 any'])
    assert.ok(sizes.includes(need), `an icon ${need}: ${sizes}`);
}

// The browser offers installing (an event of the page's own making: headless chromium offers
// none): the menu's button appears, asks once, and never comes back.
async function installButton(g) {
  await g.eval(`(() => {
    window.testPrompts = 0;
    const e = new Event('beforeinstallprompt', { cancelable: true });
    e.prompt = () => { window.testPrompts++; return Promise.resolve({ outcome: 'dismissed' }); };
    e.userChoice = Promise.resolve({ outcome: 'dismissed' });
    window.dispatchEvent(e);
  })()`);
  await g.page.waitForSelector('#install', { state: 'visible', timeout: 5000 });
  await g.shot('web-install-offered');
  const box = await g.page.locator('#install').boundingBox();
  await g.page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  await g.page.waitForSelector('#install', { state: 'hidden', timeout: 5000 });
  assert.strictEqual(await g.eval('window.testPrompts'), 1, 'the tap asks the browser once');
}

async function toMenu(g, what) {
  return g.waitFor(what, async (s) => s.scene === 'MainMenu' && !(await g.find('MainMenu.Play')).error, 30);
}

// Thumb one holds GO; the other pauses (the pause button, or the page is hidden) and taps
// Resume; thumb one never lifts, and the truck drives on.
async function goHeldThroughPause(g, how) {
  const go = await g.find('object:Accelerate');
  assert.ok(!go.error, go.error);
  const thumb = { id: 1, ...go };
  await g.touch('touchStart', [thumb]);
  const movedSince = async (from) => {
    const t = await g.truck();
    return Math.hypot(t.x - from.x, t.z - from.z);
  };
  const start = await g.truck();
  for (let i = 0; i < 40 && (await movedSince(start)) < 2; ++i) await g.sleep(0.25);
  assert.ok((await movedSince(start)) >= 2, 'GO drives');
  if (how === 'button') {
    const pause = { id: 2, ...(await g.find('UIScript.PauseBtn')) };
    await g.touch('touchStart', [thumb, pause]);
    await g.touch('touchEnd', [pause]);  // the point listed lifts, the other stays
  } else {
    await g.eval(`(() => {
      Object.defineProperty(document, 'hidden', { value: true, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    })()`);
  }
  await g.waitFor('the pause menu', (s) => s.panels.includes('PausePanel'), 10);
  if (how === 'hidden') {
    await g.eval(`(() => {
      delete document.hidden;
      delete document.visibilityState;
      document.dispatchEvent(new Event('visibilitychange'));
    })()`);
  }
  await g.sleep(3);  // the pause card's animation ends before Resume takes taps
  const paused = await g.truck();  // its speed frozen with the game
  const resume = { id: 3, ...(await g.find('UIScript.Resume')) };
  await g.touch('touchStart', [thumb, resume]);
  await g.touch('touchEnd', [resume]);
  await g.waitFor('the mission to resume', (s) => !s.panels.includes('PausePanel'), 10);
  // Held, GO speeds the truck up; let go, it would roll on slower and slower.
  let now = paused;
  for (let i = 0; i < 40 && now.kmh < paused.kmh + 4; ++i) {
    await g.sleep(0.25);
    now = await g.truck();
  }
  await g.touch('touchEnd', []);
  console.log(`GO held through a pause (${how}): ${paused.kmh.toFixed(1)} km/h when paused, ${now.kmh.toFixed(1)} after the resume`);
  assert.ok(now.kmh >= paused.kmh + 4,
    `after the resume (${how}) the held GO speeds the truck up: ${paused.kmh.toFixed(1)} -> ${now.kmh.toFixed(1)} km/h`);
}

async function scaleReport(g) {
  const report = () => g.eval('[window.skipwagonPage.quality, window.skipwagonPage.resolutionScale]');
  const [level, scale] = await report();
  assert.ok(['low', 'medium', 'high'].includes(level), `a level: ${level}`);
  assert.ok(scale >= 0.5 && scale <= 1, `a scale between the floor and full size: ${scale}`);
  console.log(`driving at ${level}, 3D view scale ${scale.toFixed(2)}`);
  await g.eval('window.skipwagonPage.setDynamicScale(false)');
  await g.page.waitForFunction(() => window.skipwagonPage.resolutionScale === 1, null, { timeout: 10000, polling: 100 });
  await g.eval('window.skipwagonPage.setDynamicScale(true)');
}

async function slowLink(ctx, url) {
  const page = await ctx.newPage();
  const cdp = await ctx.newCDPSession(page);
  await cdp.send('Network.enable');
  // 1.6 Mbit/s down, 150 ms round trip.
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 150,
    downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 });
  let wire = 0;
  const files = {};
  const urls = {};
  cdp.on('Network.requestWillBeSent', (e) => { urls[e.requestId] = e.request.url; });
  cdp.on('Network.loadingFinished', (e) => {
    wire += e.encodedDataLength;
    const name = new URL(urls[e.requestId] || 'x:/').pathname.split('/').pop() || 'index.html';
    files[name] = (files[name] || 0) + e.encodedDataLength;
  });
  const g = new Game();
  g.page = page;
  g.cdp = cdp;
  g.shots = shots;
  const t0 = Date.now();
  await page.goto(url, { waitUntil: 'commit' });
  const seen = [];
  for (;;) {
    let r = null;
    try {
      r = await g.eval(`[document.getElementById('loading-text').textContent,
        document.getElementById('bar-fill').style.width, !!(window.skipwagonPage && window.skipwagonPage.started)]`);
    } catch (e) { /* still loading */ }
    if (r) {
      if (r[2]) break;
      if (!seen.length || seen[seen.length - 1].text !== r[0]) seen.push({ ms: Date.now() - t0, text: r[0], bar: r[1] });
      if (seen.length === 30) await g.shot('web-slow-loading');
    }
    if (Date.now() - t0 > 60000) throw new Error('the game did not start within 60 s on the slow link');
    await g.sleep(0.05);
  }
  const started = Date.now() - t0;
  await g.waitFor('the first screen on the slow link', (s) => s.panels.includes('TermsPanel'), 30);
  const menu = Date.now() - t0;
  const percents = seen.map((s) => Number((/(\d+) %/.exec(s.text) || [])[1])).filter((n) => !Number.isNaN(n));
  console.log(`slow link: ${(wire / 1024).toFixed(0)} KB on the wire ${JSON.stringify(files)}; game running after ` +
    `${(started / 1000).toFixed(2)} s, first screen after ${(menu / 1000).toFixed(2)} s; the bar read ` +
    seen.filter((s, i) => i % 8 === 0 || i === seen.length - 1).map((s) => `${s.text} @${(s.ms / 1000).toFixed(2)}s`).join(', '));
  assert.ok(wire <= 600 * 1024, `at most 600 KB on the wire: ${wire} bytes`);
  assert.ok(percents.length >= 5 && percents.every((p) => p < 100), `never 100 % before the game runs: ${percents}`);
  assert.ok(percents.some((p) => p >= 20 && p <= 80), `the bar moves with the download: ${percents}`);
  for (let i = 1; i < percents.length; ++i) assert.ok(percents[i] >= percents[i - 1], `the bar never goes back: ${percents}`);
  await page.close();
}

(async () => {
  const v1 = versionOf(site);
  const next = changedBuild();
  const v2 = versionOf(next);
  assert.notStrictEqual(v1, v2);
  let handler = createHandler(site);
  const server = http.createServer((req, res) => handler(req, res));
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const url = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'skipwagon-profile-'));
  const ctx = await launchPhoneProfile(profile);
  try {
    const g = await Game.open(ctx, url, shots);
    await installable(g);
    await g.waitFor('the consent question', (s) => s.panels.includes('TermsPanel'), 30);
    await g.tap('UserConsentManager.OnClickYes');
    await toMenu(g, 'the main menu');
    await installButton(g);
    // The worker takes over this first visit once it has the whole build.
    await g.eval(`new Promise((resolve) => navigator.serviceWorker.controller ? resolve()
      : navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true }))`);
    const cached = await g.eval('caches.keys()');
    assert.deepStrictEqual(cached, [`skipwagon-${v1}`]);

    // With no network at all.
    await ctx.setOffline(true);
    await g.page.reload();
    await g.started();
    await toMenu(g, 'the main menu, offline');
    assert.strictEqual(await g.eval("fetch('no-such-file').then(() => 'network', () => 'none')"), 'none',
      'the page really has no network');
    assert.ok(await g.page.isHidden('#install'), 'the game asked once: no Install button again');
    await g.sleep(2);
    await g.shot('web-offline-start');
    g.shots = null;  // the journey's pictures of these screens are the ones kept
    await toMissionOne(g);
    g.shots = shots;
    await goHeldThroughPause(g, 'button');
    await goHeldThroughPause(g, 'hidden');
    await scaleReport(g);

    // The network back, with a new build on the server: it installs behind the running game.
    handler = createHandler(next);
    await g.eval('window.testSameGame = 1');
    await ctx.setOffline(false);
    // A phone's browser says so when the network comes back; the emulated one does not.
    await g.eval("window.dispatchEvent(new Event('online'))");
    await g.page.waitForFunction(() => window.skipwagonPage.updateReady, null, { timeout: 30000, polling: 250 });
    assert.strictEqual(await g.eval('window.testSameGame'), 1, 'the running game is not replaced');
    assert.strictEqual(await g.eval('window.skipwagonPage.version'), v1);
    assert.strictEqual((await g.state2()).scene, 'GamePlay', 'the mission plays on');
    assert.ok(await g.page.isHidden('#update'), 'the notice waits for the menu');
    await g.tap('UIScript.PauseBtn');
    await g.waitFor('the pause menu', (s) => s.panels.includes('PausePanel'), 10);
    await g.sleep(3);
    await g.tap('UIScript.MainMenu');
    await toMenu(g, 'the main menu after the mission');
    await g.page.waitForSelector('#update', { state: 'visible', timeout: 5000 });
    assert.match(await g.page.textContent('#update'), /A new version is ready/);
    await g.sleep(1);
    await g.shot('web-update-ready');

    // The next start, as the installed app opens: full screen, the new build.
    await g.cdp.send('Emulation.setEmulatedMedia', { features: [{ name: 'display-mode', value: 'fullscreen' }] });
    await g.page.reload();
    await g.page.waitForFunction((v) => window.skipwagonPage && window.skipwagonPage.version === v && window.skipwagonPage.started,
      v2, { timeout: 60000, polling: 250 }).catch(async (e) => {
      const seen = await g.eval(`navigator.serviceWorker.getRegistration().then((r) => JSON.stringify({
        page: window.skipwagonPage && window.skipwagonPage.version, started: window.skipwagonPage && window.skipwagonPage.started,
        active: r && r.active && r.active.state, waiting: r && r.waiting && r.waiting.state,
        installing: r && r.installing && r.installing.state, controlled: !!navigator.serviceWorker.controller }))`);
      throw new Error(`the next start did not run build ${v2}: ${seen} (${e.message})`);
    });
    await toMenu(g, 'the main menu of the new build');
    assert.ok(await g.page.isHidden('#update'), 'nothing left to update');
    await g.page.waitForFunction((v) => caches.keys().then((k) => k.length === 1 && k[0] === `skipwagon-${v}`), v2,
      { timeout: 10000, polling: 250 }).catch(async () => {
      throw new Error(`the old build's cache is not gone: ${await g.eval('caches.keys()')}`);
    });
    const entries = await g.eval(`caches.open('skipwagon-${v2}').then((c) => c.keys()).then((k) => k.map((r) => r.url))`);
    const theFiles = JSON.parse(/const FILES = (\[[\s\S]*?\]);/.exec(fs.readFileSync(path.join(next, 'sw.js'), 'utf8'))[1])
      .map((f) => new URL(f.url, url).href).concat([new URL('build-note', url).href]).sort();
    assert.deepStrictEqual(entries.sort(), theFiles, 'the cache holds this build\'s files (and its note), nothing else');
    await g.sleep(2);
    await g.shot('web-installed-start');
    await g.page.close();

    await slowLink(ctx, url.replace('127.0.0.1', 'localhost'));
    console.log('phone-app passed');
  } finally {
    await ctx.close();
    server.close();
    fs.rmSync(next, { recursive: true, force: true });
    fs.rmSync(profile, { recursive: true, force: true });
  }
})().catch((e) => {
  console.error(e && e.stack ? e.stack : e);
  process.exit(1);
});
