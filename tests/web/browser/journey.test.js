// The browser game played in Debian's chromium (headless, software WebGL2) as a phone held in
// landscape: first launch, consent by tap, coins from the house video, garage, mission
// selection, mission 1, the briefing closed by taps, the truck driven by two fingers at once
// (GO held while steering); sound, fullscreen, the landscape lock and the motion sensor from the
// first tap, and tilt steering falling back to the buttons when the sensor is refused; a phone
// turned upright and a hidden page pause the mission; a reload keeps the consent and the
// coins; refused storage shows the save notice and the game plays on; without a motion sensor
// Tilt falls back to the buttons.
//   node journey.test.js SITE_DIR SHOT_DIR
'use strict';
const assert = require('assert');
const path = require('path');
const fs = require('fs');
const { phoneContext, Game, autoplayRule, runTest } = require('./harness');
const { toMissionOne, openTheVideo } = require('./steps');

const site = path.resolve(process.argv[2]);
const shots = path.resolve(process.argv[3]);
fs.mkdirSync(shots, { recursive: true });

// What the page may ask only from a user's gesture, recorded with whether one was under way:
// fullscreen (granted), the landscape lock (refused, as browsers outside fullscreen or on a
// tablet do) and, as on iOS, the motion and orientation sensors (the player says no).
function gestureRecorders() {
  window.testCalls = [];
  const record = (what, arg) => window.testCalls.push({ what, arg, gesture: navigator.userActivation.isActive });
  Element.prototype.requestFullscreen = function (options) {
    record('fullscreen', options && options.navigationUI);
    return Promise.resolve();
  };
  screen.orientation.lock = (o) => {
    record('lock', o);
    return Promise.reject(new DOMException('The lock is not supported here.', 'NotSupportedError'));
  };
  DeviceMotionEvent.requestPermission = () => { record('motion sensor'); return Promise.resolve('denied'); };
  DeviceOrientationEvent.requestPermission = () => { record('orientation sensor'); return Promise.resolve('denied'); };
}

async function firstLaunch(g) {
  await g.waitFor('the consent question', (s) => s.panels.includes('TermsPanel'));
  assert.strictEqual(g.state.prefs.TermsShown, null, 'a first launch has nothing stored');
  await g.shot('web-consent');
  assert.deepStrictEqual(await g.eval('window.testCalls'), [], 'nothing is asked before the first tap');
  const audio = () => g.eval('window.skipwagonAudio()');
  const silent = await audio();
  assert.ok(silent.length > 0 && silent.every((s) => s === 'suspended'), `no sound before the first tap: ${silent}`);
  await g.tap('UserConsentManager.OnClickYes');
  // The first tap asks for all four, each within the tap's user activation; the refused lock
  // leaves the game running (the main menu follows).
  await g.sleep(0.5);
  const calls = await g.eval('window.testCalls');
  const asked = (what) => calls.find((c) => c.what === what);
  for (const what of ['fullscreen', 'lock', 'motion sensor', 'orientation sensor'])
    assert.ok(asked(what) && asked(what).gesture, `${what} asked during the first tap: ${JSON.stringify(calls)}`);
  assert.strictEqual(asked('fullscreen').arg, 'hide');
  assert.strictEqual(asked('lock').arg, 'landscape');
  assert.strictEqual(calls.length, 4, `each asked once: ${JSON.stringify(calls)}`);
  assert.ok((await audio()).every((s) => s === 'running'), `sound from the first tap: ${await audio()}`);
  await g.waitFor('the main menu', (s) => s.scene === 'MainMenu' && s.panels.some((p) => /menu/i.test(p)), 30);
  await g.shot('web-main-menu');
}

async function coinsFromTheVideo(g) {
  await openTheVideo(g, 20);
  await g.sleep(1);
  await g.shot('web-video');
  await g.sleep(7);  // watched to its end (5 s), with room for a slow software renderer
  await g.tap('object:CloseButton');
  await g.waitFor('500 coins', (s) => s.prefs.RewardedCoins === 500, 20);
}

// The player refused the motion sensor (the first tap asked): choosing tilt steering in the
// settings falls back to the on-screen buttons, and the page says why.
async function refusedTiltFallsBack(g) {
  await g.tap('MainMenu.Setting');
  await g.waitFor('the settings', async () => !(await g.find('Controller.SetMobileController(0)')).error, 10);
  await g.sleep(1);
  await g.tap('Controller.SetMobileController(0)');
  await g.page.waitForSelector('#toast', { state: 'visible', timeout: 5000 });
  assert.match(await g.page.textContent('#toast'), /Tilt steering needs the motion sensor, which was not allowed/);
  assert.strictEqual((await g.controls()).scheme, 'TouchButtons', 'the buttons steer instead');
  await g.shot('web-tilt-refused');
  await g.tap('Controller.BackPress');
  await g.waitFor('the main menu again', async () => !(await g.find('MainMenu.Play')).error, 10);
  await g.sleep(1);
}

