// uRecording -- writing a game down as it is played, and playing it back.
#include "tools/replay/uRecording.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "platform/uVirtualKeys.h"
#include "tools/cli/uToolIO.h"
#include "tools/replay/uReplayScript.h"
#include "tools/replay/uReplayState.h"

namespace {

// The keys a recording names for each polled key, in the order they are
// written.
struct TPolledName {
  TPolledKey Bit;
  int Key;
};
constexpr TPolledName PolledKeys[] = {
    {pkLeft, VK_LEFT},  {pkRight, VK_RIGHT}, {pkUp, VK_UP},        {pkDown, VK_DOWN},
    {pkJump, VK_SPACE}, {pkComp, VK_TAB},    {pkEnter, VK_RETURN}, {pkEscape, VK_ESCAPE},
};

// The keys the game reads; the player answers them from the recording.
constexpr int GameKeys[] = {VK_LEFT, VK_RIGHT, VK_UP,      VK_DOWN, VK_A, VK_D,      VK_W,
                            VK_S,    VK_SPACE, VK_CONTROL, VK_TAB,  VK_P, VK_RETURN, VK_ESCAPE};

// ATicks of a counter of AFrom ticks a second as ticks of ATo, rounded
// towards zero; in two parts, so that no product leaves 64 bits for any
// ATo up to 2^31.
std::int64_t Rescale(std::int64_t ATicks, std::int64_t AFrom, std::int64_t ATo) {
  // The remainder is below AFrom, so its product with ATo stays below AFrom * ATo. For 15,000,000
  // ticks at 10,000,000 a second to 120 a second, the whole second gives 120 and the other
  // 5,000,000 ticks give 60, so 180. AFrom must not be zero; both callers check that first.
  return ATicks / AFrom * ATo + ATicks % AFrom * ATo / AFrom;
}

}  // namespace

// ---- Recording --------------------------------------------------------------

TRecordingHost::TRecordingHost(THost& AReal) : FReal(AReal) {
  if (!FReal.QueryPerformanceFrequency(FRealFreq)) FRealFreq = 0;
  // Now() subtracts this start, so the recording's counter begins near zero whatever the real
  // counter stands at.
  FReal.QueryPerformanceCounter(FRealStart);
}

std::int64_t TRecordingHost::Now() {
  if (FRealFreq <= 0) return FLast + 1;  // no real counter: a tick a frame
  std::int64_t Real = 0;
  FReal.QueryPerformanceCounter(Real);
  // Should the real counter step back, the count stays at FLast instead of falling below a value
  // already handed out.
  return std::max(FLast, Rescale(Real - FRealStart, FRealFreq, RecordingFrequency));
}

bool TRecordingHost::QueryPerformanceCounter(std::int64_t& ACount) {
  // FLast moves only here. Sleep calls Now() as well but leaves FLast alone, and so can tell
  // whether a tick has passed since the last count handed out.
  FLast = Now();
  ACount = FLast;
  return true;
}

bool TRecordingHost::QueryPerformanceFrequency(std::int64_t& AFreq) {
  AFreq = RecordingFrequency;
  return true;
}

void TRecordingHost::Sleep(std::uint32_t AMilliseconds) {
  FReal.Sleep(AMilliseconds);
  if (!FSleepWorks || FRealFreq <= 0) return;
  // On to the counter's next tick, a millisecond at a time.
  for (int i = 0; i < 100 && Now() <= FLast; ++i) {
    std::int64_t Before = 0, After = 0;
    FReal.QueryPerformanceCounter(Before);
    FReal.Sleep(1);
    FReal.QueryPerformanceCounter(After);
    // With a real counter of 10,000,000 a second, 4,999 ticks make 9,998,000 and count as no
    // sleep, while 5,000 ticks pass. One short sleep turns the pacing off for the rest of the
    // recording.
    if ((After - Before) * 2000 < FRealFreq) {  // under half a millisecond: it does not sleep
      FSleepWorks = false;
      return;
    }
  }
}

TRecorder::~TRecorder() {
  // Reached with an open file only when RunEnds did not close it: the file then has no end line,
  // and lines still in FBuffer are lost.
  if (FFile != nullptr) std::fclose(FFile);
}

bool TRecorder::Open(const std::string& AName, const std::string& AComment, std::string& AError) {
  FName = AName;
  FFile = std::fopen(AName.c_str(), "wb");
  if (FFile == nullptr) {
    AError = "cannot create the recording " + QuotedWord(AName) + ": " + std::strerror(errno);
    return false;
  }
  FBuffer.reserve(1 << 16);
  FScratch.reserve(1 << 14);
  const std::string Head =
      "recording " + std::to_string(RecordingVersion) + "\n# " + AComment + "\n";
  // The head goes straight to the file and not through FBuffer, so a place that cannot be written
  // shows up here, in AError, before any frame is recorded. AComment must be a single line, since
  // only its start gets the "# ".
  if (std::fwrite(Head.data(), 1, Head.size(), FFile) != Head.size() || std::fflush(FFile) != 0) {
    AError = "cannot write the recording " + QuotedWord(AName) + ": " + std::strerror(errno);
    std::fclose(std::exchange(FFile, nullptr));
    return false;
  }
  return true;
}

