// uReplay -- the one runner of replay scripts.
#include "tools/replay/uReplay.h"

#include <cmath>
#include <istream>
#include <limits>
#include <ostream>
#include <sstream>

#include "tools/cli/uToolIO.h"

TReplay::TReplay() {
  FHost.SetFrequency(ReplayTicksPerSecond);
  FHost.SetCounter(0);
  FForm.FormCreate();
  FForm.SetSoundTap(&FRecorder);
}

// AJson is set only by a line of frames. Focus lines and the recording's own lines leave it
// untouched, which is how RunText knows to skip them.
bool TReplay::RunLine(std::string_view AText, std::string& AJson, std::string& AError,
                      std::int64_t ANumber) {
  TScriptLine Line;
  if (!ParseScriptLine(AText, Line, AError)) return false;
  switch (Line.Kind) {
    case skNothing:
      return true;
    case skFocus:
      FHost.SetFocused(Line.Focused);
      return true;
    case skFrames:
      break;
    case skRecording:
    case skCounter:
    case skCheck:
    case skEnd:
      return RecordingLine(Line, AError, ANumber);
  }
  if (FEnded) {
    AError = "frames after the recording's end";
    return false;
  }
  if (FCounterNamed && !Line.InTicks) {
    AError = "a step in seconds where the counter is named: write it in ticks (\"Kt\")";
    return false;
  }
  // The counter starts at 0 and only grows; it must still hold the end.
  const std::int64_t Room = std::numeric_limits<std::int64_t>::max() - FHost.Counter();
  // Dividing avoids a product that could overflow. With room for 100 ticks and a step of 30, 100 /
  // 30 is 3: three frames pass and four are refused. A step of 0 never moves the counter, so it
  // needs no test.
  if (Line.Ticks > 0 && Line.Count > Room / Line.Ticks) {
    AError = std::to_string(Line.Count) + " frames of this step take the counter beyond its range";
    return false;
  }

  // A line names all the keys held during its frames; none carry over from the line before.
  FHost.ReleaseAllKeys();
  for (const int Key : Line.Keys) FHost.SetKey(Key, true);
  // Marks where this line's sounds begin in the recorder's list; Sounds() reads from here.
  FLineCalls = FRecorder.Calls().size();
  // A window that closes midway leaves the line's other frames unplayed, so FFrames may fall short
  // of what the script names.
  for (std::int64_t i = 0; i < Line.Count && !FHost.Closed(); ++i) {
    if (FWatch) FWatch->BeforeFrame();
    FHost.Advance(Line.Ticks);
    bool Done = true;
    FForm.AppIdle(Done);
    ++FFrames;
    if (FWatch) FWatch->AfterFrame(Done);
    WriteSoundBlocks();
  }
  AJson = StateJson(ANumber);
  return true;
}

bool TReplay::RecordingLine(const TScriptLine& ALine, std::string& AError, std::int64_t ANumber) {
  switch (ALine.Kind) {
    case skRecording:
      if (ALine.Number != RecordingVersion) {
        AError = "a recording of version " + std::to_string(ALine.Number) +
                 "; this program reads version " + std::to_string(RecordingVersion);
        return false;
      }
      FRecording = true;
      return true;
    case skCounter:
      if (FFrames > 0) {
        AError = "the counter named after the first frame";
        return false;
      }
      FHost.SetFrequency(ALine.Number);
      // The form keeps a frequency of its own, which has to agree with the host's.
      FForm.FFreq = ALine.Number;
      FCounterNamed = true;
      return true;
    default:
      break;
  }
  // A check, or the end.
  if (FEnded) {
    AError = "a line after the recording's end";
    return false;
  }
  // Noted even when checks are off, since RunLine and RecordingVerdict depend on it.
  FEnded = ALine.Kind == skEnd;
  if (!FChecking) return true;
  // Compared before the digest, which takes in FFrames as well: a wrong count would otherwise show
  // up only as a differing state.
  if (ALine.Number != FFrames) {
    AError = "the recording says " + std::to_string(ALine.Number) + " frames here, the game ran " +
             std::to_string(FFrames) + (FHost.Closed() ? " (its window closed)" : "") +
             AsRecordedSince();
    return false;
  }
  if (StateDigest(FForm, FFrames, FDigestScratch) != ALine.Digest) {
    AError = "the state after frame " + std::to_string(FFrames) + " differs from the recording's" +
             AsRecordedSince();
    return false;
  }
  // The last good check narrows a later difference down to the frames after it.
  FMatched = FFrames;
  FMatchedLine = ANumber;
  return true;
}

