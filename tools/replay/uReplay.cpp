// uReplay -- the script reader, the trigger log and the JSON state line.
#include "tools/replay/uReplay.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <istream>
#include <ostream>

#include "platform/uVirtualKeys.h"

// ---- Trigger log ----------------------------------------------------------

void TTriggerRecorder::PlayStep() {
  FLog.emplace_back("PlayStep");
  if (FTarget) FTarget->PlayStep();
}
void TTriggerRecorder::PlayJump() {
  FLog.emplace_back("PlayJump");
  if (FTarget) FTarget->PlayJump();
}
void TTriggerRecorder::PlayPlasma() {
  FLog.emplace_back("PlayPlasma");
  if (FTarget) FTarget->PlayPlasma();
}
void TTriggerRecorder::PlayZapDeath() {
  FLog.emplace_back("PlayZapDeath");
  if (FTarget) FTarget->PlayZapDeath();
}
void TTriggerRecorder::PlayBeep(double AFreq) {
  char Text[48];
  auto [End, Ec] = std::to_chars(Text, Text + sizeof Text, AFreq);
  (void)Ec;
  FLog.push_back("PlayBeep(" + std::string(Text, End) + ")");
  if (FTarget) FTarget->PlayBeep(AFreq);
}
void TTriggerRecorder::SetElevatorHum(bool AActive) {
  if (AActive != FHumOn) {
    FHumOn = AActive;
    FLog.emplace_back(AActive ? "SetElevatorHum(true)" : "SetElevatorHum(false)");
  }
  if (FTarget) FTarget->SetElevatorHum(AActive);
}
void TTriggerRecorder::Speak(TSpeechPhrase APhrase) {
  FLog.push_back(std::string("Speak(") + PhraseName(APhrase) + ")");
  if (FTarget) FTarget->Speak(APhrase);
}