// Must come before the first frame to be recorded: FrameRan ignores frames while there is no form,
// and ReadRecording refuses a counter line after the first run. The line waits in FBuffer for the
// first flush.
void TRecorder::Attach(TForm1& AForm) {
  FForm = &AForm;
  FFrequency = AForm.FFreq;
  char Line[48];
  Append(Line,
         std::snprintf(Line, sizeof Line, "counter %lld\n", static_cast<long long>(FFrequency)));
  FNextFlush = std::max<std::int64_t>(FFrequency, 1);
}

void TRecorder::FrameRan(const TFrameInput& AInput) {
  if (FFile == nullptr || FForm == nullptr) return;
  // Frames with equal input share a line: five frames of one tick with no key down become "5 1t
  // -". A frame that differs first closes the old run, then opens a new one with its own input.
  if (FRunCount > 0 &&
      (AInput.Ticks != FRun.Ticks || AInput.Focused != FRun.Focused || AInput.Keys != FRun.Keys))
    EndRun();
  if (FRunCount == 0) FRun = AInput;
  ++FRunCount;
  ++FFrames;
  FTicks += AInput.Ticks;
  // About once a second of play: what was played so far, and the state it
  // led to, reach the file.
  if (FTicks >= FNextFlush) {
    // This frame is already counted, so the check covers it too. The next mark is set from FTicks,
    // not from the old mark: at 120 ticks a second, one step of 500 ticks from the start gives a
    // single check, and the next is due at 620.
    WriteDigestLine("check");
    FNextFlush = FTicks + std::max<std::int64_t>(FFrequency, 1);
  }
}

void TRecorder::EndRun() {
  if (FRunCount == 0) return;
  // The focus gets a line only when it changes. Writer and reader both begin with the focus on, so
  // a recording without focus lines was focused throughout.
  if (FRun.Focused != FFocused) {
    FFocused = FRun.Focused;
    Append(FFocused ? "focus on\n" : "focus off\n", FFocused ? 9 : 10);
  }
  char Line[96];
  // The numbers and their separators take at most 43 of the 96 characters. The key names are
  // copied in behind them with no length check, so a new polled key or a longer name must still
  // fit in the rest.
  int Length = std::snprintf(Line, sizeof Line, "%lld %lldt ", static_cast<long long>(FRunCount),
                             static_cast<long long>(FRun.Ticks));
  bool Any = false;
  for (const TPolledName& P : PolledKeys) {
    if ((FRun.Keys & P.Bit) == 0) continue;
    const std::string_view Name = KeyName(P.Key);
    if (Any) Line[Length++] = '+';
    std::memcpy(Line + Length, Name.data(), Name.size());
    Length += static_cast<int>(Name.size());
    Any = true;
  }
  if (!Any) Line[Length++] = '-';
  Line[Length++] = '\n';
  Append(Line, Length);
  // A zero count makes the next frame open a new run, even with the same input; a key held across
  // a check is therefore split over two lines.
  FRunCount = 0;
}

void TRecorder::Append(const char* AText, int ALength) {
  FBuffer.append(AText, static_cast<std::size_t>(ALength));
}

void TRecorder::Flush() {
  if (FFile == nullptr) return;
  const bool Written = std::fwrite(FBuffer.data(), 1, FBuffer.size(), FFile) == FBuffer.size();
  FBuffer.clear();
  // Fail closes the file and clears FFile, so whoever calls Flush, directly or through
  // WriteDigestLine, must look at FFile again before using it.
  if (!Written || std::fflush(FFile) != 0) Fail("write");
}

void TRecorder::WriteDigestLine(const char* AWord) {
  // The open run goes out first, so that the frames in the lines above add up to the FFrames named
  // in this one.
  EndRun();
  char Line[64];
  const int Length =
      std::snprintf(Line, sizeof Line, "%s %lld %016llx\n", AWord, static_cast<long long>(FFrames),
                    static_cast<unsigned long long>(StateDigest(*FForm, FFrames, FScratch)));
  Append(Line, Length);
  Flush();
}

void TRecorder::Fail(const char* AWhat) {
  // The message comes before fclose, which could change errno.
  std::fprintf(stderr, "korvandel: cannot %s the recording %s (%s); the game goes on unrecorded\n",
               AWhat, QuotedWord(FName).c_str(), std::strerror(errno));
  std::fclose(FFile);
  FFile = nullptr;
}

