// Steps of play shared by the journey test and the browser benchmark (bench/web/).
'use strict';

// From the main menu through the garage and the mission selection into mission 1, its
// cutscene skipped and its briefing closed by taps: the truck is ready to drive.
async function toMissionOne(g) {
  await g.tap('MainMenu.Play');
  await g.waitFor('the garage', () => g.find('TruckSelection1.SelectBtn').then((b) => !b.error), 15);
  await g.sleep(1);
  await g.shot('web-garage');
  await g.tap('TruckSelection1.SelectBtn');
  await g.waitFor('the mission selection', () => g.find('LevelSelection.ButtonClicked(1)').then((b) => !b.error), 15);
  await g.sleep(1);
  await g.shot('web-missions');
  await g.tap('LevelSelection.ButtonClicked(1)');
  await g.sleep(0.5);
  await g.tap('LevelSelection.SelectBtn');
  await g.waitFor('the mission scene', (s) => s.scene === 'GamePlay', 60);
  // Mission 1 opens with its cutscene; a player may skip it.
  await g.waitFor('the cutscene or the briefing', async () =>
    !(await g.find('cUTsCENE.SkipCutScene1')).error || !(await g.find('ObjectivesScript.GotItBtnLevel1')).error, 60);
  if (!(await g.find('cUTsCENE.SkipCutScene1')).error) await g.tap('cUTsCENE.SkipCutScene1');
  await g.waitFor('the briefing', () => g.find('ObjectivesScript.GotItBtnLevel1').then((b) => !b.error), 60);
  await g.sleep(1.5);  // typed out
  await g.shot('web-briefing');
  for (let page = 0; page < 4; ++page) {
    const b = await g.find('ObjectivesScript.GotItBtnLevel1');
    if (b.error) break;
    await g.tap('ObjectivesScript.GotItBtnLevel1');
    await g.sleep(1);
  }
  await g.waitFor('the briefing to close', () => g.find('ObjectivesScript.GotItBtnLevel1').then((b) => !!b.error), 10);
}

// Taps the coin button in the main menu until the house video shows: it loads in the background
// after the consent, and a tap before that shows nothing.
async function openTheVideo(g, seconds) {
  await g.waitFor('the video', async () => {
    if (!(await g.find('object:CloseButton')).error) return true;
    await g.tap('object:GetCashBtn');
    await g.sleep(1);
    return false;
  }, seconds);
}

module.exports = { toMissionOne, openTheVideo };
