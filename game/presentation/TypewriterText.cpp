#include "game/presentation/TypewriterText.h"

#include "game/presentation/Utf8Letters.h"

namespace game {

namespace {
constexpr double kFirstLetterDelay = 0.05;  // seconds after the widget is cleared
constexpr double kLetterStep = 0.07;        // seconds per 16-bit code unit
constexpr double kClosingPause = 0.6;       // seconds after the last letter's step
}  // namespace

TypewriterText::TypewriterText() {
  bind_operation("StartInstruction", &TypewriterText::StartInstruction);
  bind_operation("PlaySound", &TypewriterText::PlaySound);
  bind_operation("StopSound", &TypewriterText::StopSound);
}

void TypewriterText::StartInstruction(std::string levelInstruction) {
  typerRef = start_routine(Typer(std::move(levelInstruction)));
  PlaySound();
}

void TypewriterText::PlaySound() {
  ac->set_clip(sound);
  ac->play();
}

void TypewriterText::StopSound() {
  ac->stop();
}

engine::Routine TypewriterText::Typer(std::string instruction) {
  instructionText->set_text("");
  co_await engine::wait_seconds(kFirstLetterDelay);
  for (const Utf8Letter& letter : utf8_letters(instruction)) {
    // Appended to what the widget shows now: a caller may have changed it meanwhile.
    instructionText->set_text(instructionText->text() + letter.bytes);
    for (int unit = 0; unit < letter.units; ++unit) co_await engine::wait_seconds(kLetterStep);
  }
  co_await engine::wait_seconds(kClosingPause);
  FinishText();
}

}  // namespace game
