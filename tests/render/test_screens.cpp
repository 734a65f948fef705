// The screens: every game state reached by a replay, and the pixels its
// layout fixes, worked out from the layout's own numbers: the HUD texts and
// their places, the blinking prompts, the banner's states, the walls, door,
// ribs and lift cables of a room, the cells of the pocket computer.
#include <algorithm>
#include <cmath>
#include <string>

#include "render/uScreens.h"
#include "render/uVectorSprites.h"
#include "tests/render/uScreenScenes.h"

namespace {

using namespace KvTest;

// Colours are 0x00BBGGRR: 0x004BE6FF is red 255, green 230, blue 75. The tests find a text by its
// exact colour, so each value has to equal the one the screen draws with.
constexpr TColor White = 0x00FFFFFF;
constexpr TColor Black = 0x00000000;
constexpr TColor ScoreShade = 0x00915A0F, ScoreFace = 0x00FFF06E;
constexpr TColor ClockShade = 0x00191996, ClockFace = 0x005F5FFF;
constexpr TColor PiecesInk = 0x004BE6FF;
constexpr TColor SnoozeInk = 0x0082FF50;
constexpr TColor BannerShade = 0x008C4B0F, BannerFace = 0x0078F0FF;
constexpr TColor HelpInk = 0x00F5C891;
constexpr TColor CableGlow = 0x004B2814, CableCore = 0x00A56937;
constexpr TColor LiftRib = 0x00146996;

// The clock starts at row 18 with size 15, and a cell is two sizes high: 18 + 30 = 48. The
// countdown's first ink is at row 55, so the two never share a region.
constexpr int HudBottom = 50;  // the HUD's three texts end at row 48

std::string Text(const TFixedText& AText) { return std::string(AText.View()); }

// ---------------------------------------------------------------- formats

TEST(ScreenTexts, TheHudFormats) {
  TFixedText T;
  // Seconds are cut off, not rounded: 3599.9 stays 0:59:59 and 21599.76 stays 5:59:59. Hours have
  // no leading zero, minutes and seconds have two digits.
  const struct {
    double Seconds;
    const char* Shown;
  } Clocks[] = {{21600, "6:00:00"},    {3599.9, "0:59:59"}, {0, "0:00:00"},
                {21599.76, "5:59:59"}, {600, "0:10:00"},    {3600, "1:00:00"}};
  for (const auto& K : Clocks) {
    FormatClock(T, K.Seconds);
    EXPECT_EQ(Text(T), K.Shown) << K.Seconds;
  }
  // At least two digits, with the minus sign not counted as one: -3 becomes -03.
  const struct {
    int Score;
    const char* Shown;
  } Scores[] = {{0, "00"}, {7, "07"}, {12345, "12345"}, {10, "10"}, {-3, "-03"}};
  for (const auto& K : Scores) {
    FormatScore(T, K.Score);
    EXPECT_EQ(Text(T), K.Shown) << K.Score;
  }
  FormatPieces(T, 7);
  EXPECT_EQ(Text(T), "PIECES 7/12");
  FormatFinalScore(T, 21571);
  EXPECT_EQ(Text(T), "FINAL SCORE: 21571");
  const char* Turns[] = {"R0", "R90", "R180", "R270"};
  // R counts quarter turns, so the label shows R times 90.
  for (int R = 0; R < 4; ++R) {
    FormatTurn(T, R);
    EXPECT_EQ(Text(T), Turns[R]);
  }
}

TEST(ScreenTexts, TheCountdownHasOneDecimalInTheGivenSeparator) {
  TFixedText T;
  // The tenth is rounded from the double's exact value, with ties going to the even digit: 0.25
  // gives 0.2 and 0.75 gives 0.8. A carry reaches the whole seconds, as 11.96 gives 12.0. The
  // literal 9007199254740993 is 2^53 + 1, which no double holds, so it is already ...992 before
  // the call.
  const struct {
    double Seconds;
    char Separator;
    const char* Shown;
  } Cases[] = {
      {12.34, '.', "ROBOTS OFFLINE: 12.3S"},
      {12.34, ',', "ROBOTS OFFLINE: 12,3S"},
      {12, '.', "ROBOTS OFFLINE: 12.0S"},
      {0.04, '.', "ROBOTS OFFLINE: 0.0S"},
      {11.96, '.', "ROBOTS OFFLINE: 12.0S"},
      {0.25, '.', "ROBOTS OFFLINE: 0.2S"},  // an exact half: even
      {0.75, '.', "ROBOTS OFFLINE: 0.8S"},
      {0.05, '.', "ROBOTS OFFLINE: 0.1S"},  // the double is a little above 0.05
      {0.95, '.', "ROBOTS OFFLINE: 0.9S"},  // and this one a little below 0.95
      {1e6 + 0.25, '.', "ROBOTS OFFLINE: 1000000.2S"},
      {9007199254740993.0, '.', "ROBOTS OFFLINE: 9007199254740992.0S"},
      {0.0001, '.', "ROBOTS OFFLINE: 0.0S"},
  };
  for (const auto& K : Cases) {
    FormatSnooze(T, K.Seconds, K.Separator);
    EXPECT_EQ(Text(T), K.Shown) << K.Seconds;
  }
}

TEST(ScreenTexts, AFixedTextCutsOffWhatDoesNotFit) {
  TFixedText T;
  // A hundred characters go in, so this test needs a Capacity of at most 100. The text must stop
  // at exactly Capacity, and a later AddInt must not push it further.
  for (int I = 0; I < 10; ++I) T.Add("0123456789");
  EXPECT_EQ(T.View().size(), TFixedText::Capacity);
  T.AddInt(-9223372036854775807 - 1);
  EXPECT_EQ(T.View().size(), TFixedText::Capacity);
  // The lowest 64-bit integer has no positive counterpart, so its digits cannot be had by simply
  // negating it. It is written as a subtraction because 9223372036854775808 does not fit the
  // signed type.
  T.Clear().AddInt(-9223372036854775807 - 1);
  EXPECT_EQ(Text(T), "-9223372036854775808");
}

TEST(ScreenTexts, TheCreditLineIsOursAndEveryLetterOfItIsDrawn) {
  ASSERT_FALSE(CreditLine.empty());
  EXPECT_EQ(CreditLine.front(), '\xA9');
  // The sign in front is skipped because its mask is 0 although the font draws it. The same is
  // true of the full stop and the colon, so putting either into the credit line would fail here.
  for (const char Ch : CreditLine.substr(1)) {
    EXPECT_TRUE(Ch == ' ' || GlyphMask(static_cast<unsigned char>(Ch)) != 0) << Ch;
  }
  // 11.5 is the size the title draws the line at, and the frame is 1024 wide.
  EXPECT_LT(VectorTextWidth(CreditLine, 11.5), 1000);
}

TEST(ScreenTexts, PromptsShowFor70PercentOfEachPeriod) {
  // The phase is the time multiplied by 1.6, so a period lasts 0.625 s and the prompt is hidden
  // for its first 0.3. The last case is the first one a whole period later: 1.125 * 1.6 = 1.8,
  // again a fraction of 0.8.
  EXPECT_TRUE(PromptVisible(0.5));    // frac(0.8) > 0.3
  EXPECT_FALSE(PromptVisible(0.15));  // frac(0.24) <= 0.3
  EXPECT_FALSE(PromptVisible(0));
  EXPECT_TRUE(PromptVisible(0.625 + 0.5));
}

// -------------------------------------------------------------------- HUD

TEST(Hud, TheClockOf6HoursIsMeasured145Point5WideAndStartsAt439Point25) {
  TReplay R;
  PlayCorridor(R);
  ASSERT_EQ(R.Form().FState, gsCorridor);
  // The widths below are those of 6:00:00, so the replay must reach the corridor with no mission
  // time spent.
  ASSERT_EQ(R.Form().FTimeLeftSeconds, MissionSeconds);

  // Measured with every character 1.45 wide, colons too.
  const double Measured = (7 * 1.45 - 0.45) * 15;
  // Seven cells of 1.45 less the gap of 0.45 after the last one: 9.7 sizes of 15.
  EXPECT_DOUBLE_EQ(VectorTextWidth("6:00:00", 15), Measured);
  EXPECT_DOUBLE_EQ(Measured, 145.5);
  const double X0 = (1024 - Measured) / 2;
  EXPECT_DOUBLE_EQ(X0, 439.25);
  // Drawn with colons 1.15 wide: the last cell starts 8.1 sizes on.
  const double LastCell = X0 + (4 * 1.45 + 2 * 1.15) * 15;

  const TBitmap& F = Frame(R);
  // The last cell starts at 439.25 + 121.5 = 560.75, so the face runs from column 438 to 576. Its
  // middle is 507, left of the frame's 512, because the measured width counts the colons as full
  // cells.
  const TBounds Face = BoundsOf(PixelsIn(F, ClockFace, 300, 0, 724, HudBottom));
  EXPECT_EQ(Face.Left, RoundEven(X0) - 1);  // a 2-pixel stroke reaches one left
  EXPECT_EQ(Face.Right, RoundEven(LastCell + 15));
  EXPECT_EQ(Face.Top, RoundEven(18) - 1);
  EXPECT_EQ(Face.Bottom, RoundEven(18 + 30));
  // The bold form draws its shade one pixel to either side of the face, so the outer columns are
  // 437 and 577.
  const TBounds Shade = BoundsOf(PixelsIn(F, ClockShade, 300, 0, 724, HudBottom));
  EXPECT_EQ(Shade.Left, RoundEven(X0 - 1) - 1);
  EXPECT_EQ(Shade.Right, RoundEven(LastCell + 1 + 15));
  // The first colon: single pixels of the face, its shade copy one pixel
  // to the right of it (the left copy lies under the face).
  const int ColonX = RoundEven(X0 + 1.45 * 15 + 0.5 * 15);
  // The colon's two rows are 18 + 9 = 27 and 18 + 21 = 39.
  for (const double V : {0.6, 1.4}) {
    const int Y = RoundEven(18 + V * 15);
    EXPECT_EQ(F.Pixel(ColonX, Y), ClockFace);
    // Halves round to even, which parts the copies unevenly: the face at 468.5 goes to 468, the
    // right copy at 469.5 to 470, and the left copy at 467.5 to 468, under the face.
    EXPECT_EQ(F.Pixel(RoundEven(X0 + 1 + 1.45 * 15 + 0.5 * 15), Y), ClockShade);
    // The row above is still background, so the colon is a single pixel and not a 2-pixel stroke.
    EXPECT_EQ(F.Pixel(ColonX, Y - 1), Black);
  }
}

// The HUD's three texts where they belong, as the session holds them.
void ExpectHud(TReplay& AReplay, const char* AScore, const char* AClock, const char* APieces) {
  // Each text is looked for in its own part of the top rows and must match, pixel for pixel, the
  // same text drawn by itself. A stray pixel in its colour fails as well. Both sides use the same
  // font, so a wrong glyph shape is not noticed here; the font tests cover that.
  const TBitmap& F = Frame(AReplay);
  EXPECT_EQ(
      PixelsIn(F, ScoreFace, 0, 0, 300, HudBottom),
      Alone(ScoreFace,
            [&](TCanvas& C) { DrawVectorTextBold(C, AScore, ScoreShade, 36, 18, 15, ScoreFace); }))
      << AScore;
  EXPECT_EQ(PixelsIn(F, ClockFace, 300, 0, 724, HudBottom),
            Alone(ClockFace,
                  [&](TCanvas& C) {
                    DrawVectorTextBoldCentered(C, AClock, ClockShade, 18, 15, ClockFace);
                  }))
      << AClock;
  // The widest text, PIECES 12/12, measures 16.95 * 11 = 186.45 and so ends near column 995,
  // inside the frame.
  EXPECT_EQ(
      PixelsIn(F, PiecesInk, 724, 0, 1024, HudBottom),
      Alone(PiecesInk, [&](TCanvas& C) { DrawVectorText(C, APieces, PiecesInk, 809, 20, 11); }))
      << APieces;
}

TEST(Hud, TheTitleBeforeAnyGameAndALostGameShowZeros) {
  // Two different states, one expectation: the title has no game yet, and the lost one shows zeros
  // as well.
  const struct {
    void (*Play)(TReplay&);
    TKVGameState State;
  } Cases[] = {{PlayTitle, gsAttract}, {PlayGameOver, gsGameOver}};
  for (const auto& C : Cases) {
    TReplay R;
    C.Play(R);
    ASSERT_EQ(R.Form().FState, C.State);
    ExpectHud(R, "00", "0:00:00", "PIECES 0/12");
  }
}

TEST(Hud, PlayShowsTheRunningGame) {
  TReplay R;
  PlayRoom(R);
  ASSERT_EQ(R.Form().FState, gsRoom);
  // 150 frames of 0.02 s at twelve times: 36 in-game seconds gone.
  EXPECT_NEAR(R.Form().FTimeLeftSeconds, 21600 - 36, 1e-6);
  TFixedText Clock;
  // The clock is formatted from the session's own value and not written out as 5:59:24. The
  // seconds are summed in floating point and cut off, so a sum a hair below 21564 would show
  // 5:59:23.
  FormatClock(Clock, R.Form().FTimeLeftSeconds);
  ExpectHud(R, "00", Text(Clock).c_str(), "PIECES 0/12");
}

TEST(Hud, TheWinKeepsWhatTheGameEndedWith) {
  TReplay Won;
  PlayWin(Won);
  ASSERT_EQ(Won.Form().FState, gsWin);
  TFixedText Score, Clock;
  FormatScore(Score, Won.Form().FScore);
  FormatClock(Clock, Won.Form().FTimeLeftSeconds);
  // The win adds the seconds left, rounded: 21600 less 12 x 2.44 s.
  EXPECT_EQ(Won.Form().FScore, RoundEven(21600 - 12 * 2.44));
  ExpectHud(Won, Text(Score).c_str(), Text(Clock).c_str(), "PIECES 12/12");
}

TEST(Hud, TheCountdownShowsOnlyWhileTheRobotsAreOff) {
  TReplay R;
  PlayCorridor(R);
  TForm1& F = R.Form();
  F.FBannerTimer = 0;  // the banner would overlap the countdown's last rows
  // Rows 50 to 80 hold the whole text, whose ink runs from row 55 to 76. A frame is run after each
  // change to the session, before the pixels are read again.
  const auto Countdown = [&] { return PixelsIn(Frame(R), SnoozeInk, 0, 50, 1024, 80); };

  F.FSnoozeTimer = 12.34;  // it runs down only in rooms
  RunScript(R, "1 0.02 -\n");
  const TPixelSet Stop = Countdown();
  EXPECT_EQ(Stop, Alone(SnoozeInk, [](TCanvas& C) {
              DrawVectorTextCentered(C, "ROBOTS OFFLINE: 12.3S", SnoozeInk, 56, 10);
            }));

  // With a comma the separator's cell holds the comma's stroke in place of
  // the full stop's, and nothing else moves. It is character 18, after one
  // colon.
  F.FDecimalSeparator = ',';
  RunScript(R, "1 0.02 -\n");
  TPixelSet Comma = Stop;
  // The text has 21 characters, so X0 is (1024 - 300) / 2 = 362. Before the separator come 17
  // ordinary characters and the colon, 25.8 sizes, which puts it at x = 620.
  const double X0 = (1024 - (21 * 1.45 - 0.45) * 10) / 2;
  const double SeparatorX = X0 + (17 * 1.45 + 1.15) * 10;
  const TPixelSet FullStop =
      Alone(SnoozeInk, [&](TCanvas& C) { DrawVectorText(C, ".", SnoozeInk, SeparatorX, 56, 10); });
  const TPixelSet CommaStroke =
      Alone(SnoozeInk, [&](TCanvas& C) { DrawVectorText(C, ",", SnoozeInk, SeparatorX, 56, 10); });
  // With an empty or an equal mark the exchange below would prove nothing.
  ASSERT_FALSE(FullStop.empty());
  ASSERT_FALSE(CommaStroke.empty());
  ASSERT_NE(FullStop, CommaStroke);
  // The full stop is taken out before the comma goes in. The other way round, a pixel that both
  // marks cover would be lost.
  for (const auto& P : FullStop) Comma.erase(P);
  Comma.insert(CommaStroke.begin(), CommaStroke.end());
  EXPECT_EQ(Countdown(), Comma);

  F.FSnoozeTimer = 0;
  RunScript(R, "1 0.02 -\n");
  EXPECT_TRUE(Countdown().empty());
}

// ----------------------------------------------------------------- banner

TEST(Banner, ShowsInTheCorridorAndRoomsOnly) {
  // The banner starts at row 74 with size 11, so its ink lies in rows 73 to 96.
  const auto BannerPixels = [](TReplay& AReplay) {
    return PixelsIn(Frame(AReplay), BannerFace, 0, 70, 1024, 100);
  };
  const auto Expected = [](std::string_view AText) {
    return Alone(BannerFace, [&](TCanvas& C) {
      DrawVectorTextBoldCentered(C, AText, BannerShade, 74, 11, BannerFace);
    });
  };

  TReplay Corridor;
  PlayCorridor(Corridor);
  EXPECT_EQ(BannerPixels(Corridor), Expected("INTRUDER ALERT! THE ROBOTS ARE WAITING..."));

  TReplay Room;
  // Fifty frames of 0.02 s, one second in all, take the agent into room 1, where the room's name
  // has replaced the opening banner.
  RunScript(Room, "1 0.02 ENTER\n1 0.02 -\n48 0.02 RIGHT\n");
  ASSERT_EQ(Room.Form().FState, gsRoom);
  ASSERT_GT(Room.Form().FBannerTimer, 0);
  EXPECT_EQ(BannerPixels(Room), Expected(Room.Form().FRooms[1].Name));

  // The computer opened while the new game's banner still runs.
  TReplay Computer;
  RunScript(Computer, "1 0.02 ENTER\n1 0.02 TAB\n");
  ASSERT_EQ(Computer.Form().FState, gsPocketComputer);
  // The timer must still be running, or an empty banner area would only show that the banner had
  // run out.
  ASSERT_GT(Computer.Form().FBannerTimer, 0);
  EXPECT_TRUE(BannerPixels(Computer).empty());

  // The still screens, with a banner made to run over them.
  using TPlay = void (*)(TReplay&);
  for (const TPlay Play : {TPlay{PlayTitle}, TPlay{PlayWin}, TPlay{PlayGameOver}}) {
    TReplay R;
    Play(R);
    // The replays end on these screens without a banner of their own to rely on, so one is started
    // by hand. 1.4 s outlasts the single 0.02 s frame that follows.
    R.Form().ShowBanner("NOTHING HERE...", 1.4);
    RunScript(R, "1 0.02 -\n");
    EXPECT_GT(R.Form().FBannerTimer, 0);
    EXPECT_TRUE(BannerPixels(R).empty()) << StateName(R.Form().FState);
  }
}

// ---------------------------------------------------------- blinking prompts

struct TPrompt {
  // There is no x, because prompts are centred by their measured width.
  const char* Text;
  TColor Color;
  double Y, Size;
};

TPixelSet PromptPixels(TReplay& AReplay, const TPrompt& APrompt) {
  // The band starts one row early for the pen's extra row. For the title prompt at 485 with size
  // 14 the ink fills rows 484 to 513. Keeping to the band leaves out anything of the same colour
  // elsewhere on the frame.
  const int Top = RoundEven(APrompt.Y) - 1;
  return PixelsIn(Frame(AReplay), APrompt.Color, 0, Top, 1024,
                  Top + RoundEven(2 * APrompt.Size) + 2);
}

TPixelSet PromptAlone(const TPrompt& APrompt) {
  return Alone(APrompt.Color, [&](TCanvas& C) {
    DrawVectorTextCentered(C, APrompt.Text, APrompt.Color, APrompt.Y, APrompt.Size);
  });
}

TEST(Prompts, TheTitlePromptIsOnAtHalfASecondAndOffAt0Point15) {
  const TPrompt Prompt{"PRESS ENTER OR SPACE", White, 485, 14};
  TReplay On;
  // 25 * 0.02 = 0.5 s, a phase of 0.8: shown.
  RunScript(On, "25 0.02 -\n");
  EXPECT_NEAR(On.Form().FGameTime, 0.5, 1e-9);
  EXPECT_EQ(PromptPixels(On, Prompt), PromptAlone(Prompt));

  TReplay Off;
  // 3 * 0.05 = 0.15 s, a phase of 0.24: hidden. Steps of 0.02 s cannot land on this time.
  RunScript(Off, "3 0.05 -\n");
  EXPECT_NEAR(Off.Form().FGameTime, 0.15, 1e-9);
  EXPECT_TRUE(PromptPixels(Off, Prompt).empty());
}

TEST(Prompts, TheGameOverPromptBlinksOnTheSameClock) {
  const TPrompt Prompt{"PRESS ENTER TO TRY AGAIN", White, 385, 13};
  TReplay On;
  PlayGameOver(On);
  ASSERT_EQ(On.Form().FState, gsGameOver);
  EXPECT_NEAR(On.Form().FGameTime, 0.5, 1e-9);
  EXPECT_EQ(PromptPixels(On, Prompt), PromptAlone(Prompt));

  TReplay Off;
  RunScript(Off, "1 0.05 ENTER\n");
  // Mission time runs twelve times as fast as the frames, so a 0.05 s step takes 0.6 s and the
  // next frame ends the game. The game clock carries on from the title through the new game, which
  // is why the total below is 0.15 s.
  Off.Form().FTimeLeftSeconds = 0.2;
  RunScript(Off, "2 0.05 -\n");
  ASSERT_EQ(Off.Form().FState, gsGameOver);
  EXPECT_NEAR(Off.Form().FGameTime, 0.15, 1e-9);
  EXPECT_TRUE(PromptPixels(Off, Prompt).empty());
}

TEST(Prompts, TheWinPromptBlinksAndTheScoreStays) {
  const TPrompt Prompt{"PRESS ENTER TO PLAY AGAIN", 0x005AEBFF, 440, 13};
  TReplay R;
  PlayWin(R);
  ASSERT_EQ(R.Form().FState, gsWin);
  // The replay stops at 3.02 s: the phase is 4.832, its fraction 0.832, so the prompt is on.
  EXPECT_EQ(PromptPixels(R, Prompt), PromptAlone(Prompt));
  TFixedText Final;
  FormatFinalScore(Final, R.Form().FScore);
  // The final score does not blink. It starts at row 365 with size 15, so its ink ends at row 395,
  // inside the band.
  EXPECT_EQ(PixelsIn(Frame(R), White, 0, 360, 1024, 400), Alone(White, [&](TCanvas& C) {
              DrawVectorTextCentered(C, Final.View(), White, 365, 15);
            }));
  // 0.12 s on, at 3.14 s: frac(5.024) is below 0.3.
  RunScript(R, "6 0.02 -\n");
  // Confirms that the clock really is in the hidden part before the empty band is taken as proof.
  EXPECT_FALSE(PromptVisible(R.Form().FGameTime));
  EXPECT_TRUE(PromptPixels(R, Prompt).empty());
}

// ------------------------------------------------------------------ title

TEST(Title, TheCreditLinePulsesBetweenHalfAndFullBrightness) {
  // Two points of the pulse: at 0.5 s the sine is near its top and K is about 0.999, at 1.2 s it
  // is negative and K is about 0.639.
  for (const int Frames : {25, 60}) {
    TReplay R;
    RunScript(R, std::to_string(Frames) + " 0.02 -\n");
    const double K = std::sin(3 * R.Form().FGameTime) * 0.25 + 0.75;
    // Red is in the low byte, then green, then blue. Each channel is scaled and rounded by itself:
    // at 1.2 s the colour is 121, 147, 163. A different rounding would change the colour and leave
    // the search without a match.
    const TColor Face = static_cast<TColor>(RoundEven(190 * K)) |
                        static_cast<TColor>(RoundEven(230 * K)) << 8 |
                        static_cast<TColor>(RoundEven(255 * K)) << 16;
    EXPECT_EQ(PixelsIn(Frame(R), Face, 0, 700, 1024, 740),
              Alone(Face,
                    [&](TCanvas& C) {
                      DrawVectorTextBoldCentered(C, CreditLine, 0x00734B19, 712, 11.5, Face);
                    }))
        << Frames;
  }
}

TEST(Title, TheAgentSomersaultsOnTheSpot) {
  TReplay R;
  RunScript(R, "37 0.02 -\n");
  // The pose depends on nothing but the clock: 37 frames give 0.74 s and a jump angle of 4.44.
  const double T = R.Form().FGameTime;
  TBitmap Figure(BackBufferWidth, BackBufferHeight);
  DrawAgent(Figure.Canvas(), {.X = 512, .Y = 415, .Jumping = true, .JumpAngle = 6 * T, .Time = T});
  // Around the pivot (512, 391), clear of the texts above and below.
  EXPECT_TRUE(SameIn(Frame(R), Figure, 462, 330, 562, 460));
  // Without this, a figure that drew nothing could match an equally empty part of the title.
  EXPECT_FALSE(Drawn(Figure, Black).empty());
}

// --------------------------------------------------------------- corridor

TEST(Corridor, TheCarBetweenStopsTheStopsAndTheRoomNames) {
  TReplay R;
  // Four seconds of waiting, then 0.2 s of moving down, which leaves the car strictly between the
  // first two stops, as the checks below require.
  RunScript(R, "1 0.02 ENTER\n200 0.02 -\n10 0.02 DOWN\n");
  const TForm1& S = R.Form();
  ASSERT_EQ(S.FState, gsCorridor);
  const double E = S.FCorridorElevY;
  ASSERT_GT(E, LiftStops[0]);
  ASSERT_LT(E, LiftStops[1]);
  const TBitmap& F = Frame(R);

  // E is the level of the car's floor: the inside is probed 30 above it, the top edge 58 above,
  // the ribs 5 below.
  EXPECT_EQ(F.Pixel(475, RoundEven(E - 30)), 0x00553723u);  // the car's fill
  EXPECT_EQ(F.Pixel(490, RoundEven(E - 58)), 0x00FFE178u);  // its light top
  // Ribs start 12 in from the left end and stop short of 8 before the right one, which gives five
  // here: 480, 496, 512, 528 and 544.
  for (double X = 468 + 12; X < 556 - 8; X += 16) {         // its floor's ribs
    EXPECT_EQ(F.Pixel(RoundEven(X), RoundEven(E + 5)), 0x00146E96u) << X;
  }
  // At each stop a platform lies on either side of the shaft, both 140 wide with eight ribs: 327
  // to 439 on the left and 581 to 693 on the right.
  for (const double Y : LiftStops) {
    for (double X = 315 + 12; X < 455 - 8; X += 16) {
      EXPECT_EQ(F.Pixel(RoundEven(X), RoundEven(Y + 5)), 0x00A0550Fu) << X << ", " << Y;
    }
    for (double X = 569 + 12; X < 709 - 8; X += 16) {
      EXPECT_EQ(F.Pixel(RoundEven(X), RoundEven(Y + 5)), 0x00A0550Fu) << X << ", " << Y;
    }
  }
  for (int K = 0; K < 3; ++K) {
    const double Y = LiftStops[K];
    // Rooms are numbered in pairs down the corridor: stop K has room 2K on its left and room 2K +
    // 1 on its right.
    const TRoomData& Left = S.FRooms[2 * K];
    const TRoomData& Right = S.FRooms[2 * K + 1];
    // A name of size 7.5 is 15 high, from 16 above the stop to 1 above it. The band adds a row at
    // the top for the pen.
    const int Top = RoundEven(Y - 16) - 1, Bottom = RoundEven(Y - 1) + 1;
    EXPECT_EQ(
        PixelsIn(F, Left.AccentCore, 0, Top, 310, Bottom),
        Alone(Left.AccentCore,
              [&](TCanvas& C) { DrawVectorText(C, Left.Name, Left.AccentCore, 115, Y - 16, 7.5); }))
        << Left.Name;
    EXPECT_EQ(PixelsIn(F, Right.AccentCore, 714, Top, 1024, Bottom),
              Alone(Right.AccentCore,
                    [&](TCanvas& C) {
                      DrawVectorText(C, Right.Name, Right.AccentCore, 729, Y - 16, 7.5);
                    }))
        << Right.Name;
  }
  EXPECT_EQ(PixelsIn(F, HelpInk, 0, 700, 1024, 740), Alone(HelpInk, [](TCanvas& C) {
              DrawVectorTextCentered(
                  C, "UP/DOWN - LIFT   LEFT/RIGHT - ENTER ROOM   TAB - POCKET COMPUTER", HelpInk,
                  715, 9.5);
            }));
}

// ------------------------------------------------------------------- rooms

TEST(Room, WallsAndTheDoorOnItsSide) {
  // Room 0 has its door on the right, room 1 on the left.
  const char* Ways[] = {"LEFT", "RIGHT"};
  for (int Room = 0; Room < 2; ++Room) {
    TReplay R;
    RunScript(R, std::string("1 0.02 ENTER\n1 0.02 -\n48 0.02 ") + Ways[Room] + "\n");
    const TForm1& S = R.Form();
    ASSERT_EQ(S.FState, gsRoom);
    ASSERT_EQ(S.FCurrentRoom, Room);
    const TRoomData& Rm = S.FRooms[Room];
    // The door checks below choose their columns by this flag, so it is first tied to the room
    // number.
    ASSERT_EQ(Rm.EntryLeft, Room == 1);
    const TBitmap& F = Frame(R);

    EXPECT_EQ(F.Pixel(150, 680), Rm.WallColor);  // below the bottom floor
    // A 2-pixel stroke covers its own column or row and the one before it, hence the pairs: the
    // light edges run along column 95 and row 105, the dark ones along column 928 and row 694.
    for (const int X : {94, 95}) EXPECT_EQ(F.Pixel(X, 400), Rm.AccentCore);
    for (const int Y : {104, 105}) EXPECT_EQ(F.Pixel(500, Y), Rm.AccentCore);
    for (const int X : {927, 928}) EXPECT_EQ(F.Pixel(X, 400), 0x00120A08u);
    for (const int Y : {693, 694}) EXPECT_EQ(F.Pixel(500, Y), 0x00120A08u);

    const int DoorY = RoundEven(Rm.EntryY - 30);
    const int DoorSide = Rm.EntryLeft ? 103 : 920, OtherSide = Rm.EntryLeft ? 920 : 103;
    EXPECT_EQ(F.Pixel(DoorSide, DoorY), 0x00915F14u);
    // The opposite wall must be plain at the same height, so a door drawn on both sides fails.
    EXPECT_EQ(F.Pixel(OtherSide, DoorY), Rm.WallColor);
    const int DoorLeft = Rm.EntryLeft ? 95 : 912;
    // The door shares an outer column with the wall: 95 when it is on the left, 928 when it is on
    // the right. It shows its own edge colour there only if it is drawn after the wall.
    EXPECT_EQ(F.Pixel(DoorLeft, DoorY), 0x00FFF56Eu);       // its light edge
    EXPECT_EQ(F.Pixel(DoorLeft + 16, DoorY), 0x0046280Au);  // its dark one
  }
}

TEST(Room, APlatformHasARibEvery16PixelsInItsGlowColour) {
  TReplay R;
  PlayRoom(R);
  const TRoomData& Rm = R.Form().FRooms[0];
  const TPlatform& Floor = Rm.Platforms[4];  // the bottom floor, clear of everything
  ASSERT_TRUE(Floor.Active);
  ASSERT_EQ(Floor.Y, 630);
  TPixelSet Ribs;
  // The expected ribs follow DrawPlatform's rule: every 16 pixels from X1 + 12 while below X2 - 8,
  // in the eight rows from Y + 2 to Y + 9.
  for (double X = Floor.X1 + 12; X < Floor.X2 - 8; X += 16) {
    for (int Y = RoundEven(Floor.Y + 2); Y < RoundEven(Floor.Y + 10); ++Y) {
      Ribs.insert({RoundEven(X), Y});
    }
  }
  EXPECT_EQ(Ribs.size(), 49u * 8);
  const int Left = RoundEven(Floor.X1), Right = RoundEven(Floor.X2);
  // The whole floor area is compared, so a missing rib, an extra one or one that is too long all
  // fail.
  EXPECT_EQ(
      PixelsIn(Frame(R), Rm.AccentGlow, Left, RoundEven(Floor.Y), Right, RoundEven(Floor.Y + 12)),
      Ribs);
  // Four pixels in is before the first rib at 12, so the fill shows.
  EXPECT_EQ(Frame(R).Pixel(Left + 4, RoundEven(Floor.Y + 5)), PlatformFill);
}

TEST(Room, TheLiftCableRunsBehindTheCarAndThePlatforms) {
  TReplay R;
  PlayRoom(R);
  const TElevator& L = R.Form().FRooms[0].Elevators[0];
  ASSERT_TRUE(L.Active);
  const int X = RoundEven(L.X);
  // The check at MinY further down expects the car there; with the car elsewhere, that point would
  // not be its fill.
  ASSERT_EQ(L.MinY, L.Y);  // the car waits at the top of its run
  const TBitmap& F = Frame(R);
  // In open air: a 1-pixel core in a 4-pixel glow (the even width lies one
  // pixel more to the left).
  const int Y = 350;
  EXPECT_EQ(F.Pixel(X, Y), CableCore);
  for (const int G : {X - 2, X - 1, X + 1}) EXPECT_EQ(F.Pixel(G, Y), CableGlow) << G;
  EXPECT_EQ(F.Pixel(X - 3, Y), R.Form().FRooms[0].WallColor);
  EXPECT_EQ(F.Pixel(X + 2, Y), R.Form().FRooms[0].WallColor);
  // The cable's round ends reach into the car at the top and into the
  // bottom floor, which both cover them.
  EXPECT_EQ(F.Pixel(X, RoundEven(L.MinY) + 1), PlatformFill);
  EXPECT_EQ(F.Pixel(X, RoundEven(L.MaxY) + 1), PlatformFill);
  // The car is a platform of the lift's own colours, W wide about X.
  for (double RX = L.X - L.W * 0.5 + 12; RX < L.X + L.W * 0.5 - 8; RX += 16) {
    // The ribs count from the car's left end, L.X less half its width, and not from the cable.
    EXPECT_EQ(F.Pixel(RoundEven(RX), RoundEven(L.Y + 5)), LiftRib) << RX;
  }
}

TEST(Room, TheSearchBarShowsTheProgressAndTheAgentStandsInFront) {
  TReplay R;
  PlayRoom(R);
  const TForm1& S = R.Form();
  const TFurniture& Desk = S.FRooms[0].Furniture[1];
  ASSERT_EQ(Desk.Name, "COMMAND DESK");
  // A search that is neither just begun nor finished puts the bar's right end well inside its full
  // width, so the end depends on the progress.
  ASSERT_GT(Desk.SearchProgress, 0.4);
  ASSERT_LT(Desk.SearchProgress, 0.6);
  ASSERT_TRUE(S.FASearching);
  const double T = Desk.Y - Desk.H;
  const TBounds Bar = BoundsOf(PixelsIn(Frame(R), 0x0078FF50, 600, 150, 760, 250));
  // A full bar is 52 wide and centred on the desk. Half done, it would be 26 wide, from X - 26 to
  // X - 1. The right end and the bottom are exclusive, hence the - 1 in both.
  EXPECT_EQ(Bar.Left, RoundEven(Desk.X - 26));
  EXPECT_EQ(Bar.Right, RoundEven(Desk.X - 26 + 52 * Desk.SearchProgress) - 1);
  EXPECT_EQ(Bar.Top, RoundEven(T - 16));
  EXPECT_EQ(Bar.Bottom, RoundEven(T - 11) - 1);
  // The searching agent, drawn last of the room, is all there.
  TBitmap Agent(BackBufferWidth, BackBufferHeight);
  // The wall colour stands in for the room behind the agent, so Drawn picks out the figure as
  // whatever differs from it.
  Clear(Agent, S.FRooms[0].WallColor);
  // The pose is copied from the session field by field. A field that affects the figure and is
  // left out here would make the two drawings differ.
  DrawAgent(Agent.Canvas(), {.Facing = S.FAFacing,
                             .Walking = S.FAOnGround,
                             .X = S.FAX,
                             .Y = S.FAY,
                             .Jumping = S.FAJumping,
                             .Searching = S.FASearching,
                             .Dying = S.FADying,
                             .WalkPhase = S.FAWalkPhase,
                             .JumpAngle = S.FAJumpAngle,
                             .Time = S.FGameTime});
  const TPixelSet Figure = Drawn(Agent, S.FRooms[0].WallColor);
  ASSERT_FALSE(Figure.empty());
  for (const auto& [X, Y] : Figure) {
    // An ASSERT stops at the first wrong pixel instead of reporting each one of the figure.
    ASSERT_EQ(Frame(R).Pixel(X, Y), Agent.Pixel(X, Y)) << X << ", " << Y;
  }
}

TEST(Room, ARoomWithoutLiftsOrRobotsDrawsNoneOfThem) {
  TReplay R;
  RunScript(R, "1 0.02 ENTER\n1 0.02 -\n");
  TRoomData& Rm = R.Form().FRooms[1];
  // The room is emptied after the game has started but before the agent walks in, so the frame
  // checked below is drawn from the emptied arrays.
  for (TElevator& L : Rm.Elevators) L = TElevator{};
  for (TRobot& Bot : Rm.Robots) Bot = TRobot{};
  RunScript(R, "48 0.02 RIGHT\n");
  ASSERT_EQ(R.Form().FState, gsRoom);
  const TBitmap& F = Frame(R);
  for (const TColor Part : {CableGlow, CableCore, LiftRib, 0x004BDCFFu /* lift light */,
                            0x004BC3EBu /* kind 1 body */, 0x005555EBu /* kind 2 body */}) {
    EXPECT_TRUE(PixelsOf(F, Part).empty()) << std::hex << Part;
  }
  // Shows that the room was drawn at all; on a blank frame the searches above would come back
  // empty as well.
  EXPECT_FALSE(PixelsOf(F, Rm.AccentGlow).empty());  // the platforms are there
  EXPECT_FALSE(PixelsOf(F, HelpInk).empty());
}

// ------------------------------------------------------------ the computer

TEST(Computer, CellsWithTheSelectedOneInWhiteAndTheFoundPiecesLabelled) {
  TReplay R;
  PlayComputer(R);
  const TForm1& S = R.Form();
  ASSERT_EQ(S.FState, gsPocketComputer);
  ASSERT_EQ(S.FSelectedPiece, 5);  // right, then down a row
  const TBitmap& F = Frame(R);
  int Found = 0, Aligned = 0;
  for (int I = 0; I < PieceCount; ++I) {
    // Four cells to a row. Cell 5 is in column 1 of row 1, so its centre is (425, 375).
    const double CX = 250 + 175 * (I % 4), CY = 250 + 125 * (I / 4);
    const int X = RoundEven(CX), Y = RoundEven(CY);
    const TColor Light = I == S.FSelectedPiece ? White : 0x00915F37;
    // The light edges are the only part that marks the selection; the dark edge and the fill are
    // the same for every cell.
    for (const int E : {X - 61, X - 60}) EXPECT_EQ(F.Pixel(E, Y), Light) << I;
    for (const int E : {Y - 41, Y - 40}) EXPECT_EQ(F.Pixel(X, E), Light) << I;
    for (const int E : {X + 58, X + 59}) EXPECT_EQ(F.Pixel(E, Y), 0x000E0805u) << I;
    // This point is inside the cell but outside the piece, so it shows the cell's fill whether or
    // not the piece is found.
    EXPECT_EQ(F.Pixel(X - 50, Y + 30), 0x001C100Au) << I;

    const TPuzzlePiece& P = S.FPieces[I];
    if (P.Found) {
      ++Found;
      EXPECT_EQ(F.Pixel(X - 42, Y), White) << I;
      EXPECT_EQ(F.Pixel(X + 30, Y + 15), P.Color) << I;
      // A piece is aligned only when it is both unturned and unflipped. One that is unturned but
      // flipped gets the label R0, not OK.
      const bool Ok = P.Rotation == 0 && !P.Flipped;
      Aligned += Ok;
      TFixedText Label;
      if (Ok) {
        Label.Add("OK");
      } else {
        FormatTurn(Label, P.Rotation);
      }
      // The ink is black, so it is drawn over another background colour; on black the label could
      // not be told from what surrounds it.
      const TPixelSet Ink = Alone(
          Black,
          [&](TCanvas& C) {
            // The shorter OK starts 14 left of the centre, the turns 18. The longest, R270, is
            // 42.8 wide at size 8 and ends about 25 right of the centre, within the area compared.
            DrawVectorText(C, Label.View(), Black, CX - (Ok ? 14 : 18), CY - 8, 8);
          },
          0x00102030);
      ASSERT_FALSE(Ink.empty());
      EXPECT_EQ(PixelsIn(F, Black, X - 41, Y - 23, X + 41, Y + 23), Ink) << Label.View();
    } else {
      const TPixelSet Mark = Alone(
          0x00825F46, [&](TCanvas& C) { DrawVectorText(C, "?", 0x00825F46, CX - 6, CY - 10, 10); });
      ASSERT_FALSE(Mark.empty());  // the font has the question mark
      EXPECT_EQ(PixelsIn(F, 0x00825F46, X - 58, Y - 38, X + 58, Y + 38), Mark) << I;
    }
  }
  // Both counts make sure that the replay exercises each branch: pieces not found, found but
  // turned or flipped, and one in place.
  EXPECT_EQ(Found, 7);
  EXPECT_EQ(Aligned, 1);
  EXPECT_EQ(S.FPieces[6].Rotation, 0);  // R0: unturned but flipped
  EXPECT_EQ(S.FPieces[5].Rotation, 3);  // turned once from 2: R270
}

// ------------------------------------------------------------ whole frames

TEST(Frames, EachFrameIsDrawnWholeFromTheSession) {
  using TPlay = void (*)(TReplay&);
  for (const TPlay Play : {TPlay{PlayTitle}, TPlay{PlayCorridor}, TPlay{PlayRoom},
                           TPlay{PlayComputer}, TPlay{PlayWin}, TPlay{PlayGameOver}}) {
    TReplay R;
    Play(R);
    // Frame gives a reference to the back buffer itself, which is about to be overwritten, so the
    // pixels are copied out first. The copy has the same size, so one flat run of Stride times
    // Height fills it.
    TBitmap Before(BackBufferWidth, BackBufferHeight);
    std::copy(Frame(R).Bits(), Frame(R).Bits() + Frame(R).Stride() * Frame(R).Height(),
              Before.Bits());
    // Scribbled over, with a pen left wide: drawn again from the same
    // session, the frame is the same.
    Clear(*R.Form().FBackBuffer, 0x00FF00FF);
    // DrawBevelBox outlines its fill with whatever pen width it inherits. A frame that relied on
    // the width left by the one before would come out different here.
    R.Form().FBackBuffer->Canvas().Pen.Width = 9;
    // Drawn again without a step of the session, so the clock stands still and the blinking and
    // pulsing texts are in the same phase.
    R.Form().RenderFrame();
    EXPECT_TRUE(SamePixels(Frame(R), Before))
        << StateName(R.Form().FState) << ", first difference at "
        << FirstDifference(Frame(R), Before);
  }
}

}  // namespace