namespace {

constexpr std::string_view PhraseNames[] = {"spNone", "spVisitor", "spStayForever",
                                            "spDestroyHim", "spNoNoNo"};
constexpr const char* StateNames[] = {"gsAttract", "gsCorridor", "gsRoom",
                                      "gsPocketComputer", "gsWin", "gsGameOver"};

struct TKeyName {
  std::string_view Name;
  int Key;
};
constexpr TKeyName KeyNames[] = {
    {"LEFT", VK_LEFT},   {"RIGHT", VK_RIGHT}, {"UP", VK_UP},     {"DOWN", VK_DOWN},
    {"A", VK_A},         {"D", VK_D},         {"W", VK_W},       {"S", VK_S},
    {"SPACE", VK_SPACE}, {"CTRL", VK_CONTROL}, {"TAB", VK_TAB},  {"P", VK_P},
    {"ENTER", VK_RETURN}, {"ESC", VK_ESCAPE},
};

std::vector<std::string_view> SplitWords(std::string_view ALine) {
  std::vector<std::string_view> Words;
  std::size_t i = 0;
  while (i < ALine.size()) {
    while (i < ALine.size() && (ALine[i] == ' ' || ALine[i] == '\t' || ALine[i] == '\r')) ++i;
    std::size_t Start = i;
    while (i < ALine.size() && ALine[i] != ' ' && ALine[i] != '\t' && ALine[i] != '\r') ++i;
    if (i > Start) Words.push_back(ALine.substr(Start, i - Start));
  }
  return Words;
}

template <typename T>
bool ParseNumber(std::string_view AText, T& AValue) {
  const char* End = AText.data() + AText.size();
  auto [Ptr, Ec] = std::from_chars(AText.data(), End, AValue);
  return Ec == std::errc() && Ptr == End;
}

bool ParseKeys(std::string_view AText, std::vector<int>& AKeys, std::string& AError) {
  if (AText == "-") return true;
  std::size_t Start = 0;
  while (true) {
    const std::size_t Plus = AText.find('+', Start);
    const std::string_view Name = AText.substr(Start, Plus - Start);
    bool Known = false;
    for (const TKeyName& K : KeyNames) {
      if (K.Name == Name) {
        AKeys.push_back(K.Key);
        Known = true;
      }
    }
    if (!Known) {
      AError = "unknown key \"" + std::string(Name) + "\"";
      return false;
    }
    if (Plus == std::string_view::npos) return true;
    Start = Plus + 1;
  }
}

// Shortest text that reads back to the same double.
void AppendDouble(std::string& AOut, double AValue) {
  char Text[32];
  auto [End, Ec] = std::to_chars(Text, Text + sizeof Text, AValue);
  (void)Ec;
  AOut.append(Text, End);
}

void AppendString(std::string& AOut, std::string_view AText) {
  AOut += '"';
  for (const char C : AText) {
    if (C == '"' || C == '\\') {
      AOut += '\\';
      AOut += C;
    } else if (static_cast<unsigned char>(C) < 0x20) {
      char Esc[8];
      std::snprintf(Esc, sizeof Esc, "\\u%04x", static_cast<unsigned>(C));
      AOut += Esc;
    } else {
      AOut += C;
    }
  }
  AOut += '"';
}

// Writes "name":value pairs separated by commas.
class TJsonObject {
 public:
  explicit TJsonObject(std::string& AOut) : FOut(AOut) { FOut += '{'; }
  void End() { FOut += '}'; }
  std::string& Key(std::string_view AName) {
    if (!FFirst) FOut += ',';
    FFirst = false;
    AppendString(FOut, AName);
    FOut += ':';
    return FOut;
  }
  void Field(std::string_view AName, double AValue) { AppendDouble(Key(AName), AValue); }
  void Field(std::string_view AName, std::int64_t AValue) { Key(AName) += std::to_string(AValue); }
  void Field(std::string_view AName, int AValue) { Field(AName, static_cast<std::int64_t>(AValue)); }
  void Field(std::string_view AName, bool AValue) { Key(AName) += AValue ? "true" : "false"; }
  void Field(std::string_view AName, std::string_view AValue) { AppendString(Key(AName), AValue); }
  void Field(std::string_view AName, const char* AValue) { Field(AName, std::string_view(AValue)); }

 private:
  std::string& FOut;
  bool FFirst = true;
};

}  // namespace

const char* PhraseName(TSpeechPhrase APhrase) {
  return APhrase < std::size(PhraseNames) ? PhraseNames[APhrase].data() : "spNone";
}

bool ParsePhrase(std::string_view AName, TSpeechPhrase& APhrase) {
  for (std::size_t i = 0; i < std::size(PhraseNames); ++i) {
    if (PhraseNames[i] == AName) {
      APhrase = static_cast<TSpeechPhrase>(i);
      return true;
    }
  }
  return false;
}

const char* StateName(TKVGameState AState) {
  return AState < std::size(StateNames) ? StateNames[AState] : "?";
}

// ---- The replay -----------------------------------------------------------

TReplay::TReplay() : FForm(FHost) {
  FHost.SetFrequency(ReplayTicksPerSecond);
  FHost.SetCounter(0);
  FForm.FormCreate();
  FRecorder.Attach(FForm.FSound);
  FForm.FSound = &FRecorder;
}