void TRecorder::RunEnds() {
  if (FFile == nullptr || FForm == nullptr) return;
  WriteDigestLine("end");
  // The flush inside WriteDigestLine may have failed and closed the file already.
  if (FFile == nullptr) return;
  if (std::fclose(std::exchange(FFile, nullptr)) != 0)
    std::fprintf(stderr, "korvandel: cannot write the recording %s (%s)\n",
                 QuotedWord(FName).c_str(), std::strerror(errno));
}

// ---- Reading ------------------------------------------------------------------

bool ReadRecording(const std::string& AName, TRecording& ARecording, std::string& AError) {
  std::ifstream File(AName, std::ios::binary);
  if (!File) {
    AError = "cannot read the recording " + QuotedWord(AName);
    return false;
  }
  // Cleared only once the file is open: a name that cannot be opened leaves ARecording as it was,
  // while a later failure leaves the lines read so far in it.
  ARecording = {};
  bool Versioned = false, Focused = true;
  std::string Text, Error;
  std::int64_t Number = 0;
  auto Bad = [&](const std::string& AWhy) {
    AError = QuotedWord(AName) + " line " + std::to_string(Number) + ": " + AWhy;
    return false;
  };
  TLineReader Reader(File);
  while (true) {
    const TLineReader::TResult Read = Reader.Next(Text);
    Number = Reader.Number();
    if (Read == TLineReader::lrTooLong) {
      AError = QuotedWord(AName) + " " + Reader.Why(Read, QuotedWord(AName));
      return false;
    }
    if (Read != TLineReader::lrLine) break;
    // The recorder ends each line with a line end, so a last line without one may hold half a
    // number, which must not pass for a whole one.
    if (File.eof()) break;  // cut off in the middle of its last line
    TScriptLine Line;
    if (!ParseScriptLine(Text, Line, Error)) return Bad(Error);
    if (!Versioned && Line.Kind != skNothing && Line.Kind != skRecording)
      return Bad("not a recording: it starts with no \"recording N\" line");
    if (ARecording.Ended && Line.Kind != skNothing) return Bad("a line after the end");
    switch (Line.Kind) {
      case skNothing:
        break;
      case skRecording:
        if (Line.Number != RecordingVersion)
          return Bad("a recording of version " + std::to_string(Line.Number) +
                     "; this program reads version " + std::to_string(RecordingVersion));
        Versioned = true;
        break;
      case skCounter:
        // All runs share one Frequency, so it cannot change once a run has been read.
        if (!ARecording.Runs.empty()) return Bad("the counter named after the first frame");
        ARecording.Frequency = Line.Number;
        break;
      case skFocus:
        Focused = Line.Focused;
        break;
      case skFrames: {
        if (!Line.InTicks) return Bad("a step in seconds: a recording counts in ticks");
        TRecordedRun Run{Line.Count, Line.Ticks, Focused, 0};
        for (const int Key : Line.Keys) {
          bool Known = false;
          for (const TPolledName& P : PolledKeys) {
            if (P.Key == Key) {
              Run.Keys |= P.Bit;
              Known = true;
            }
          }
          // A key without a bit in Keys could not be played back; dropping it quietly would change
          // the game.
          if (!Known)
            return Bad("key " + std::string(KeyName(Key)) + " is not one a recording holds");
        }
        // A run of no frames must not reach TPlayer: FrameRan counts up before it compares with
        // Count, so it would never match zero and never leave the run.
        if (Run.Count > 0) ARecording.Runs.push_back(Run);
        break;
      }
      case skCheck:
      case skEnd:
        // The end line carries a digest too, so it is kept as the last check. A recording without
        // one is still accepted, with Ended false.
        ARecording.Checks.push_back({Line.Number, Line.Digest});
        ARecording.Ended = Line.Kind == skEnd;
        break;
    }
  }
  if (File.bad()) {
    AError = "cannot read the recording " + QuotedWord(AName);
    return false;
  }
  if (!Versioned) {
    AError = QuotedWord(AName) + " is not a recording: it has no \"recording N\" line";
    return false;
  }
  return true;
}

// ---- Playing --------------------------------------------------------------------

void TPlaybackHost::Load(const TRecordedRun& ARun) {
  // Called once for each frame, not once for each run: a run of three frames of 2 ticks adds 2
  // three times.
  FCounter += ARun.Ticks;
  FKeys = ARun.Keys;
  FFocused = ARun.Focused;
}

bool TPlaybackHost::QueryPerformanceCounter(std::int64_t& ACount) {
  ACount = FCounter;
  return true;
}

