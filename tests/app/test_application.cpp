// The application object with the main form: the idle event drives the
// frames while the handler asks for more, Escape closes the main window and
// so ends the run, and the forms are freed, FormDestroy first, when it ends.
#include <gtest/gtest.h>

#include "app/Unit1.h"
#include "platform/scripted/uScriptedWindows.h"
#include "platform/uVirtualKeys.h"

namespace {

// A form that notes when it is freed and whether its window still existed.
struct TProbeForm {
  TProbeForm(TApplication& AApplication, TMainWindow& AWindow)
      : FApplication(AApplication), FWindow(AWindow) {}
  ~TProbeForm() {
    ++Freed;
    FWindow.SetCaption("freed");  // the window outlives its form
    FreedOrder.push_back(FTag);
  }
  void FormCreate() {
    FTag = ++Made;
    FApplication.OnIdle = [this](bool& ADone) {
      ++Frames;
      ADone = Frames >= 3;  // three frames, then wait for events
    };
  }
  TApplication& FApplication;
  TMainWindow& FWindow;
  int FTag = 0;
  int Frames = 0;
  static inline int Made = 0;
  static inline int Freed = 0;
  static inline std::vector<int> FreedOrder;
};

TEST(Application, TheIdleEventFiresAgainAtOnceWhileTheHandlerIsNotDone) {
  TScriptedApplication App;
  TProbeForm* Form = App.CreateForm<TProbeForm>();
  ASSERT_NE(Form, nullptr);
  EXPECT_FALSE(App.FMainWindow->FShown);
  App.FIdleBudget = 3;
  App.Run();
  EXPECT_TRUE(App.FRunShown);
  EXPECT_EQ(App.FIdleCalls, 3);
}

TEST(Application, FormsAreFreedNewestFirstWhenTheRunEnds) {
  TProbeForm::Made = TProbeForm::Freed = 0;
  TProbeForm::FreedOrder.clear();
  TScriptedApplication App;
  App.CreateForm<TProbeForm>();
  App.CreateForm<TProbeForm>();
  App.FIdleBudget = 2;
  App.Run();
  EXPECT_EQ(TProbeForm::Freed, 2);
  EXPECT_EQ(TProbeForm::FreedOrder, (std::vector<int>{2, 1}));
}

TEST(Application, NoWindowNoForm) {
  TScriptedApplication App;
  App.FCanOpenWindows = false;
  EXPECT_FALSE(App.Initialize());
  EXPECT_FALSE(App.ErrorText().empty());
  EXPECT_EQ(App.CreateForm<TForm1>(), nullptr);
}

TEST(Application, ClosingTheMainWindowEndsTheRun) {
  TScriptedApplication App;
  App.CreateForm<TForm1>();
  App.FIdleBudget = 50;
  App.FMainWindow->UserClose();  // the close button
  App.Run();
  EXPECT_TRUE(App.Terminated());
  EXPECT_EQ(App.FIdleCalls, 0);
  EXPECT_FALSE(App.FRunShown);  // closed before it was ever shown
}

TEST(Application, EscapeClosesTheMainWindowAfterItsFrameAndTheProgramEnds) {
  TScriptedApplication App;
  TForm1* Form = App.CreateForm<TForm1>();
  ASSERT_NE(Form, nullptr);
  App.FIdleBudget = 50;
  // Escape is down from the start: the first frame asks to close, the loop
  // closes the window before a second frame, and the forms are freed.
  App.FHost.SetKey(VK_ESCAPE, true);
  App.Run();
  EXPECT_TRUE(App.Terminated());
  EXPECT_EQ(App.FIdleCalls, 1);
  EXPECT_FALSE(static_cast<bool>(App.OnIdle));  // FormDestroy detached the loop
}

TEST(Application, WithoutEscapeOrTheCloseButtonTheFramesGoOn) {
  TScriptedApplication App;
  App.CreateForm<TForm1>();
  App.FIdleBudget = 10;
  App.Run();
  EXPECT_EQ(App.FIdleCalls, 10);
  EXPECT_FALSE(App.Terminated());  // the budget ran out, nobody closed it
}

}  // namespace