bool TReplay::RunLine(std::string_view ALine, int ALineNumber, std::string& AOutput,
                      std::string& AError) {
  const std::vector<std::string_view> Words = SplitWords(ALine);
  if (Words.empty() || Words[0][0] == '#') return true;

  if (Words[0] == "focus") {
    if (Words.size() == 2 && (Words[1] == "on" || Words[1] == "off")) {
      FHost.SetFocused(Words[1] == "on");
      return true;
    }
    AError = "expected \"focus on\" or \"focus off\"";
    return false;
  }

  std::int64_t Count = 0;
  double Dt = 0;
  std::vector<int> Keys;
  if (Words.size() != 3) {
    AError = "expected \"N DT KEYS\"";
    return false;
  }
  if (!ParseNumber(Words[0], Count) || Count < 0) {
    AError = "frame count \"" + std::string(Words[0]) + "\" is not a whole number";
    return false;
  }
  if (!ParseNumber(Words[1], Dt) || !std::isfinite(Dt)) {
    AError = "time step \"" + std::string(Words[1]) + "\" is not a number";
    return false;
  }
  if (!ParseKeys(Words[2], Keys, AError)) return false;

  FHost.ReleaseAllKeys();
  for (const int Key : Keys) FHost.SetKey(Key, true);
  const auto Ticks = static_cast<std::int64_t>(std::llround(Dt * 1e7));
  FRecorder.FLog.clear();
  for (std::int64_t i = 0; i < Count && !FHost.Closed(); ++i) {
    FHost.Advance(Ticks);
    bool Done = false;
    FForm.AppIdle(Done);
    ++FFrames;
    WriteSoundBlocks();
  }
  AOutput = StateJson(ALineNumber);
  return true;
}

void TReplay::WriteSoundBlocks() {
  if (FSoundOut == nullptr) return;
  const auto Due =
      static_cast<std::int64_t>(std::floor(FForm.FGameTime * SampleRate / SoundBlockSamples));
  std::int16_t Block[SoundBlockSamples];
  unsigned char Bytes[2 * SoundBlockSamples];
  while (FBlocksWritten < Due) {
    FForm.SoundEngine()->FillBuffer(Block, SoundBlockSamples);
    for (int i = 0; i < SoundBlockSamples; ++i) {
      const auto U = static_cast<std::uint16_t>(Block[i]);
      Bytes[2 * i] = static_cast<unsigned char>(U & 0xFF);
      Bytes[2 * i + 1] = static_cast<unsigned char>(U >> 8);
    }
    FSoundOut->write(reinterpret_cast<const char*>(Bytes), sizeof Bytes);
    ++FBlocksWritten;
  }
}