bool TPlaybackHost::QueryPerformanceFrequency(std::int64_t& AFreq) {
  AFreq = FFreq;
  return true;
}

std::int16_t TPlaybackHost::GetAsyncKeyState(int AKey) {
  constexpr std::int16_t Down = static_cast<std::int16_t>(0x8000);
  // Asked before the recorded keys, so that the player can always leave. FRealEscape stays set,
  // and it makes Close reach the real host.
  if (AKey == VK_ESCAPE && FReal.Focused() && IsKeyDown(FReal, VK_ESCAPE)) {
    FRealEscape = true;
    return Down;
  }
  bool Game = false;
  for (const int Key : GameKeys) Game = Game || Key == AKey;
  // Keys the game does not read (a comfort's) stay the player's.
  if (!Game) return FReal.GetAsyncKeyState(AKey);
  for (const TPolledName& P : PolledKeys)
    if (P.Key == AKey && (FKeys & P.Bit) != 0) return Down;
  // Game keys with no bit of their own, such as VK_CONTROL, read as up here, whatever the player
  // holds.
  return 0;
}

void TPlaybackHost::Close() {
  if (FRealEscape) {
    FReal.Close();
  } else {
    FRecordedClose = true;
  }
}

void TPlayer::Start(TApplication& AApplication, TForm1& AForm) {
  FApplication = &AApplication;
  FForm = &AForm;
  // Taken before UseHost puts the playback host in its place, because Finish has to hand the real
  // one back.
  FReal = &AForm.Host();
  FHost.emplace(*FReal);
  FHost->SetFrequency(FRecording.Frequency);
  FScratch.reserve(1 << 14);
  FReal->QueryPerformanceFrequency(FRealFreq);
  FReal->QueryPerformanceCounter(FRealStart);
  AForm.UseHost(*FHost);
  AForm.SetFrameTap(this);
  FPlaying = !FRecording.Runs.empty();
  AApplication.OnIdle = [this](bool& ADone) { Idle(ADone); };
}

void TPlayer::Idle(bool& ADone) {
  if (!FPlaying) {
    FForm->AppIdle(ADone);
    return;
  }
  // The frames that are due by now, at the recording's pace; a machine
  // that cannot keep up plays slower, a few frames at a time.
  std::int64_t RealNow = 0;
  FReal->QueryPerformanceCounter(RealNow);
  // Half a second after the start, at 120 ticks a second, 60 ticks are due.
  const std::int64_t Due = FRealFreq > 0 && FRecording.Frequency > 0
                               ? Rescale(RealNow - FRealStart, FRealFreq, FRecording.Frequency)
                               : FTicks + 1;
  int Played = 0;
  // AppIdle leads to FrameRan, which moves FTicks and FRun and may clear FPlaying. FPlaying is
  // tested first because FRun is past the last run once the recording is over.
  while (FPlaying && Played < 16 && FTicks + FRecording.Runs[FRun].Ticks <= Due) {
    FHost->Load(FRecording.Runs[FRun]);
    FForm->AppIdle(ADone);
    ++Played;
  }
  if (Played == 0) FReal->Sleep(1);
  // Done here and not in FrameRan, so that host and tap are not exchanged in the middle of a
  // frame.
  if (!FPlaying && !FApplication->Terminated()) Finish();
  ADone = false;
}

void TPlayer::FrameRan(const TFrameInput& AInput) {
  if (!FPlaying) return;
  FTicks += AInput.Ticks;
  ++FFrames;
  if (FCheck < FRecording.Checks.size() && FRecording.Checks[FCheck].Frames == FFrames) {
    // Only the first difference is reported, and the playing goes on after it.
    if (!FDiffered && StateDigest(*FForm, FFrames, FScratch) != FRecording.Checks[FCheck].Digest) {
      std::fprintf(stderr,
                   "korvandel: the recording plays differently from how it was recorded, "
                   "first seen after frame %lld\n",
                   static_cast<long long>(FFrames));
      FDiffered = true;
    }
    ++FCheck;
  }
  if (++FInRun == FRecording.Runs[FRun].Count) {
    FInRun = 0;
    ++FRun;
  }
  if (FRun == FRecording.Runs.size() || FHost->RecordedClose()) FPlaying = false;
}

void TPlayer::Finish() {
  FForm->SetFrameTap(nullptr);
  // The real host returns before anything else: the playback host's Close may only note a recorded
  // Escape, and the title screen needs the live keyboard.
  FForm->UseHost(*FReal);
  if (FExitAtEnd) {
    FReal->Close();
    return;
  }
  FForm->ReturnToTitle();
  // A copy of the pointer, so that the idle event no longer refers to the player.
  TForm1* Form = FForm;
  FApplication->OnIdle = [Form](bool& ADone) { Form->AppIdle(ADone); };
}