std::string TReplay::AsRecordedSince() const {
  if (FMatched < 0) return "; no earlier check";
  return "; it was as recorded after frame " + std::to_string(FMatched) + " (line " +
         std::to_string(FMatchedLine) + ")";
}

std::string TReplay::RecordingVerdict() const {
  if (!FRecording) return "not a recording (its first line is not \"recording N\")";
  if (FEnded) return {};
  std::string Verdict = "incomplete: ";
  Verdict += FCut ? "cut in line " + std::to_string(FLastLine + 1)
                  : "no end line after line " + std::to_string(FLastLine);
  Verdict += ", " + std::to_string(FFrames) + " frames played";
  if (FMatched >= 0) Verdict += AsRecordedSince();
  return Verdict;
}

void TReplay::WriteSoundBlocks() {
  if (FSoundOut == nullptr) return;
  // Counted from the whole game time and not step by step, so rounding does not add up. Time for
  // two and a half blocks gives 2; the half waits for a later frame.
  const auto Due =
      static_cast<std::int64_t>(std::floor(FForm.FGameTime * SampleRate / SoundBlockSamples));
  std::int16_t Block[SoundBlockSamples];
  unsigned char Bytes[2 * SoundBlockSamples];
  while (FBlocksWritten < Due) {
    FForm.SoundEngine()->FillBuffer(Block, SoundBlockSamples);
    for (int i = 0; i < SoundBlockSamples; ++i) {
      // Low byte first on any machine: a sample of -2 is 0xFFFE and goes out as FE, FF.
      const auto U = static_cast<std::uint16_t>(Block[i]);
      Bytes[2 * i] = static_cast<unsigned char>(U & 0xFF);
      Bytes[2 * i + 1] = static_cast<unsigned char>(U >> 8);
    }
    FSoundOut->write(reinterpret_cast<const char*>(Bytes), sizeof Bytes);
    ++FBlocksWritten;
  }
}

std::vector<std::string> TReplay::Sounds() const {
  std::vector<std::string> Texts;
  const std::vector<TTriggerCall>& All = FRecorder.Calls();
  for (std::size_t i = FLineCalls; i < All.size(); ++i)
    if (!All[i].Repeats) Texts.push_back(All[i].Text);
  return Texts;
}

void TReplay::ClearSounds() {
  FRecorder.Clear();
  // The mark goes back with the list, or Sounds() would start beyond its new calls.
  FLineCalls = 0;
}

std::string TReplay::StateJson(std::int64_t ALineNumber) const {
  return ::StateJson({ALineNumber, FFrames, &FForm, Sounds(), FHost.Closed()});
}

bool TReplay::Run(std::istream& AScript, const TAfterLine& AAfterLine, std::string& AError) {
  std::string Text, Json, Error;
  TLineReader Reader(AScript);
  // A recording's check and end lines follow the frame that closed the
  // window.
  while (!FHost.Closed() || FRecording) {
    const TLineReader::TResult Read = Reader.Next(Text);
    if (Read == TLineReader::lrTooLong) {
      AError = Reader.Why(Read, "the script");
      return false;
    }
    if (Read != TLineReader::lrLine) break;
    const std::int64_t Number = Reader.Number();
    // A recording is written line by line: a last line with no line end
    // was cut off there, and is not played.
    if (FRecording && AScript.eof()) {
      // Not an error: Run still returns true, and RecordingVerdict tells of the cut.
      FCut = true;
      break;
    }
    FLastLine = Number;
    Json.clear();
    if (!RunLine(Text, Json, Error, Number)) {
      AError = "line " + std::to_string(Number) + ": " + Error;
      return false;
    }
    // Called after each line that ran, also with an empty Json; answering false stops the script
    // without an error.
    if (!AAfterLine(Number, Text, Json)) break;
  }
  return true;
}

std::vector<std::string> TReplay::RunText(std::string_view AScript, std::string* AError) {
  std::istringstream Script{std::string(AScript)};
  std::vector<std::string> Lines;
  std::string Error;
  const bool Ok = Run(
      Script,
      [&](std::int64_t, std::string_view, std::string_view AJson) {
        if (!AJson.empty()) Lines.emplace_back(AJson);
        return true;
      },
      Error);
  if (AError) *AError = Ok ? "" : Error;
  // After an error these are still the states of the lines that ran before it.
  return Lines;
}
