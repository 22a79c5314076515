// The on-screen controls' layout across a restart of the real program on its saved store.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ProgramRun.h"

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

const fs::path kScripts = fs::path(SKIPWAGON_SOURCE_DIR) / "tests" / "game" / "sim" / "restart";

TEST(ControlsLayoutRestartTest, AControlMovedInTheLayoutModeIsThereInTheNextRunsMission) {
  const auto run =
      test::run_program(test::program("skipwagon-sim"),
                        {"--script", (kScripts / "controls_layout_restart.sw").string()});
  ASSERT_EQ(run.code, 0) << run.err;
  const auto state = nlohmann::json::parse(run.out);
  ASSERT_EQ(state["scene"], "GamePlay");
  const auto& controls = state["controls"];
  // Canvas units, [x, y, width, height] from the top-left of the 1920×1080 HUD. The horn was
  // 200×140 with its bottom right corner 340 left of and 300 above the screen's; moved 120
  // left and 80 up, made 10 % larger and mirrored, its bottom left corner is 460 right of and
  // 380 above the screen's bottom left.
  EXPECT_EQ(controls["Horn"], nlohmann::json({460, 546, 220, 154}));
  // The rest only mirrored: the steering buttons at the bottom right, "<" left of ">", the
  // accelerator in the bottom left corner under the left thumb.
  EXPECT_EQ(controls["SteerLeft"], nlohmann::json({1440, 840, 200, 200}));
  EXPECT_EQ(controls["SteerRight"], nlohmann::json({1680, 840, 200, 200}));
  EXPECT_EQ(controls["Accelerate"], nlohmann::json({50, 740, 200, 300}));
}

}  // namespace
