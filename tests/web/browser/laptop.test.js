// The browser game on a laptop (1280 x 720, mouse, keyboard, a gamepad, no touch), in Debian's
// chromium (headless, software WebGL2), and the page's own messages:
// - without WebGL 2 the page says so instead of loading the game;
// - storage that is full (setItem throws a quota error) shows the save notice and play goes on;
// - sound waits for the first gesture: the audio context is suspended before the first click
//   and running after it;
// - mouse clicks work the menus into mission 1; tilt steering chosen in the settings steers by
//   the orientation sensor's readings; the keys drive as on the desktop and Esc pauses; a
//   gamepad in the standard mapping drives with its trigger and stick and Start pauses.
//   node laptop.test.js SITE_DIR SHOT_DIR
'use strict';
const assert = require('assert');
const path = require('path');
const fs = require('fs');
const { laptopContext, Game, autoplayRule, runTest } = require('./harness');
const { toMissionOne } = require('./steps');

const site = path.resolve(process.argv[2]);
const shots = path.resolve(process.argv[3]);
fs.mkdirSync(shots, { recursive: true });

async function noWebGL2(browser, url) {
  const ctx = await laptopContext(browser);
  await ctx.addInitScript(() => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
      return type === 'webgl2' ? null : getContext.call(this, type, ...rest);
    };
  });
  const page = await ctx.newPage();
  await page.goto(url);
  await page.waitForSelector('#message', { state: 'visible', timeout: 10000 });
  const text = await page.textContent('#message-text');
  assert.match(text, /needs WebGL 2/, `the message says what is missing: ${text}`);
  assert.ok(!(await page.isVisible('#loading')), 'no loading bar under the message');
  // Checked before anything large is downloaded: the game's script is never fetched.
  assert.strictEqual(await page.evaluate(() => typeof window.Module), 'undefined');
  await page.screenshot({ path: path.join(shots, 'web-no-webgl2.png') });
  await ctx.close();
}

// What the page gets before its own script runs: storage that is full, a gamepad the test
// holds (window.testPad, standard mapping) and an orientation sensor reporting window.testTilt
// every 50 ms.
function devices() {
  const full = () => { throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };
  Object.defineProperty(Storage.prototype, 'setItem', { value: full });
  const pad = {
    id: 'test pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard', timestamp: 0,
    axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
  };
  window.testPad = pad;
  window.testPadSet = (buttons, axes) => {
    pad.buttons.forEach((b, i) => { b.value = buttons[i] || 0; b.pressed = b.value > 0.5; });
    pad.axes = [0, 1, 2, 3].map((i) => axes[i] || 0);
    pad.timestamp = performance.now();
  };
  navigator.getGamepads = () => [pad, null, null, null];

  window.testTilt = { beta: 0, gamma: 0 };
  setInterval(() => window.dispatchEvent(new DeviceOrientationEvent('deviceorientation',
    { alpha: 0, beta: window.testTilt.beta, gamma: window.testTilt.gamma })), 50);
}

async function until(what, test, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const v = await test();
    if (v) return v;
    if (Date.now() > end) throw new Error(`gave up waiting for ${what} after ${seconds} s`);
    await new Promise((r) => setTimeout(r, 200));
  }
}

// Drives until the truck is `metres` from where it stood, or fails; returns the last reading.
async function drivesOff(g, what, metres = 4) {
  const start = await g.truck();
  let now = start;
  const moved = () => Math.hypot(now.x - start.x, now.z - start.z);
  for (let i = 0; i < 60 && moved() < metres; ++i) {
    await g.sleep(0.5);
    now = await g.truck();
  }
  assert.ok(moved() >= metres && now.kmh > 3,
    `${what}: the truck moved ${moved().toFixed(2)} m, at ${now.kmh.toFixed(1)} km/h`);
  return now;
}

// Brake and handbrake (down arrow and space) until the truck stands.
async function standsStill(g) {
  await g.page.keyboard.down('ArrowDown');
  await g.page.keyboard.down('Space');
  await until('the truck to stop', async () => (await g.truck()).kmh < 1, 30);
  await g.page.keyboard.up('ArrowDown');
  await g.page.keyboard.up('Space');
}

async function pausedThenResumed(g, what) {
  await g.waitFor(`the pause panel (${what})`, (s) => s.panels.includes('PausePanel'), 10);
  await g.sleep(3);  // the pause card's animation ends before Resume takes clicks
  await g.tap('UIScript.Resume');
  await g.waitFor('the mission to resume', (s) => !s.panels.includes('PausePanel'), 10);
}

