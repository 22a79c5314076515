// The browser game as a phone that takes the page's WebGL context away mid-mission (memory
// pressure, an app switch, a GPU reset) and gives a new one: the game pauses and says why,
// comes back from its pause panel to the very frame it showed before, and the mission then
// finishes with the store intact.
//   node context.test.js SITE_DIR SHOT_DIR
'use strict';
const assert = require('assert');
const path = require('path');
const fs = require('fs');
const { phoneContext, Game, autoplayRule, runTest } = require('./harness');
const { toMissionOne } = require('./steps');

const site = path.resolve(process.argv[2]);
const shots = path.resolve(process.argv[3]);
fs.mkdirSync(shots, { recursive: true });

// The whole page as the phone shows it, PNG bytes (the same pixels give the same bytes).
async function picture(g) {
  const size = await g.eval('[innerWidth, innerHeight]');
  const { data } = await g.cdp.send('Page.captureScreenshot', { format: 'png',
    clip: { x: 0, y: 0, width: size[0], height: size[1], scale: 1 } });
  return Buffer.from(data, 'base64');
}

// WEBGL_lose_context on the game's own context: what a phone does to a page, on demand.
const loseContext = `(() => {
  window.testLoseContext = document.getElementById('canvas').getContext('webgl2')
    .getExtension('WEBGL_lose_context');
  window.testLoseContext.loseContext();
})()`;

runTest('context', site, async (browser, url) => {
  const ctx = await phoneContext(browser);
  await ctx.addInitScript(autoplayRule);
  // One pixel per CSS pixel, as the journey draws: software WebGL pays per pixel. The 3D
  // view's resolution held at its level's (it follows the frame time otherwise), so the two
  // pictures can match.
  const g = await Game.open(ctx, url + '?ratio=1&scale=off', null);
  await g.waitFor('the consent question', (s) => s.panels.includes('TermsPanel'), 30);
  await g.tap('UserConsentManager.OnClickYes');
  await g.waitFor('the main menu', (s) => s.scene === 'MainMenu', 30);
  await g.sleep(1);
  await toMissionOne(g);

  // Mid-mission with the game's clock held, so nothing moves between the two pictures, and the
  // quality level chosen (the first mission's frames are measured to choose it).
  await g.eval('window.skipwagonHoldTime(true)');
  await g.waitFor('the quality level to be chosen', async () => !(await g.eval('window.skipwagonQuality()')).probing, 15);
  await g.sleep(1);
  const before = await picture(g);
  const store = (await g.state2()).prefs;

  await g.eval(loseContext);
  await g.waitFor('the pause menu', (s) => s.panels.includes('PausePanel'), 10);
  await g.page.waitForSelector('#lost', { state: 'visible', timeout: 5000 });
  assert.match(await g.page.textContent('#lost'), /mission waits for you/);
  await g.sleep(0.5);
  fs.writeFileSync(path.join(shots, 'web-context-lost.png'), await picture(g));

  await g.eval('window.testLoseContext.restoreContext()');
  await g.page.waitForSelector('#lost', { state: 'hidden', timeout: 10000 });
  const paused = await g.state2();
  assert.ok(paused.panels.includes('PausePanel'), 'the game waits on its pause panel');
  assert.deepStrictEqual(paused.prefs, store, 'the store is as it was');
  await g.sleep(3);  // the pause card's animation ends before Resume takes taps
  await g.tap('UIScript.Resume');
  await g.waitFor('the mission to resume', (s) => !s.panels.includes('PausePanel'), 10);
  await g.sleep(1);
  const after = await picture(g);
  if (!after.equals(before)) {
    fs.writeFileSync(path.join(shots, 'context-before.png'), before);
    fs.writeFileSync(path.join(shots, 'context-after.png'), after);
  }
  assert.ok(after.equals(before), `the frame after the new context is the one before (both in ${shots})`);

  // The mission plays on to its end: the truck is put at each destination in turn.
  await g.eval('window.skipwagonHoldTime(false)');
  assert.ok(await g.eval('window.skipwagonTruckToDestination()'), 'a truck and a collection point');
  await g.waitFor('the loading to end', async () => !(await g.find('object:ObjectiveOk')).error, 30);
  await g.tap('object:ObjectiveOk');
  await g.sleep(1);
  assert.ok(await g.eval('window.skipwagonTruckToDestination()'), 'a disposal site');
  await g.waitFor('the rating prompt', async () => !(await g.find('button:Later')).error, 30);
  await g.tap('button:Later');
  const done = await g.waitFor('the mission complete panel',
    (s) => s.panels.some((p) => /complete/i.test(p)), 15);
  assert.ok(done.prefs.UnlockedMissions > store.UnlockedMissions,
    `mission 2 unlocked (${store.UnlockedMissions} -> ${done.prefs.UnlockedMissions})`);
  await ctx.close();
});