std::string TReplay::StateJson(int ALineNumber) const {
  const TForm1& F = FForm;
  std::string Out;
  TJsonObject O(Out);
  O.Field("line", ALineNumber);
  O.Field("frames", FFrames);
  O.Field("FState", StateName(F.FState));
  O.Field("FGameTime", F.FGameTime);
  O.Field("FTimeLeftSeconds", F.FTimeLeftSeconds);
  O.Field("FScore", F.FScore);
  O.Field("FStatusBanner", F.FStatusBanner);
  O.Field("FBannerTimer", F.FBannerTimer);
  O.Field("FCurrentRoom", F.FCurrentRoom);
  O.Field("FCorridorElevY", F.FCorridorElevY);
  O.Field("FAX", F.FAX);
  O.Field("FAY", F.FAY);
  O.Field("FAVX", F.FAVX);
  O.Field("FAVY", F.FAVY);
  O.Field("FAFacing", F.FAFacing);
  O.Field("FAOnGround", F.FAOnGround);
  O.Field("FAJumping", F.FAJumping);
  O.Field("FAJumpAngle", F.FAJumpAngle);
  O.Field("FAWalkPhase", F.FAWalkPhase);
  O.Field("FASearching", F.FASearching);
  O.Field("FADying", F.FADying);
  O.Field("FADeathTimer", F.FADeathTimer);
  O.Field("FAStepSoundTimer", F.FAStepSoundTimer);
  O.Field("FSnoozeTimer", F.FSnoozeTimer);
  O.Field("FSelectedPiece", F.FSelectedPiece);
  O.Field("FNavLock", F.FNavLock);
  O.Field("FJumpLock", F.FJumpLock);
  O.Field("FCompLock", F.FCompLock);
  O.Field("FKeyLeft", F.FKeyLeft);
  O.Field("FKeyRight", F.FKeyRight);
  O.Field("FKeyUp", F.FKeyUp);
  O.Field("FKeyDown", F.FKeyDown);
  O.Field("FKeyJump", F.FKeyJump);
  O.Field("FKeyComp", F.FKeyComp);

  std::string& Pieces = O.Key("FPieces");
  Pieces += '[';
  for (int j = 0; j < PieceCount; ++j) {
    if (j) Pieces += ',';
    TJsonObject P(Pieces);
    P.Field("Found", F.FPieces[j].Found);
    P.Field("Rotation", F.FPieces[j].Rotation);
    P.Field("Flipped", F.FPieces[j].Flipped);
    P.End();
  }
  Pieces += ']';

  std::string& Rooms = O.Key("FRooms");
  Rooms += '[';
  for (int r = 0; r < RoomCount; ++r) {
    const TRoomData& Room = F.FRooms[r];
    if (r) Rooms += ',';
    TJsonObject R(Rooms);
    std::string& Lifts = R.Key("Elevators");
    Lifts += '[';
    bool First = true;
    for (const TElevator& E : Room.Elevators) {
      if (!E.Active) continue;
      if (!First) Lifts += ',';
      First = false;
      AppendDouble(Lifts, E.Y);
    }
    Lifts += ']';
    std::string& Items = R.Key("Furniture");
    Items += '[';
    First = true;
    for (const TFurniture& It : Room.Furniture) {
      if (!It.Active) continue;
      if (!First) Items += ',';
      First = false;
      TJsonObject I(Items);
      I.Field("Searched", It.Searched);
      I.Field("SearchProgress", It.SearchProgress);
      I.End();
    }
    Items += ']';
    std::string& Bots = R.Key("Robots");
    Bots += '[';
    First = true;
    for (const TRobot& Bot : Room.Robots) {
      if (!Bot.Active) continue;
      if (!First) Bots += ',';
      First = false;
      TJsonObject B(Bots);
      B.Field("State", static_cast<int>(Bot.State));
      B.Field("X", Bot.X);
      B.Field("Dir", Bot.Dir);
      B.Field("FireTimer", Bot.FireTimer);
      B.Field("Firing", Bot.Firing);
      B.Field("BeamLength", Bot.BeamLength);
      B.Field("AnimPhase", Bot.AnimPhase);
      B.End();
    }
    Bots += ']';
    R.End();
  }
  Rooms += ']';

  std::string& Sounds = O.Key("sounds");
  Sounds += '[';
  for (std::size_t i = 0; i < FRecorder.FLog.size(); ++i) {
    if (i) Sounds += ',';
    AppendString(Sounds, FRecorder.FLog[i]);
  }
  Sounds += ']';
  if (FHost.Closed()) O.Field("closed", true);
  O.End();
  return Out;
}

int TReplay::Run(std::istream& AScript, std::ostream& AOut, std::ostream& AErr,
                 std::ostream* ASound) {
  FSoundOut = ASound;
  std::string Line, Output, Error;
  int LineNumber = 0;
  while (!FHost.Closed() && std::getline(AScript, Line)) {
    ++LineNumber;
    Output.clear();
    if (!RunLine(Line, LineNumber, Output, Error)) {
      AErr << "line " << LineNumber << ": " << Error << '\n';
      return 1;
    }
    if (!Output.empty()) AOut << Output << '\n';
  }
  AOut.flush();
  return 0;
}

std::vector<std::string> TReplay::RunText(std::string_view AScript, std::string* AError) {
  std::vector<std::string> Lines;
  std::string Output, Error;
  int LineNumber = 0;
  std::size_t Start = 0;
  while (Start <= AScript.size() && !FHost.Closed()) {
    std::size_t End = AScript.find('\n', Start);
    if (End == std::string_view::npos) End = AScript.size();
    ++LineNumber;
    Output.clear();
    if (!RunLine(AScript.substr(Start, End - Start), LineNumber, Output, Error)) {
      if (AError) *AError = "line " + std::to_string(LineNumber) + ": " + Error;
      return Lines;
    }
    if (!Output.empty()) Lines.push_back(Output);
    Start = End + 1;
  }
  return Lines;
}
