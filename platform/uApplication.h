// uApplication -- the application object: the program's one event loop
// with its idle event, the forms it owns, and the windows and services a
// backend makes for them. The program reaches its backend only through
// Application(), which each backend folder defines; nothing above the
// platform layer knows which backend it runs on.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/uHost.h"
#include "platform/uMainWindow.h"
#include "platform/uPngImage.h"
#include "platform/uResources.h"
#include "platform/uSplashWindow.h"

class TApplication {
 public:
  virtual ~TApplication() = default;

  // Connects to the window system. False when no window can be opened at
  // all (no display); ErrorText() then says why, in one line.
  virtual bool Initialize() = 0;
  virtual std::string ErrorText() const = 0;

  // The main window carries the program's taskbar button itself; windows
  // shown before it (the splash screen) carry none.
  bool MainFormOnTaskBar = false;

  // Fired whenever the event queue is empty, with Done set to true. A
  // handler that sets it to false is called again at once, while no event
  // waits; one that leaves it true is next called after the next event.
  std::function<void(bool& ADone)> OnIdle;

  // Makes a form on a new, hidden window: AForm(*this, Window), and then
  // its FormCreate. The first form made is the main form: closing its
  // window ends the program. The application owns its forms and frees them,
  // newest first and each before its window, when Run ends. nullptr when
  // no window could be made (ErrorText says why).
  template <class AForm>
  AForm* CreateForm();

  // Shows the main window and handles events as they come, firing OnIdle
  // whenever none waits, until Terminate; then frees the forms and returns.
  // A backend whose event loop belongs to its host (a page in a browser,
  // driven by animation frames) may instead hand the loop over and return
  // at once: the forms then live on, and are freed when Terminate ends the
  // loop. Either way the caller does nothing after Run but return.
  virtual void Run() = 0;

  // Ends Run when its loop next turns.
  void Terminate() { FTerminated = true; }
  bool Terminated() const { return FTerminated; }

  // The backend's own services.
  virtual THost& Host() = 0;
  virtual std::unique_ptr<TMainWindow> CreateMainWindow() = 0;
  virtual std::unique_ptr<TSplashWindow> CreateSplashWindow() = 0;
  virtual const TPngDecoder& PngDecoder() const = 0;

  // The program's own resources.
  virtual const TResourceModule& HInstance() const = 0;
  // The program file's full path.
  virtual std::string ExeName() const = 0;

 protected:
  // The main form's window, once made; null before.
  TMainWindow* MainWindow() const { return FForms.empty() ? nullptr : FForms.front()->Window(); }
  // Newest first, each form before its window. Safe to call twice.
  void FreeForms();

 private:
  class TOwnedForm {
   public:
    virtual ~TOwnedForm() = default;
    virtual TMainWindow* Window() = 0;
  };
  template <class AForm>
  class THeldForm : public TOwnedForm {
   public:
    THeldForm(TApplication& AApplication, std::unique_ptr<TMainWindow> AWindow)
        : FWindow(std::move(AWindow)), FForm(AApplication, *FWindow) {}
    TMainWindow* Window() override { return FWindow.get(); }
    AForm& Form() { return FForm; }

   private:
    std::unique_ptr<TMainWindow> FWindow;  // declared first: outlives the form
    AForm FForm;
  };

  std::vector<std::unique_ptr<TOwnedForm>> FForms;
  bool FTerminated = false;
};

template <class AForm>
AForm* TApplication::CreateForm() {
  std::unique_ptr<TMainWindow> Window = CreateMainWindow();
  if (!Window) return nullptr;
  if (FForms.empty()) Window->OnClose = [this] { Terminate(); };
  auto Held = std::make_unique<THeldForm<AForm>>(*this, std::move(Window));
  AForm& Form = Held->Form();
  FForms.push_back(std::move(Held));
  Form.FormCreate();
  return &Form;
}

// The program's application object, made by the backend it is built on.
TApplication& Application();
