// uReplay -- runs the game's own frame code from a script of held keys and
// time steps (see uReplayScript), on the scripted host, and reports the
// state after each frames line as a JSON line (see uReplayState).
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "app/Unit1.h"
#include "platform/scripted/uScriptedHost.h"
#include "tools/replay/uReplayScript.h"
#include "tools/replay/uReplayState.h"
#include "tools/replay/uTriggerRecorder.h"

// Watches each frame a replay runs, for a checker of the rules' promises:
// BeforeFrame with the line's keys held, just before the counter steps;
// AfterFrame once the frame loop has returned, with the Done it gave back
// (set true before the call).
class TFrameWatch {
 public:
  virtual ~TFrameWatch() = default;
  virtual void BeforeFrame() = 0;
  virtual void AfterFrame(bool ADone) = 0;
};

class TReplay {
 public:
  // The game as the program builds it once its window exists: the title
  // state, the facility built, the counter at 0, no audio device; the
  // recorder in front of the engine.
  TReplay();

  // Called after each line that ran: ANumber counts every line of the
  // script from 1; AJson is the state after a frames line, empty after any
  // other. Returning false ends the run there (an output that failed, say).
  using TAfterLine =
      std::function<bool(std::int64_t ANumber, std::string_view ALine, std::string_view AJson)>;

  // Runs AScript line by line until its end, the window closing or the
  // hook's word. False, with AError ("line N: ..."), at a malformed line
  // (one longer than TLineReader::MaxBytes included), before any frame of
  // it runs. A script that cannot be read ends the run: AScript tells.
  bool Run(std::istream& AScript, const TAfterLine& AAfterLine, std::string& AError);

  // From now on a recording's check and end lines are compared with the
  // state as it is played: the first that differs ends the run, and Run
  // fails with it (AError then starts "line N: ").
  void CheckRecording() { FChecking = true; }
  // After Run, for a recording: what a check found, in one line; empty
  // when the recording is whole and played as recorded.
  std::string RecordingVerdict() const;
  // The script declared itself a recording.
  bool IsRecording() const { return FRecording; }

  // Runs script text as Run does and returns its JSON lines. On a
  // malformed line AError names it and the lines run so far are returned.
  std::vector<std::string> RunText(std::string_view AScript, std::string* AError = nullptr);

  // From now on, the engine's output as raw 16-bit little-endian samples,
  // block by block as the game's time passes (nullptr: none).
  void WriteSoundTo(std::ostream* ASound) { FSoundOut = ASound; }

  // From now on each frame is shown to AWatch (nullptr: to none).
  void WatchFrames(TFrameWatch* AWatch) { FWatch = AWatch; }
  // From now on no trigger call is written down (Sounds stays empty), so
  // that a frame allocates nothing of the replay's own.
  void StopRecordingSounds() { FForm.SetSoundTap(nullptr); }

  // The JSON state line for the current state.
  std::string StateJson(std::int64_t ALineNumber) const;

  TForm1& Form() { return FForm; }
  // Every trigger call since the last ClearSounds, each with its frame.
  const std::vector<TTriggerCall>& Calls() const { return FRecorder.Calls(); }
  // The trigger calls of the last frames line, the hum only where it changed.
  std::vector<std::string> Sounds() const;
  void ClearSounds();

  TScriptedHost& Host() { return FHost; }
  bool Closed() const { return FHost.Closed(); }
  std::int64_t Frames() const { return FFrames; }

 private:
  bool RunLine(std::string_view AText, std::string& AJson, std::string& AError,
               std::int64_t ANumber);
  bool RecordingLine(const TScriptLine& ALine, std::string& AError, std::int64_t ANumber);
  std::string AsRecordedSince() const;
  void WriteSoundBlocks();

  // In this order: the recorder reads the frame count, and the window
  // holds the recorder until it is destroyed.
  std::int64_t FFrames = 0;
  TScriptedHost FHost;
  TTriggerRecorder FRecorder{FFrames};
  TForm1 FForm{FHost};
  std::size_t FLineCalls = 0;  // where the last frames line's calls begin
  std::ostream* FSoundOut = nullptr;
  std::int64_t FBlocksWritten = 0;
  TFrameWatch* FWatch = nullptr;

  // A recording's own lines.
  bool FRecording = false;
  bool FCounterNamed = false;
  bool FChecking = false;
  bool FEnded = false;
  bool FCut = false;           // its last line had no end: it was cut there
  std::int64_t FMatched = -1;  // frames after which a check last held
  std::int64_t FMatchedLine = 0;
  int FLastLine = 0;  // the last whole line run
  std::string FDigestScratch;
};
