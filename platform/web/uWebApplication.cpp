// uWebApplication -- one turn of the loop per animation frame: the main
// window's close and resize, then the idle event.
#include "platform/web/uWebApplication.h"

#include <emscripten/emscripten.h>

#include "platform/web/uWebMainWindow.h"
#include "platform/web/uWebSplashWindow.h"

extern "C" {
// library_kvweb.js
void kvweb_game_ended();
}

TWebApplication::~TWebApplication() { FreeForms(); }

std::unique_ptr<TMainWindow> TWebApplication::CreateMainWindow() {
  if (FWindowMade) {
    FError = "the page has only the one game window";
    return nullptr;
  }
  FWindowMade = true;
  return std::make_unique<TWebMainWindow>();
}

std::unique_ptr<TSplashWindow> TWebApplication::CreateSplashWindow() {
  return std::make_unique<TWebSplashWindow>(FSkipSplash);
}

void TWebApplication::Run() {
  auto* Main = static_cast<TWebMainWindow*>(MainWindow());
  if (Main == nullptr || Terminated()) {
    End();
    return;
  }
  Main->Show();
  // Keys count from here on: one still held from the splash screen is not
  // seen until it goes down again.
  FHost.StartListening();
  emscripten_set_main_loop_arg(&TWebApplication::Turn, this, 0, 0);
}

void TWebApplication::Turn(void* AApplication) {
  auto& Self = *static_cast<TWebApplication*>(AApplication);
  auto* Main = static_cast<TWebMainWindow*>(Self.MainWindow());
  if (Main != nullptr && Self.FHost.TakeClose() && Main->OnClose) Main->OnClose();
  if (Main == nullptr || Self.Terminated()) {
    emscripten_cancel_main_loop();
    Self.End();
    return;
  }
  Main->CheckSize();
  bool Done = true;
  if (Self.OnIdle) Self.OnIdle(Done);
  Self.FHost.EndFrame();
}

void TWebApplication::End() {
  if (FEnded) return;
  FEnded = true;
  // As closing the window does: the form goes, and with it the sound.
  FreeForms();
  FHost.StopListening();
  kvweb_game_ended();
}
