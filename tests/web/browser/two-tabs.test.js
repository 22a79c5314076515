// Two tabs of the game on one origin share one store, and exactly one of them saves. Tab A opens
// first and earns coins from the house video; tab B, opened beside it, flips the music switch:
// it says that progress is saved in the other tab and stores nothing, so reloading A still
// shows A's coins. When A goes away (its reload closes it), B takes the store over: it loads it
// again and adds its own change, so the store then holds A's coins and B's switch. Then the
// same hand-over without the Web Locks API, through the page's lease in localStorage.
//
//   node two-tabs.test.js SITE_DIR [SHOTS_DIR]
'use strict';
const assert = require('assert');
const { laptopContext, Game, runTest } = require('./harness');
const { openTheVideo } = require('./steps');

const site = process.argv[2];
const shots = process.argv[3] || null;
const kStore = 'skipwagon.prefs';

// Consent answered and 500 coins: both tabs start in the main menu.
function seedStore(key) {
  if (localStorage.getItem(key) === null) {
    localStorage.setItem(key, JSON.stringify({ version: 1,
      ints: { TermsShown: 1, userConsent: 1, RewardedCoins: 500 }, texts: {} }));
  }
}

const stored = async (g) => JSON.parse(await g.eval(`localStorage.getItem(${JSON.stringify(kStore)})`));
const notice = (s) => Object.values(s.texts).find((t) => /^Progress /.test(t)) || '';
const inMenu = (s) => s.scene === 'MainMenu' && s.panels.some((p) => /menu/i.test(p));
const kOtherTabSaves = 'Progress cannot be saved: the game\'s other tab saves it';

// Tab A, then tab B, into the main menu: B says that A saves.
async function openTwoTabs(ctx, page, shots) {
  const a = await Game.open(ctx, page, shots, { mouse: true });
  await a.waitFor('tab A in the main menu', inMenu, 60);
  const b = await Game.open(ctx, page, shots, { mouse: true });
  await b.waitFor('tab B in the main menu', inMenu, 60);
  await b.waitFor('tab B saying where progress is saved', (s) => notice(s) === kOtherTabSaves, 10);
  return { a, b };
}

// The house video pays 500 coins when closed after its 5 s; closed earlier it pays nothing. A
// busy machine's frames can stretch those 5 s (a frame counts at most 0.25 s), so the test
// waits for time and frames both, and watches it again if it still closed too soon.
async function coinsFromTheVideo(g, expected) {
  for (let attempt = 0; attempt < 3; ++attempt) {
    await openTheVideo(g, 30);
    const firstFrame = (await g.state2()).frame;
    const shownAt = Date.now();
    await g.waitFor('the video played', (s) => Date.now() - shownAt > 7000 && s.frame - firstFrame >= 40, 120);
    await g.tap('object:CloseButton');
    try {
      await g.waitFor('the coins', (s) => s.prefs.RewardedCoins === expected, 10);
      return;
    } catch (e) {
      console.log(`the video paid nothing (attempt ${attempt + 1}): watching it again`);
    }
  }
  throw new Error('three videos paid nothing');
}

async function flipMusic(g) {
  await g.tap('MainMenu.Setting');
  await g.waitFor('the settings', async () => !(await g.find('Controller.ButtonInput(Music)')).error, 15);
  await g.sleep(1);
  await g.tap('Controller.ButtonInput(Music)');
  await g.waitFor('the music off', (s) => s.prefs.MusicValue === 1, 10);
}

runTest('two tabs', site, async (browser, url) => {
  const ctx = await laptopContext(browser);
  await ctx.addInitScript(seedStore, kStore);
  const page = url + '?ratio=1';
  const { a, b } = await openTwoTabs(ctx, page, shots);
  assert.strictEqual(notice(await a.state2()), '', 'tab A saves and says nothing');
  await b.shot('web-two-tabs-second');

  await a.page.bringToFront();
  await coinsFromTheVideo(a, 1000);
  await a.waitFor('1000 coins stored', async () => (await stored(a)).ints.RewardedCoins === 1000, 30);

  await b.page.bringToFront();
  await flipMusic(b);
  await b.sleep(3);  // the frames in which a stale tab used to store its copy
  assert.strictEqual((await stored(b)).ints.RewardedCoins, 1000, 'tab B stored nothing stale');

  await a.page.bringToFront();
  await a.page.reload();
  await a.started();
  const after = await a.waitFor('tab A reloaded', inMenu, 60);
  assert.strictEqual(after.prefs.RewardedCoins, 1000, 'the coins tab A earned');

  // A's reload let go of the store: B has it now, and A, the new tab, waits for it.
  await b.page.bringToFront();
  await b.waitFor('tab B storing its switch over A\'s coins', async () => {
    const s = await stored(b);
    return s.ints.RewardedCoins === 1000 && s.ints.MusicValue === 1;
  }, 30);
  assert.strictEqual((await b.state2()).prefs.RewardedCoins, 1000, 'tab B shows the coins it loaded again');
  await a.waitFor('tab A saying where progress is saved', (s) => notice(s) === kOtherTabSaves, 10);

  // B closes: A takes over and says so.
  await b.page.close();
  await a.page.bringToFront();
  await a.waitFor('tab A saving again', (s) => notice(s) === 'Progress is saved again', 30);
  await a.shot('web-two-tabs-took-over');
  assert.strictEqual((await a.state2()).prefs.MusicValue, 1, 'tab A loaded B\'s switch again');
  await ctx.close();
  await withoutWebLocks(browser, page);
});

// Where the browser has no Web Locks (a page not served over https or from localhost), the
// page's lease in localStorage stands in: the second tab waits, and takes over when the first
// closes.
async function withoutWebLocks(browser, page) {
  const ctx = await laptopContext(browser);
  await ctx.addInitScript(seedStore, kStore);
  await ctx.addInitScript(() => { Object.defineProperty(navigator, 'locks', { value: undefined }); });
  const { a, b } = await openTwoTabs(ctx, page, null);
  await flipMusic(b);
  await b.sleep(3);
  assert.strictEqual((await stored(b)).ints.MusicValue, undefined, 'tab B stored nothing');
  await a.page.close();
  await b.waitFor('tab B saving its switch', async () => (await stored(b)).ints.MusicValue === 1, 30);
  // The notice follows the save that succeeded a frame or two later on a busy machine.
  await b.waitFor('tab B saying so', (s) => notice(s) === 'Progress is saved again', 10);
  await ctx.close();
}
