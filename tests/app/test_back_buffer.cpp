// The window's back buffer and the locale it reads: made with the window,
// drawn every frame, freed with it; the decimal separator read once.
#include <gtest/gtest.h>

#include "app/Unit1.h"
#include "platform/scripted/uScriptedHost.h"
#include "tests/render/uRenderTestKit.h"

namespace {

TEST(BackBuffer, ComesWithTheWindowIsDrawnEachFrameAndGoesWithIt) {
  TScriptedHost Host;
  Host.SetFrequency(1000);
  TForm1 Form(Host);
  EXPECT_EQ(Form.FBackBuffer, nullptr);
  Form.RenderFrame();  // no buffer yet: nothing to draw into, no harm

  Form.FormCreate();
  ASSERT_NE(Form.FBackBuffer, nullptr);
  EXPECT_EQ(Form.FBackBuffer->Width(), 1024);
  EXPECT_EQ(Form.FBackBuffer->Height(), 768);
  EXPECT_TRUE(KvTest::Drawn(*Form.FBackBuffer, 0x00000000).empty());  // black until a frame

  Host.Advance(20);
  bool Done = true;
  Form.AppIdle(Done);
  EXPECT_FALSE(KvTest::Drawn(*Form.FBackBuffer, 0x00000000).empty());  // the title

  Form.FormDestroy();
  EXPECT_EQ(Form.FBackBuffer, nullptr);
  EXPECT_EQ(Form.SoundEngine(), nullptr);
  Form.AppIdle(Done);  // detached: no frame runs, nothing is drawn into freed memory
  EXPECT_TRUE(Done);
  Form.FormDestroy();  // twice is harmless
}

TEST(BackBuffer, TheDecimalSeparatorIsTheHostsAtStartUpAndStays) {
  TScriptedHost Plain;
  TForm1 Tool(Plain);
  Tool.FormCreate();
  EXPECT_EQ(Tool.FDecimalSeparator, '.');  // tools and tests: the full stop

  TScriptedHost German;
  German.SetDecimalSeparator(',');
  TForm1 Program(German);
  Program.FormCreate();
  EXPECT_EQ(Program.FDecimalSeparator, ',');
  German.SetDecimalSeparator(';');  // read once, at start-up
  German.Advance(20'000);
  bool Done = true;
  Program.AppIdle(Done);
  EXPECT_EQ(Program.FDecimalSeparator, ',');
}

}  // namespace
