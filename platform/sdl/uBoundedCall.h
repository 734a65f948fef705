// uBoundedCall -- a call that may never come back, waited for a limited
// time. SDL's audio opens and closes wait on the sound server, and a
// server that has stopped answering (frozen, not gone) would hold the game
// at its start or at its end for ever. The call runs on a thread of its
// own; if it has not finished within the limit, the caller goes on and the
// thread is left to finish on its own, or never.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

// Runs ACall (which must own everything it touches: it may outlive the
// caller) and waits for it at most ALimit. True when it finished in time.
template <typename TCall>
bool RunBounded(TCall ACall, std::chrono::milliseconds ALimit) {
  struct TState {
    std::mutex Lock;
    std::condition_variable Finished;
    bool Done = false;
  };
  const auto State = std::make_shared<TState>();
  std::thread Worker;
  try {
    Worker = std::thread([State, Call = std::move(ACall)]() mutable {
      Call();
      std::lock_guard Lock(State->Lock);
      State->Done = true;
      State->Finished.notify_all();
    });
  } catch (const std::system_error&) {
    return false;  // no thread to be had: nothing ran, and nothing will
  }
  bool InTime = false;
  {
    std::unique_lock Lock(State->Lock);
    InTime = State->Finished.wait_for(Lock, ALimit, [&] { return State->Done; });
  }
  if (InTime) {
    Worker.join();
  } else {
    Worker.detach();
  }
  return InTime;
}
