// Long play: a seeded generator of held keys, taps, focus changes and time
// steps drives the real frame loop over the scripted host for many games and
// many runs of the program, and every promise of the rules is checked after
// every frame. Games follow a script from their start (the walkthrough, the
// way to the one room it does not visit, or a game of falls) up to a random
// point and are played at random from there, so that the random play starts
// from every room and stage of a game; now and then the play steers into a
// room or out of the computer.
//
// KV_LONGPLAY_FRAMES sets the number of frames (the labelled full run plays
// a million) and KV_LONGPLAY_SEED the seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/uCountingNew.h"
#include "tests/uInvariants.h"
#include "tools/replay/uReplayState.h"

using KvTest::GAllocations;

namespace {

// The short count of the suite: the three scripts to their ends, a sweep
// of every combination of the key flags, and random play around them.
constexpr std::int64_t ShortCount = 16'000;
// From this count on the play also sweeps every combination of all keys.
constexpr std::int64_t SweepAllKeysFrom = 500'000;

std::int64_t FromEnvironment(const char* AName, std::int64_t ADefault) {
  const char* Text = std::getenv(AName);
  return Text && *Text ? std::strtoll(Text, nullptr, 10) : ADefault;
}

// The keys a script can hold, one bit each. Escape is the last.
constexpr int KeyCodes[] = {VK_LEFT, VK_RIGHT, VK_UP,      VK_DOWN, VK_A, VK_D,      VK_W,
                            VK_S,    VK_SPACE, VK_CONTROL, VK_TAB,  VK_P, VK_RETURN, VK_ESCAPE};
constexpr const char* KeyNames[] = {"LEFT", "RIGHT", "UP",   "DOWN", "A", "D",     "W",
                                    "S",    "SPACE", "CTRL", "TAB",  "P", "ENTER", "ESC"};
constexpr int PlayKeys = 13;  // all but Escape
constexpr std::uint16_t EscapeBit = 1u << 13;
constexpr std::uint16_t EnterBit = 1u << 12;
// The two keys of each key flag: Left, Right, Up, Down, Jump, Comp.
constexpr int PairFirst[6] = {0, 1, 2, 3, 8, 10};
constexpr int PairSecond[6] = {4, 5, 6, 7, 9, 11};

// A frames line of a script: N frames of DT seconds with the keys held.
struct TLine {
  std::int64_t Frames;
  double Dt;
  std::uint16_t Keys;
};

std::vector<TLine> ReadScript(const std::string& APath) {
  std::ifstream In(APath);
  EXPECT_TRUE(In) << "cannot read " << APath;
  std::vector<TLine> Lines;
  std::string Text;
  while (std::getline(In, Text)) {
    std::istringstream Words(Text);
    TLine L{};
    std::string Keys;
    if (!(Words >> L.Frames >> L.Dt >> Keys)) continue;  // comments, blank lines
    if (Keys != "-") {
      std::istringstream Names(Keys);
      std::string Name;
      while (std::getline(Names, Name, '+')) {
        bool Known = false;
        for (int k = 0; k < 14; ++k) {
          if (Name == KeyNames[k]) {
            L.Keys |= static_cast<std::uint16_t>(1u << k);
            Known = true;
          }
        }
        EXPECT_TRUE(Known) << Name << " in " << APath;
      }
    }
    Lines.push_back(L);
  }
  return Lines;
}

// The scripts a game may follow from its start: the walkthrough to the
// open lock; the way down to the power reactor, the one room it does not
// visit; and a game spent falling to death in the computer core until the
// clock has run out: to the room's door, then one fall and the 1.2 s of
// dying, over and over.
struct TScripts {
  std::vector<TLine> Walkthrough;
  std::vector<TLine> Reactor;
  std::vector<TLine> Falls;
  TScripts() {
    const std::string Dir = std::string(KV_SOURCE_DIR) + "/tests/replays/";
    Walkthrough = ReadScript(Dir + "whole_game.kvr");
    const std::uint16_t Enter = EnterBit, Down = 1u << 3, Left = 1u << 0;
    Reactor = {{1, 0.02, Enter}, {1, 0.02, 0}, {70, 0.02, Down}, {1, 0.02, 0}, {48, 0.02, Left}};
    const std::vector<TLine> Fall = ReadScript(Dir + "fall_to_death.kvr");
    Falls.assign(Fall.begin(), Fall.end() - 2);
    for (int i = 0; i < 40; ++i) Falls.insert(Falls.end(), Fall.end() - 2, Fall.end());
  }
};

// What the play reached, for the coverage it promises.
struct TCoverage {
  std::int64_t Frames = 0, Runs = 0, Games = 0, Wins = 0, ClockOuts = 0, Deaths = 0;
  std::int64_t Followed = 0, FollowedToTheEnd = 0, FocusLosses = 0, Closes = 0;
  std::int64_t ZeroSteps = 0, CappedSteps = 0, NotANumberSteps = 0, UnseenTaps = 0;
  std::int64_t Searches = 0, Turns = 0, Shots = 0, SwitchOffs = 0, LiftRides = 0;
  std::array<std::int64_t, 6> StateFrames{};
  std::array<std::int64_t, RoomCount> RoomEntries{};
  std::bitset<128> FlagCombos;  // the six key flags and Enter, as polled
  std::bitset<8192> KeyCombos;  // the thirteen keys, as held with the focus
  int MostPiecesFound = 0;
  std::bitset<PieceCount> Selected;  // pieces selected in the computer
};

// One run of the program: a window made on a machine of its own.
struct TRun {
  TScriptedHost Host;
  TForm1 Form{Host};
  std::int64_t Frequency;
  explicit TRun(std::int64_t AFrequency, std::int64_t ACounter) : Frequency(AFrequency) {
    Host.SetFrequency(AFrequency);
    Host.SetCounter(ACounter);
    Form.FormCreate();
  }
};

class TLongPlay {
 public:
  TLongPlay(std::uint64_t ASeed, std::int64_t AFrames) : FRandom(ASeed), FBudget(AFrames) {}

