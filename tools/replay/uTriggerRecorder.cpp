// uTriggerRecorder -- each call written down, then passed on.
#include "tools/replay/uTriggerRecorder.h"

#include "tools/cli/uNumberText.h"

// Stores each trigger as text with the frame count at that moment, then makes the same call on
// Next(), repeated hum calls included.
void TTriggerRecorder::Add(std::string AText, bool ARepeats) {
  FCalls.push_back({FFrames, std::move(AText), ARepeats});
}

void TTriggerRecorder::PlayStep() {
  Add("PlayStep");
  Next().PlayStep();
}

void TTriggerRecorder::PlayJump() {
  Add("PlayJump");
  Next().PlayJump();
}

void TTriggerRecorder::PlayPlasma() {
  Add("PlayPlasma");
  Next().PlayPlasma();
}

void TTriggerRecorder::PlayZapDeath() {
  Add("PlayZapDeath");
  Next().PlayZapDeath();
}

void TTriggerRecorder::PlayBeep(double AFreq) {
  // The shortest text that reads back to the same frequency.
  std::string Entry = "PlayBeep(";
  AppendShortest(Entry, AFreq);
  Add(Entry + ")");
  Next().PlayBeep(AFreq);
}

void TTriggerRecorder::SetElevatorHum(bool AActive) {
  // The comparison has to come before FHumOn takes the new level, or each call would count as a
  // repeat. FHumOn starts false, so a first call with false is a repeat and one with true is not.
  Add(AActive ? "SetElevatorHum(true)" : "SetElevatorHum(false)", AActive == FHumOn);
  FHumOn = AActive;
  Next().SetElevatorHum(AActive);
}

void TTriggerRecorder::Speak(TSpeechPhrase APhrase) {
  Add("Speak(" + std::string(PhraseName(APhrase)) + ")");
  Next().Speak(APhrase);
}
