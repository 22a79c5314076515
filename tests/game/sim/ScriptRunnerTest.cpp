/*
 * Drives whole scripts through the sim inside this process and checks the exit code and error text
 * that come back. Code 0 means the script held, 1 that it failed while running, 2 that it was
 * refused before the game started. run_sim writes the script to a temporary file and deletes it
 * afterwards, so tests that match reported positions rebuild the file name or look for its
 * ".script" ending. Menu's horn frames are static and outlive a run, so a test that reads them
 * must reset them first.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SimFixture.h"
#include "engine/input/InputState.h"

using simtest::menu_scenes;
using simtest::run_sim;

namespace {

TEST(ScriptRunnerTest, AJourneyThroughTheMenuHoldsEveryExpectation) {
  // ShowPopupLater opens the popup through a one-second invoke, so both checks straight after the
  // tap still see it hidden, and the two-second wait-until leaves room for it. Play stays last
  // because it loads Game, after which the Title checks would have no menu to read.
  const auto r = run_sim({}, menu_scenes, R"(# stored state first: the menu reads it when built
pref int RewardedCoins 500
pref text IsRateBtnClick ""
expect text Menu.coins "Coins : 500"
expect active Menu.panel true
expect pref RewardedCoins 500
expect pref IsRateBtnClick ""
expect pref TermsShown 0          # absent reads as 0
expect opened-count 0
tap button:Rate
expect opened "id=com.example.game"
expect opened-count 1
tap Menu.ShowPopupLater
expect active Menu.popup false
expect active PopupScreen.panel false
wait-until active Menu.popup true 2
expect active PopupScreen.panel true
expect static LevelSelection.levelNum 0
expect static TimeCounter2.value 1
tap Menu.Pick(3)
tap Menu.Play
expect scene Game
)");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "");
}

TEST(ScriptRunnerTest, FailuresNameTheLineAndWhatWasFoundAndAFailedPressEndsTheScript) {
  // No pref line is given, so the coin count reads as 0 and the text is "Coins : 0", not the 7
  // asked for.
  const auto r = run_sim({}, menu_scenes, R"(# line 1
expect text Menu.coins "Coins : 7"
expect active Menu.popup true
expect static TimeCounter2.value 0
expect text Menu.hiddenText "secret"
tap Menu.Hidden
expect pref Nowhere 1
)");
  EXPECT_EQ(r.code, 1);
  const std::string file = simtest::script_file().filename().string();
  const std::vector<std::string> want = {
      ":2: expect text Menu.coins \"Coins : 7\" — found \"Coins : 0\"",
      ":3: expect active Menu.popup true — found false",
      ":4: expect static TimeCounter2.value 0 — found 1",
      ":5: expect text Menu.hiddenText \"secret\" — found the text is not shown",
      ":6: tap Menu.Hidden — found no active button bound to Menu.Hidden",
  };
  for (const auto& w : want)
    EXPECT_NE(r.err.find(file + w), std::string::npos) << w << "\n" << r.err;
  // Nowhere is never stored and would read as 0, so that expectation would also have failed and
  // been named had the script reached it.
  EXPECT_EQ(r.err.find("Nowhere"), std::string::npos) << "the script went on after a failed tap";
}

TEST(ScriptRunnerTest, APressReachesOnlyAButtonAPlayerCouldPress) {
  struct Case {
    const char* binding;
    const char* found;
  };
  for (const Case& c : {
           // The overlay shares the button's centre and is created after it: 400 by 200 against
           // 200 by 80, so it hides the whole button. PickButton is bound with argument 3, which
           // is why asking for Pick(4) finds nothing but lists Pick(3) as active.
           Case{"Menu.Covered", "the button 'CoveredButton' is covered by 'Overlay'"},
           Case{"Menu.Locked", "the button 'LockedButton' is not interactable"},
           Case{"Menu.Hidden", "no active button bound to Menu.Hidden"},
           Case{"Menu.Pick(4)", "no active button bound to Menu.Pick(4) (active: Menu.Pick(3))"},
           Case{"Other.Play", "no active button bound to Other.Play (active: Menu.Play)"},
           Case{"button:Nope", "no active button bound to button:Nope"},
       }) {
    const auto r =
        run_sim({}, menu_scenes, std::string("tap ") + c.binding + "\nexpect scene Title\n");
    EXPECT_EQ(r.code, 1) << c.binding;
    EXPECT_NE(r.err.find(c.found), std::string::npos) << c.binding << ": " << r.err;
  }
}

TEST(ScriptRunnerTest, HoldsLastSecondsOfUnscaledTimeAtAnyFrameRate) {
  using simtest::Menu;
  for (int fps : {60, 30}) {
    // Both frames are static, so values from the 60 fps pass would otherwise carry into the 30 fps
    // one.
    Menu::horn_down_frame = Menu::horn_up_frame = 0;
    // Frozen game time must not stretch a hold: scripts count real seconds.
    const auto r = run_sim({"--fps", std::to_string(fps)}, menu_scenes,
                           "tap Menu.Freeze\nhold Menu.HornDown 0.5\nwait 0.1\n");
    EXPECT_EQ(r.code, 0) << r.err;
    // Half a second is 30 frames at 60 fps and 15 at 30 fps.
    EXPECT_EQ(Menu::horn_up_frame - Menu::horn_down_frame, static_cast<std::uint64_t>(fps / 2))
        << fps;
  }
}

TEST(ScriptRunnerTest, KeysAreHeldForTheirSecondsAndThenReleased) {
  // A scene that counts the frames on which the up key is down.
  static int frames_down = 0;
  // A local class cannot use the function's automatic variables, so the counter it raises has to
  // be static.
  struct Counter : engine::Behaviour {
    void update() override {
      if (engine::InputState::current().key(engine::Key::Up)) ++frames_down;
    }
  };
  frames_down = 0;
  const auto r = run_sim(
      {},
      [](game::SimSetup& s) {
        s.engine.add_scene("Road",
                           [](engine::Scene& sc) { sc.create("c").add_component<Counter>(); });
      },
      "key up 0.5\nwait 1\n");
  EXPECT_EQ(r.code, 0) << r.err;
  // 0.5 s at the default 60 fps is 30 frames; the one-second wait after it would add more if the
  // key stayed down.
  EXPECT_EQ(frames_down, 30);
  EXPECT_FALSE(engine::InputState::current().key(engine::Key::Up)) << "the key was not let go";
}

TEST(ScriptRunnerTest, AScriptThatCannotRunIsRefusedBeforeTheGameStarts) {
  struct Case {
    const char* lines;
    int line;  // the one refused
    const char* why;
  };
  for (const Case& c : {
           Case{"pref int RewardedCoins lots", 2, "'lots' is not a 32-bit whole number"},
           Case{"pref float X 1", 2, "pref takes int or text"},
           Case{"wait", 2, "expected: wait SECONDS"},
           Case{"wait -1", 2, "'-1' is not a number of seconds"},
           Case{"jump 3", 2, "unknown command 'jump'"},
           Case{"tap Play", 2, "is not a binding"},
           Case{"expect active Menu.panel maybe", 2, "'active' takes true or false"},
           Case{"expect colour Menu.panel red", 2, "unknown condition 'colour'"},
           Case{"expect text Menu.coins \"open", 2, "a quoted value is not closed"},
           Case{"wait-until scene Game", 2, "expected: wait-until CONDITION TIMEOUT"},
           Case{"key q 1", 2, "unknown key 'q'"},
           Case{"wait 1\npref int RewardedCoins 5", 3, "must come before the first wait"},
           Case{"start-mission 0", 2, "'0' is not a mission number"},
           Case{"open-mission 2 car 3", 2, "expected: open-mission N [truck T]"},
           Case{"include nowhere.sw", 2, "cannot read"},
       }) {
    const auto r = run_sim({}, menu_scenes, std::string("# setup\n") + c.lines + "\n");
    EXPECT_EQ(r.code, 2) << c.lines;
    EXPECT_NE(r.err.find(".script:" + std::to_string(c.line) + ": "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.why), std::string::npos) << c.lines << ": " << r.err;
  }
}

// An included file's lines run in its place, and a failure there names that file and line; a
// file that includes itself is refused before the game starts.
TEST(ScriptRunnerTest, IncludedLinesRunInPlaceAndReportTheirOwnFile) {
  // The include line gives only a file name, so the part has to sit in the script's own folder.
  const std::filesystem::path dir = simtest::script_file().parent_path();
  const std::filesystem::path part = dir / ("sw-part-" + std::to_string(::getpid()) + ".sw");
  // The unnamed stream closes at the end of this statement, so the text is on disk before the run
  // reads it.
  std::ofstream(part) << "tap Menu.ShowPopupLater\nexpect active Menu.popup true\n";
  // The part's second line fails because the popup needs a second to open. A failed expectation
  // does not end the script, so the wait-until then sees the popup and the last line fails in
  // turn. That line is still number 3: included lines do not shift the including file's count.
  const auto r =
      run_sim({}, menu_scenes,
              "include " + part.filename().string() +
                  "\nwait-until active Menu.popup true 2\nexpect active Menu.popup false\n");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find(part.string() + ":2: expect active Menu.popup true — found false"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find(".script:3: expect active Menu.popup false — found true"), std::string::npos)
      << r.err;

  // Opening the stream again truncates the part, leaving a single line that includes itself.
  std::ofstream(part) << "include " << part.filename().string() << "\n";
  const auto loop = run_sim({}, menu_scenes, "include " + part.filename().string() + "\n");
  EXPECT_EQ(loop.code, 2);
  EXPECT_NE(loop.err.find("includes nest too deep"), std::string::npos) << loop.err;
  std::filesystem::remove(part);
}

TEST(ScriptRunnerTest, AScriptCutShortByTheFrameLimitFails) {
  const auto r = run_sim({"--frames", "30"}, menu_scenes, "wait 10\nexpect scene Title\n");
  // Thirty frames at 60 fps is half a second, far short of the ten asked for. The unfinished wait
  // counts as the failure, so a run cut short cannot pass merely because no expectation had failed
  // yet.
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find(":1: wait 10 — found the run's limit came first"), std::string::npos)
      << r.err;
}

}  // namespace