async function driveWithTwoFingers(g) {
  const start = await g.truck();
  assert.ok(start, 'a truck to drive');
  const go = await g.find('object:Accelerate');
  const right = await g.find('object:SteerRight');
  assert.ok(!go.error && !right.error, `the pedals are on screen: ${go.error || right.error}`);
  // Thumb one on GO, then thumb two on the steering button while GO stays held.
  await g.touch('touchStart', [{ id: 1, ...go }]);
  await g.sleep(1.5);
  await g.touch('touchStart', [{ id: 1, ...go }, { id: 2, ...right }]);
  let moving = start;
  const moved = () => Math.hypot(moving.x - start.x, moving.z - start.z);
  for (let i = 0; i < 60 && moved() < 6; ++i) {
    await g.sleep(0.5);
    moving = await g.truck();
  }
  await g.shot('web-driving');
  await g.touch('touchEnd', []);
  assert.ok(moved() > 3, `the truck moved ${moved().toFixed(2)} m (from ${JSON.stringify(start)} to ${JSON.stringify(moving)})`);
  assert.ok(moving.kmh > 3, `the truck was driving at ${moving.kmh} km/h`);
}

async function portraitPauses(g) {
  await g.page.setViewportSize({ width: 390, height: 844 });
  await g.waitFor('the pause menu behind the overlay', (s) => s.panels.includes('PausePanel'), 10);
  assert.ok(await g.page.isVisible('#turn'), 'the "turn your phone" overlay is shown');
  await g.shot('web-portrait');
  await g.page.setViewportSize({ width: 844, height: 390 });
  await g.page.waitForSelector('#turn', { state: 'hidden', timeout: 5000 });  // gone in landscape
  await g.sleep(3);  // the pause card's animation ends before Resume takes taps
  await g.tap('UIScript.Resume');
  await g.waitFor('the mission to resume', (s) => !s.panels.includes('PausePanel'), 10);
}

async function hiddenPagePauses(g) {
  await g.page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { value: true, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await g.waitFor('the pause menu', (s) => s.panels.includes('PausePanel'), 10);
  await g.page.evaluate(() => {
    delete document.hidden;
    delete document.visibilityState;
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await g.sleep(1);
  await g.shot('web-hidden-paused');
}

async function reloadKeepsProgress(g) {
  await g.sleep(0.5);  // the last frame's writes are committed at its end
  await g.page.reload();
  await g.started();
  await g.waitFor('the main menu without the consent question', (s) => s.scene === 'MainMenu', 30);
  assert.ok(!g.state.panels.includes('TermsPanel'), 'the consent is not asked again');
  assert.strictEqual(g.state.prefs.RewardedCoins, 500, 'the coins are kept');
  assert.strictEqual(g.state.prefs.TermsShown, 1, 'the consent answer is kept');
  await g.sleep(3);
  await g.shot('web-reloaded');
}

async function refusedStorage(browser, url) {
  const ctx = await phoneContext(browser);
  // Storage switched off: touching localStorage throws, as browsers do with it disabled.
  await ctx.addInitScript(() => {
    Object.defineProperty(window, 'localStorage', {
      get() { throw new DOMException('The operation is insecure.', 'SecurityError'); },
    });
  });
  const g = await Game.open(ctx, url, shots);
  await g.waitFor('the consent question', (s) => s.panels.includes('TermsPanel'));
  const notice = (s) => Object.values(s.texts).some((t) => /^Progress cannot be saved: the browser refuses to store data/.test(t));
  await g.waitFor('the save notice', notice, 10);
  await g.tap('UserConsentManager.OnClickYes');
  await g.waitFor('the main menu', (s) => s.scene === 'MainMenu', 30);
  await g.sleep(3);
  assert.ok(notice(await g.state2()), 'the notice stays while saving fails');
  await g.shot('web-storage-refused');
  // This phone reports no motion at all (and asks no permission): Tilt falls back at once.
  await g.tap('MainMenu.Setting');
  await g.waitFor('the settings', async () => !(await g.find('Controller.SetMobileController(0)')).error, 10);
  await g.sleep(1);
  await g.tap('Controller.SetMobileController(0)');
  await g.page.waitForSelector('#toast', { state: 'visible', timeout: 5000 });
  assert.match(await g.page.textContent('#toast'), /which this device does not offer here/);
  assert.strictEqual((await g.controls()).scheme, 'TouchButtons', 'the buttons steer without a sensor');
  await ctx.close();
}

runTest('journey', site, async (browser, url) => {
  const ctx = await phoneContext(browser);
  await ctx.addInitScript(gestureRecorders);
  await ctx.addInitScript(autoplayRule);
  const g = await Game.open(ctx, url, shots);
  const info = await g.eval(`(() => {
    const c = document.getElementById('canvas');
    return { buffer: [c.width, c.height], css: [c.clientWidth, c.clientHeight], dpr: devicePixelRatio };
  })()`);
  console.log('canvas', JSON.stringify(info));
  assert.deepStrictEqual(info.css, [844, 390]);
  // Scale factor 3 is capped at 2 drawing-buffer pixels per CSS pixel.
  assert.deepStrictEqual(info.buffer, [1688, 780]);
  // The rest of the journey draws one pixel per CSS pixel: software WebGL pays per pixel,
  // and the journey is about input, pausing and saves, not sharpness.
  await g.page.goto(url + '?ratio=1');
  await g.started();
  assert.deepStrictEqual(await g.eval("[document.getElementById('canvas').width, document.getElementById('canvas').height]"), [844, 390]);
  await firstLaunch(g);
  await coinsFromTheVideo(g);
  await refusedTiltFallsBack(g);
  await toMissionOne(g);
  await driveWithTwoFingers(g);
  await portraitPauses(g);
  await hiddenPagePauses(g);
  await reloadKeepsProgress(g);
  await ctx.close();
  await refusedStorage(browser, url + '?ratio=1');
});