  // Plays until the budget is spent or a promise breaks; false on a break.
  bool Play() {
    while (FCoverage.Frames < FBudget && FMessage.empty()) {
      if (!FRun) StartRun();
      NextPlan();
    }
    return FMessage.empty();
  }

  const TCoverage& Coverage() const { return FCoverage; }
  const std::string& Message() const { return FMessage; }

 private:
  // ---- Machines and runs ---------------------------------------------------

  void StartRun() {
    // Machines in turn: half count at 10 MHz, the others at a coarse, an
    // odd or a fine rate, one second, or not at all, so that every step is
    // 0/0 or x/0 and becomes the cap.
    static constexpr std::int64_t Frequencies[] = {
        10'000'000,    0,          1'000, 10'000'000, 3'579'545, 10'000'000,
        1'000'000'000, 10'000'000, 1,     10'000'000};
    const std::int64_t Freq = Frequencies[FCoverage.Runs % std::size(Frequencies)];
    const auto Counter = static_cast<std::int64_t>(FRandom() % (1ull << 40));
    FRun = std::make_unique<TRun>(Freq, Counter);
    FChecker.Start(FRun->Form, FRun->Host);
    FAllocationsAtStart = GAllocations.load();
    ++FCoverage.Runs;
  }

  bool ExactSteps() const {
    return FRun->Frequency == 10'000'000 || FRun->Frequency == 1'000 ||
           FRun->Frequency == 1'000'000'000;
  }

  // ---- Plans ---------------------------------------------------------------

  void NextPlan() {
    TForm1& F = FRun->Form;
    const bool Idle = F.FState == gsAttract || F.FState == gsWin || F.FState == gsGameOver;
    const int Roll = static_cast<int>(Pick(1000));
    // The play opens with each script to its end, a spell of work on the
    // computer, a sweep of the keys, a spell without the focus and a close
    // by Escape; then it is random.
    if (FForced < 3 && Idle && ExactSteps()) return Follow();
    if (FForced == 3) {
      ++FForced;
      return Computer();
    }
    if (FForced == 4) {
      ++FForced;
      return Sweep(FBudget >= SweepAllKeysFrom);
    }
    if (FForced == 5) {
      ++FForced;
      return FocusAway();
    }
    if (FForced == 6) {
      ++FForced;
      return Escape();
    }
    if (Idle && ExactSteps() && Roll < 350) return Follow();
    // Steering: out of the computer, from the corridor into any room, and
    // to work on the computer.
    const bool Steer = Roll >= 350 && Roll < 600;
    if (F.FState == gsPocketComputer && Steer) return Close();
    if (F.FState == gsCorridor && ExactSteps() && Steer) return Visit();
    if ((F.FState == gsCorridor || F.FState == gsRoom) && Roll >= 600 && Roll < 640)
      return Computer();
    if (Roll > 997) return Sweep(Pick(2) == 0);
    if (Roll < 15) return Escape();
    if (Roll == 15 && !Idle && Pick(2) == 0) return OutwaitTheClock();
    if (Roll < 100) return Taps();
    if (Roll < 180) return FocusAway();
    Hold(RandomKeys(), static_cast<int>(1 + Pick(Pick(2) ? 40 : 400)), RandomStepMode());
  }

  // From a new game, a script up to a random line, then random play.
  // The first three games play each script to its end.
  void Follow() {
    const std::vector<TLine>* Scripts[] = {&FScripts.Walkthrough, &FScripts.Walkthrough,
                                           &FScripts.Walkthrough, &FScripts.Reactor,
                                           &FScripts.Falls};
    const std::vector<TLine>* Forced[] = {&FScripts.Walkthrough, &FScripts.Falls,
                                          &FScripts.Reactor};
    const bool Whole = FForced < 3 || Pick(3) == 0;
    const std::vector<TLine>& Script = FForced < 3 ? *Forced[FForced++] : *Scripts[Pick(5)];
    const std::size_t Last = Whole ? Script.size() : 1 + Pick(Script.size());
    FRun->Host.SetFocused(true);
    ++FCoverage.Followed;
    for (std::size_t i = 0; i < Last; ++i) {
      const TLine& L = Script[i];
      const std::int64_t Ticks = TicksOf(L.Dt);
      for (std::int64_t n = 0; n < L.Frames; ++n)
        if (!Frame(L.Keys, Ticks)) return;
    }
    if (Last == Script.size()) ++FCoverage.FollowedToTheEnd;
  }

  // The computer key released and pressed again.
  void Close() {
    FRun->Host.SetFocused(true);
    if (Frame(0, StepTicks(0))) Frame(1u << 10, StepTicks(0));
  }

  // The computer opened, the selection moved and pieces turned by presses
  // of one or two keys, and the computer closed again.
  void Computer() {
    FRun->Host.SetFocused(true);
    const std::uint16_t Tab = 1u << 10;
    if (!Frame(0, StepTicks(0)) || !Frame(Tab, StepTicks(0))) return;
    static constexpr int Keys[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};  // arrows, letters, jump
    for (int i = static_cast<int>(10 + Pick(40)); i > 0; --i) {
      std::uint16_t Press = static_cast<std::uint16_t>(1u << Keys[Pick(10)]);
      if (Pick(4) == 0) Press |= static_cast<std::uint16_t>(1u << Keys[Pick(10)]);
      if (!Frame(Press, StepTicks(0)) || !Frame(0, StepTicks(0))) return;
    }
    Frame(Tab, StepTicks(0));
  }

  // To the shaft's middle, up to the top, down to a stop and out into one
  // of its rooms, at 50 frames a second: the car is caught at each stop.
  void Visit() {
    FRun->Host.SetFocused(true);
    const TForm1& F = FRun->Form;
    const int Room = static_cast<int>(Pick(RoomCount));
    const std::uint16_t Left = 1u << 0, Right = 1u << 1, Up = 1u << 2, Down = 1u << 3;
    for (int i = 0; i < 100 && F.FState == gsCorridor && std::fabs(F.FAX - 512) > 44; ++i)
      if (!Frame(F.FAX < 512 ? Right : Left, StepTicks(0))) return;
    for (int i = 0; i < 80; ++i)
      if (!Frame(Up, StepTicks(0))) return;
    for (int i = 0; i < 35 * (Room / 2); ++i)
      if (!Frame(Down, StepTicks(0))) return;
    if (!Frame(0, StepTicks(0))) return;
    Hold(Room % 2 == 0 ? Left : Right, 48, 0);
  }

  // Every combination of the six key flags and Enter, each flag through
  // either of its keys or both; or every combination of the thirteen keys.
  // One frame each, in an order of its own.
  void Sweep(bool AEveryKey) {
    FRun->Host.SetFocused(true);
    const std::uint64_t Count = AEveryKey ? 8192 : 128;
    const std::uint64_t Stride = 2 * Pick(Count / 2) + 1, Offset = Pick(Count);
    const int Mode = RandomStepMode();
    for (std::uint64_t i = 0; i < Count; ++i) {
      const std::uint64_t Combination = (i * Stride + Offset) % Count;
      const std::uint16_t Keys =
          AEveryKey ? static_cast<std::uint16_t>(Combination) : KeysForFlags(Combination);
      if (i % 16 == 8) {
        // A key pressed and released again before this frame's poll.
        FRun->Host.SetKey(KeyCodes[Pick(PlayKeys)], true);
        ++FCoverage.UnseenTaps;
      }
      if (!Frame(Keys, i % 16 == 0 ? 0 : StepTicks(Mode))) return;
    }
  }

  // Held keys, each press seen for one frame or not at all.
  void Taps() {
    const int Count = static_cast<int>(1 + Pick(20));
    const int Mode = RandomStepMode();
    for (int i = 0; i < Count; ++i) {
      const std::uint16_t Keys = RandomKeys();
      if (Pick(3) == 0) {
        // Pressed and released between two polls: never seen.
        for (int k = 0; k < PlayKeys; ++k)
          if (Keys & (1u << k)) FRun->Host.SetKey(KeyCodes[k], true);
        ++FCoverage.UnseenTaps;
        if (!Frame(0, StepTicks(Mode))) return;
      } else if (!Frame(Keys, StepTicks(Mode))) {
        return;
      }
      for (int Gap = static_cast<int>(Pick(3)); Gap > 0; --Gap)
        if (!Frame(0, StepTicks(Mode))) return;
    }
  }

  // The window loses the focus with keys held, and Escape may be pressed
  // meanwhile: nothing must happen until the focus is back.
  void FocusAway() {
    FRun->Host.SetFocused(false);
    ++FCoverage.FocusLosses;
    std::uint16_t Keys = RandomKeys();
    if (Pick(3) == 0) Keys |= EscapeBit;
    Hold(Keys, static_cast<int>(1 + Pick(600)), RandomStepMode());
    if (FRun) FRun->Host.SetFocused(true);
  }

  // The game left alone, maybe in the background, until its clock runs out.
  void OutwaitTheClock() {
    FRun->Host.SetFocused(Pick(2) == 0);
    // A coarse counter may give no time at all: give up after the frames
    // that the whole clock takes at the cap.
    for (int i = 0; i < 40'000 && FRun->Form.FState != gsGameOver; ++i)
      if (!Frame(0, StepTicks(1))) return;
    FRun->Host.SetFocused(true);
  }

  // Escape ends the run: the next plan starts the program anew.
  void Escape() {
    FRun->Host.SetFocused(true);
    Frame(static_cast<std::uint16_t>(EscapeBit | (RandomKeys() & 0x0FFF)), StepTicks(0));
  }

  void Hold(std::uint16_t AKeys, int AFrames, int AStepMode) {
    for (int i = 0; i < AFrames; ++i)
      if (!Frame(AKeys, StepTicks(AStepMode))) return;
  }

  // Keys as a player holds them: mostly walking and Up, now and then a
  // jump, rarely the computer or Enter. Also every combination of the six
  // key flags and Enter, through either key of each pair or both, and now
  // and then any combination of all thirteen keys.
  std::uint16_t RandomKeys() {
    const std::uint64_t Kind = Pick(20);
    if (Kind < 2) return static_cast<std::uint16_t>(Pick(1u << PlayKeys));
    std::uint16_t Keys = 0;
    if (Kind < 6) return KeysForFlags(Pick(128));
    static constexpr int Percent[PlayKeys] = {18, 18, 14, 10, 6, 6, 4, 3, 8, 3, 2, 1, 2};
    for (int k = 0; k < PlayKeys; ++k)
      if (static_cast<int>(Pick(100)) < Percent[k]) Keys |= static_cast<std::uint16_t>(1u << k);
    return Keys;
  }

  // Bits 0 to 5 the key flags, bit 6 Enter: each flag through its first
  // key, its second, or both.
  std::uint16_t KeysForFlags(std::uint64_t AFlags) {
    std::uint16_t Keys = 0;
    for (int f = 0; f < 6; ++f) {
      if (!(AFlags & (1u << f))) continue;
      const std::uint64_t Which = Pick(3);
      if (Which != 1) Keys |= static_cast<std::uint16_t>(1u << PairFirst[f]);
      if (Which != 0) Keys |= static_cast<std::uint16_t>(1u << PairSecond[f]);
    }
    if (AFlags & 64) Keys |= EnterBit;
    return Keys;
  }

  // ---- Time steps ----------------------------------------------------------

  int RandomStepMode() { return static_cast<int>(Pick(8)); }

  // 0: a steady 50 frames a second; 1: the cap; 2: any step up to just
  // over the cap; 3: a steady rate of its own; 4: tiny steps and zero;
  // 5: stalls beyond the cap; 6: huge jumps of the counter; 7: a mixture.
  std::int64_t StepTicks(int AMode) {
    if (AMode == 7) AMode = static_cast<int>(Pick(7));
    std::uniform_real_distribution<double> Unit(0.0, 1.0);
    double Seconds = 0.02;
    switch (AMode) {
      case 0:
        Seconds = 0.02;
        break;
      case 1:
        Seconds = 0.05;
        break;
      case 2:
        Seconds = Unit(FRandom) * 0.06;
        break;
      case 3:
        Seconds = 0.001 * static_cast<double>(1 + Pick(50));
        break;
      case 4:
        Seconds = Pick(4) == 0 ? 0 : Unit(FRandom) * 1e-4;
        break;
      case 5:
        Seconds = 0.05 + Unit(FRandom) * 10;
        break;
      case 6:
        Seconds = std::pow(10.0, 1 + Unit(FRandom) * 5);
        break;
    }
    if (FRun->Frequency == 0) return FCoverage.Frames % 2;  // 0/0 and x/0 in turn
    return TicksOf(Seconds);
  }

  std::int64_t TicksOf(double ASeconds) const {
    return static_cast<std::int64_t>(std::llround(ASeconds * static_cast<double>(FRun->Frequency)));
  }

  // ---- One frame -----------------------------------------------------------

  bool Frame(std::uint16_t AKeys, std::int64_t ATicks) {
    TScriptedHost& Host = FRun->Host;
    TForm1& F = FRun->Form;
    Host.ReleaseAllKeys();
    for (int k = 0; k < 14; ++k)
      if (AKeys & (1u << k)) Host.SetKey(KeyCodes[k], true);
    // A real counter never runs back nor out of its range.
    constexpr std::int64_t CounterLimit = std::int64_t{1} << 62;
    if (ATicks > CounterLimit - Host.Counter()) ATicks = 0;
    Host.Advance(ATicks);
    Note(AKeys, ATicks, Host.Focused());

    const TKVGameState Before = F.FState;
    const bool WasDying = F.FADying;
    const TPieces PiecesBefore = F.FPieces;
    bool Done = true;
    F.AppIdle(Done);
    ++FCoverage.Frames;

    if (Done) Fail("the frame loop asked not to be called again");
    if (!FChecker.AfterFrame(F, Host)) Fail(FChecker.Message());
    if (GAllocations.load() != FAllocationsAtStart) Fail("the frame allocated");
    Record(F, Before, WasDying, PiecesBefore);
    if (Host.Closed()) {
      ++FCoverage.Closes;
      FRun.reset();
      return false;
    }
    return FMessage.empty() && FCoverage.Frames < FBudget;
  }

  void Fail(const char* AWhat) {
    if (!FMessage.empty()) return;
    char Text[640];
    std::snprintf(Text, sizeof Text, "%s (frame %lld of the play, run %lld, state %d)", AWhat,
                  static_cast<long long>(FCoverage.Frames), static_cast<long long>(FCoverage.Runs),
                  FRun->Form.FState);
    FMessage = Text;
  }

  void Note(std::uint16_t AKeys, std::int64_t ATicks, bool AFocused) {
    // With no frequency 0/0 is not a number and x/0 infinite.
    if (FRun->Frequency == 0) {
      ++(ATicks == 0 ? FCoverage.NotANumberSteps : FCoverage.CappedSteps);
    } else if (ATicks == 0) {
      ++FCoverage.ZeroSteps;
    } else if (static_cast<long double>(ATicks) / FRun->Frequency > MaxFrameStep) {
      ++FCoverage.CappedSteps;
    }
    if (!AFocused) return;
    const std::uint16_t Play = AKeys & 0x1FFF;
    FCoverage.KeyCombos.set(Play);
    unsigned Flags = (Play & EnterBit) ? 64u : 0u;
    for (int f = 0; f < 6; ++f)
      if (Play & ((1u << PairFirst[f]) | (1u << PairSecond[f]))) Flags |= 1u << f;
    FCoverage.FlagCombos.set(Flags);
  }

  void Record(const TForm1& F, TKVGameState ABefore, bool AWasDying, const TPieces& APieces) {
    TCoverage& C = FCoverage;
    ++C.StateFrames[ABefore];  // frames run in each state
    if (FChecker.NewGame()) ++C.Games;
    if (ABefore != gsWin && F.FState == gsWin) ++C.Wins;
    if (ABefore != gsGameOver && F.FState == gsGameOver) ++C.ClockOuts;
    if (!AWasDying && F.FADying) ++C.Deaths;
    if (ABefore == gsCorridor && F.FState == gsRoom) ++C.RoomEntries[F.FCurrentRoom];
    if (F.FState == gsRoom) {
      const TRoomData& Room = F.FRooms[F.FCurrentRoom];
      for (const TRobot& R : Room.Robots) {
        if (R.Active && R.State == rsFiring) ++C.Shots;
        if (R.Active && R.State == rsSwitchedOff) ++C.SwitchOffs;
      }
      if (F.FASearching) ++C.Searches;
      for (const TElevator& E : Room.Elevators)
        if (E.Active && E.Y != E.HomeY) ++C.LiftRides;
    }
    if (ABefore == gsPocketComputer && !FChecker.NewGame())
      for (int j = 0; j < PieceCount; ++j)
        if (F.FPieces[j].Rotation != APieces[j].Rotation) ++C.Turns;
    if (F.FState == gsPocketComputer && F.FSelectedPiece >= 0 && F.FSelectedPiece < PieceCount)
      C.Selected.set(static_cast<std::size_t>(F.FSelectedPiece));
    C.MostPiecesFound = std::max(C.MostPiecesFound, static_cast<int>(F.CountFoundPieces()));
  }

  std::uint64_t Pick(std::uint64_t AUpTo) { return AUpTo == 0 ? 0 : FRandom() % AUpTo; }

  std::mt19937_64 FRandom;
  std::int64_t FBudget;
  TScripts FScripts;
  std::unique_ptr<TRun> FRun;
  int FForced = 0;
  KvTest::TInvariantChecker FChecker;
  long FAllocationsAtStart = 0;
  TCoverage FCoverage;
  std::string FMessage;
};

TEST(LongPlay, EveryPromiseHoldsFrameByFrameOverManyGames) {
  const std::int64_t Frames = FromEnvironment("KV_LONGPLAY_FRAMES", ShortCount);
  const auto Seed = static_cast<std::uint64_t>(FromEnvironment("KV_LONGPLAY_SEED", 12));
  auto Play = std::make_unique<TLongPlay>(Seed, Frames);
  EXPECT_TRUE(Play->Play()) << Play->Message() << " with KV_LONGPLAY_SEED=" << Seed;
  const TCoverage& C = Play->Coverage();

  std::printf(
      "long play, seed %llu: %lld frames, %lld runs, %lld games (%lld followed a script, %lld "
      "to its end), %lld wins, %lld clock-outs, %lld deaths, %lld focus losses, %lld closes by "
      "Escape; steps: %lld zero, %lld over the cap, %lld not a number; %lld unseen taps; %zu of "
      "128 flag combinations, %zu of 8192 key combinations\n",
      static_cast<unsigned long long>(Seed), static_cast<long long>(C.Frames),
      static_cast<long long>(C.Runs), static_cast<long long>(C.Games),
      static_cast<long long>(C.Followed), static_cast<long long>(C.FollowedToTheEnd),
      static_cast<long long>(C.Wins), static_cast<long long>(C.ClockOuts),
      static_cast<long long>(C.Deaths), static_cast<long long>(C.FocusLosses),
      static_cast<long long>(C.Closes), static_cast<long long>(C.ZeroSteps),
      static_cast<long long>(C.CappedSteps), static_cast<long long>(C.NotANumberSteps),
      static_cast<long long>(C.UnseenTaps), C.FlagCombos.count(), C.KeyCombos.count());
  std::printf("frames by state:");
  for (int s = 0; s < 6; ++s)
    std::printf(" %s %lld", StateName(static_cast<TKVGameState>(s)).data(),
                static_cast<long long>(C.StateFrames[s]));
  std::printf("; room entries:");
  for (int r = 0; r < RoomCount; ++r)
    std::printf(" %lld", static_cast<long long>(C.RoomEntries[r]));
  std::printf("\n");

  // The play reached what it claims to cover.
  EXPECT_EQ(C.Frames, Frames);
  for (int s = 0; s < 6; ++s)
    EXPECT_GT(C.StateFrames[s], 0) << StateName(static_cast<TKVGameState>(s));
  for (int r = 0; r < RoomCount; ++r) EXPECT_GT(C.RoomEntries[r], 0) << "room " << r;
  EXPECT_GT(C.Wins, 0);
  EXPECT_GT(C.ClockOuts, 0);
  EXPECT_GT(C.Deaths, 0);
  EXPECT_EQ(C.MostPiecesFound, PieceCount);
  EXPECT_GT(C.Searches, 0);
  EXPECT_GT(C.Turns, 0);
  EXPECT_EQ(C.Selected.count(), static_cast<std::size_t>(PieceCount));
  EXPECT_GT(C.Shots, 0);
  EXPECT_GT(C.SwitchOffs, 0);
  EXPECT_GT(C.LiftRides, 0);
  EXPECT_GT(C.FollowedToTheEnd, 0);
  // Many games and many runs of the program, whatever the count.
  EXPECT_GE(C.Games, 2 + Frames / 12'500);
  EXPECT_GE(C.Runs, 1 + Frames / 40'000);
  EXPECT_GT(C.Closes, 0);
  EXPECT_GT(C.FocusLosses, 0);
  EXPECT_GT(C.ZeroSteps, 0);
  EXPECT_GT(C.CappedSteps, 0);
  EXPECT_GT(C.NotANumberSteps, 0);
  EXPECT_GT(C.UnseenTaps, 0);
  EXPECT_EQ(C.FlagCombos.count(), 128u);
  if (Frames >= SweepAllKeysFrom) {
    EXPECT_EQ(C.KeyCombos.count(), 8192u);
  }
}

}  // namespace
