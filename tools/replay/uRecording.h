// uRecording -- a game played in the program, written down as it goes, and
// played back. A recording is a replay script (see uReplayScript) of what
// each frame took in: its step in counter ticks, the focus, the keys as
// read; a held key is one line. The same code records and plays on every
// backend, above the host:
//   TRecordingHost  stands in front of the real host while recording: a
//                   counter of RecordingFrequency ticks a second, and frames
//                   paced to its ticks where the host can sleep;
//   TRecorder       hears each frame and writes the file, flushed about
//                   once a second with a check of the state, and completed
//                   with the end line when the run ends;
//   TPlayer         reads a recording whole and plays it in the window at
//                   its own pace through a TPlaybackHost, which answers
//                   with the recording's counter, keys and focus.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/Unit1.h"
#include "platform/uApplication.h"
#include "platform/uHost.h"

// The recording's counter: ticks a second. A divisor of common display
// rates, so a browser's frames take whole, mostly equal steps.
constexpr std::int64_t RecordingFrequency = 120;

// The host while recording: the real one, but for a counter of
// RecordingFrequency ticks a second that never runs back, and a sleep that
// lasts to its next tick, so that frames come at its rate and take one tick
// each while the machine keeps up.
class TRecordingHost : public THost {
 public:
  explicit TRecordingHost(THost& AReal);

  bool QueryPerformanceCounter(std::int64_t& ACount) override;
  bool QueryPerformanceFrequency(std::int64_t& AFreq) override;
  std::int16_t GetAsyncKeyState(int AKey) override { return FReal.GetAsyncKeyState(AKey); }
  void Sleep(std::uint32_t AMilliseconds) override;
  bool Focused() override { return FReal.Focused(); }
  TGamepadState Gamepad() override { return FReal.Gamepad(); }
  void Close() override { FReal.Close(); }
  char DecimalSeparator() override { return FReal.DecimalSeparator(); }
  TWaveOut* WaveOut() override { return FReal.WaveOut(); }

 private:
  // The real counter's time since the start, in our ticks.
  std::int64_t Now();

  THost& FReal;
  std::int64_t FRealFreq = 0;
  std::int64_t FRealStart = 0;
  std::int64_t FLast = 0;   // never runs back
  bool FSleepWorks = true;  // a host whose sleep returns at once is not paced
};

// Writes each frame into a file. Open, then hand it to the form.
class TRecorder : public TFrameTap {
 public:
  TRecorder() = default;
  ~TRecorder() override;
  TRecorder(const TRecorder&) = delete;
  TRecorder& operator=(const TRecorder&) = delete;

  // Creates AName and writes the head. False with AError (one line) when
  // it cannot be created or written.
  bool Open(const std::string& AName, const std::string& AComment, std::string& AError);
  // The form whose counter it names and whose state its checks digest;
  // from then on it records.
  void Attach(TForm1& AForm);

  void FrameRan(const TFrameInput& AInput) override;
  // Writes the last run and the end line, and closes the file.
  void RunEnds() override;

  std::int64_t Frames() const { return FFrames; }

 private:
  void EndRun();
  // The run so far, then AWord ("check", "end") with the frames and the
  // state's digest, all flushed to the file.
  void WriteDigestLine(const char* AWord);
  void Append(const char* AText, int ALength);
  void Flush();
  void Fail(const char* AWhat);

  std::FILE* FFile = nullptr;
  std::string FName;
  TForm1* FForm = nullptr;
  std::string FBuffer;   // lines not yet written
  std::string FScratch;  // the state line, for its digest
  TFrameInput FRun;      // the frames of the current line
  std::int64_t FRunCount = 0;
  bool FFocused = true;  // as the lines so far leave it
  std::int64_t FFrames = 0;
  std::int64_t FFrequency = 0;  // the form's counter, ticks a second
  std::int64_t FTicks = 0;      // since the start
  std::int64_t FNextFlush = 0;  // in ticks
};

// One line of a recording's frames, as the player keeps it.
struct TRecordedRun {
  std::int64_t Count = 0;
  std::int64_t Ticks = 0;
  bool Focused = true;
  std::uint8_t Keys = 0;  // TPolledKey bits
};

struct TRecordedCheck {
  std::int64_t Frames = 0;
  std::uint64_t Digest = 0;
};

// A recording read whole.
struct TRecording {
  std::int64_t Frequency = 0;
  std::vector<TRecordedRun> Runs;
  std::vector<TRecordedCheck> Checks;  // the end line last, when there is one
  bool Ended = false;
};

// Reads AName. False with AError (one line, naming the line) when it cannot
// be read or is not a recording. A last line cut off is left out.
bool ReadRecording(const std::string& AName, TRecording& ARecording, std::string& AError);

// The host while a recording plays: its counter, keys and focus; the real
// host for the rest. Escape is the real keyboard's, while the window has
// the focus; the recording's own Escape ends it without closing anything.
class TPlaybackHost : public THost {
 public:
  explicit TPlaybackHost(THost& AReal) : FReal(AReal) {}

  void SetFrequency(std::int64_t AFreq) { FFreq = AFreq; }
  // The next frame's input: the counter advances by its ticks.
  void Load(const TRecordedRun& ARun);

  bool QueryPerformanceCounter(std::int64_t& ACount) override;
  bool QueryPerformanceFrequency(std::int64_t& AFreq) override;
  std::int16_t GetAsyncKeyState(int AKey) override;
  void Sleep(std::uint32_t AMilliseconds) override { FReal.Sleep(AMilliseconds); }
  bool Focused() override { return FFocused; }
  void Close() override;
  char DecimalSeparator() override { return FReal.DecimalSeparator(); }
  TWaveOut* WaveOut() override { return FReal.WaveOut(); }

  // The recording's Escape closed its window.
  bool RecordedClose() const { return FRecordedClose; }

 private:
  THost& FReal;
  std::int64_t FFreq = 0;
  std::int64_t FCounter = 0;
  std::uint8_t FKeys = 0;
  bool FFocused = true;
  bool FRealEscape = false;
  bool FRecordedClose = false;
};

// Plays a recording in the form's window at the pace it was recorded; then
// the title screen and the real keyboard again, or the program closes.
class TPlayer : public TFrameTap {
 public:
  TPlayer(TRecording ARecording, bool AExitAtEnd)
      : FRecording(std::move(ARecording)), FExitAtEnd(AExitAtEnd) {}

  // Takes over the form's frames; AApplication's idle event runs them.
  void Start(TApplication& AApplication, TForm1& AForm);

  void FrameRan(const TFrameInput& AInput) override;

 private:
  void Idle(bool& ADone);
  void Finish();

  TRecording FRecording;
  bool FExitAtEnd;
  TApplication* FApplication = nullptr;
  TForm1* FForm = nullptr;
  THost* FReal = nullptr;
  std::optional<TPlaybackHost> FHost;  // made at Start, over the real host
  std::size_t FRun = 0;                // the run being played
  std::int64_t FInRun = 0;             // frames of it played
  std::size_t FCheck = 0;              // the next check
  std::int64_t FFrames = 0;
  std::int64_t FTicks = 0;  // of the frames played
  std::int64_t FRealFreq = 0, FRealStart = 0;
  bool FPlaying = false;
  bool FDiffered = false;
  std::string FScratch;
};