async function laptop(browser, url) {
  const ctx = await laptopContext(browser);
  await ctx.addInitScript(devices);
  await ctx.addInitScript(autoplayRule);
  const g = await Game.open(ctx, url, shots, { mouse: true });

  await g.waitFor('the consent question', (s) => s.panels.includes('TermsPanel'), 30);
  const notice = (s) => Object.values(s.texts).some((t) => /^Progress cannot be saved: the browser's storage for this page is full/.test(t));
  const before = await g.eval('window.skipwagonAudio()');
  assert.ok(before.length > 0 && before.every((s) => s === 'suspended'),
    `no sound before the first gesture: ${JSON.stringify(before)}`);

  await g.tap('UserConsentManager.OnClickYes');  // the first gesture, a mouse click
  await g.waitFor('the main menu', (s) => s.scene === 'MainMenu' && s.panels.some((p) => /menu/i.test(p)), 30);
  await until('sound after the first click', async () =>
    (await g.eval('window.skipwagonAudio()')).every((s) => s === 'running'), 10);
  // Full storage shows at the first write, the consent's answer.
  await g.waitFor('the save notice for full storage', notice, 10);
  await g.shot('web-storage-full');
  assert.strictEqual(g.state.prefs.TermsShown, 1, 'the answer is kept in memory while storage is full');

  // Tilt steering, chosen in the settings; the sensor reports, so it stays chosen.
  await g.sleep(1);
  await g.tap('MainMenu.Setting');
  await g.waitFor('the settings', async () => !(await g.find('Controller.SetMobileController(0)')).error, 10);
  await g.sleep(1);
  await g.tap('Controller.SetMobileController(0)');
  await g.sleep(0.5);
  assert.strictEqual((await g.controls()).scheme, 'Tilt');
  await g.tap('Controller.BackPress');
  await g.waitFor('the main menu again', async () => !(await g.find('MainMenu.Play')).error, 10);
  await g.sleep(1);

  g.shots = null;  // the phone journey's pictures of these screens stay
  await toMissionOne(g);
  g.shots = shots;
  assert.ok(notice(await g.state2()), 'the notice stays while saving fails, and play goes on');

  // Keyboard: the up arrow drives; with the screen's right edge lowered, tilt steers right,
  // then left with the left edge lowered.
  await g.page.keyboard.down('ArrowUp');
  let t = await drivesOff(g, 'the up arrow');
  assert.ok(Math.abs(t.steer) < 0.05, `a level screen steers straight: ${JSON.stringify(t)}`);
  await g.eval('window.testTilt.gamma = 30');
  await until('steering right by tilt', async () => (t = await g.truck()).wheels > 2, 5);
  assert.ok(t.steer > 0.2, `tilted right, the driver steers right: ${JSON.stringify(t)}`);
  await g.eval('window.testTilt.gamma = -30');
  await until('steering left by tilt', async () => (t = await g.truck()).wheels < -2, 5);
  const controls = await g.controls();
  assert.strictEqual(controls.scheme, 'Tilt', 'tilt steering stays chosen while the sensor reports');
  assert.ok(Math.abs(controls.tilt + 30) < 0.5, `the page reads the tilt: ${JSON.stringify(controls)}`);
  await g.eval('window.testTilt.gamma = 0');
  await g.shot('web-laptop-tilt');
  await g.page.keyboard.up('ArrowUp');
  await standsStill(g);

  await g.page.keyboard.press('Escape');
  await pausedThenResumed(g, 'Esc');

  // The gamepad: right trigger (button 7) drives, the stick steers, Start (9) pauses.
  await g.eval('window.testPadSet({ 7: 1 }, [])');
  await drivesOff(g, 'the right trigger');
  await g.eval('window.testPadSet({ 7: 1 }, [0.5])');
  await until('steering right by the stick', async () => (t = await g.truck()).wheels > 2, 5);
  assert.ok(t.steer > 0.2, `the stick steers right: ${JSON.stringify(t)}`);
  await g.eval('window.testPadSet({}, [])');
  await standsStill(g);
  await g.eval('window.testPadSet({ 9: 1 }, [])');
  await g.sleep(0.5);
  await g.eval('window.testPadSet({}, [])');
  await pausedThenResumed(g, 'the gamepad\'s Start');
  await ctx.close();
}

runTest('laptop', site, async (browser, url) => {
  await noWebGL2(browser, url);
  await laptop(browser, url + '?ratio=1');
});
