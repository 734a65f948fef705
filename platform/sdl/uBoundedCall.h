// uBoundedCall -- a call that may never come back, waited for a limited
// time. SDL's audio opens and closes wait on the sound server, and a
// server that has stopped answering (frozen, not gone) would hold the game
// at its start or at its end for ever. The call runs on a thread of its
// own; if it has not finished within the limit, the caller goes on and the
// thread is left to finish on its own, or never. The thread is SDL's, so
// that what SDL keeps per thread (its error text) goes with it.
#pragma once

#include <SDL_thread.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <utility>

// Runs ACall (which must own everything it touches: it may outlive the
// caller) and waits for it at most ALimit. True when it finished in time;
// false also when no thread could be had, and then nothing ran.
template <typename TCall>
bool RunBounded(TCall ACall, std::chrono::milliseconds ALimit) {
  struct TState {
    explicit TState(TCall&& AOwnCall) : Call(std::move(AOwnCall)) {}
    TCall Call;
    std::mutex Lock;
    std::condition_variable Finished;
    bool Done = false;
  };
  using TShared = std::shared_ptr<TState>;
  const TShared State = std::make_shared<TState>(std::move(ACall));
  // The thread's own share, handed over through SDL's one pointer.
  auto* const ThreadShare = new TShared(State);
  SDL_Thread* const Worker = SDL_CreateThread(
      [](void* AShare) -> int {
        const std::unique_ptr<TShared> Share(static_cast<TShared*>(AShare));
        TState& S = **Share;
        S.Call();
        std::lock_guard Lock(S.Lock);
        S.Done = true;
        S.Finished.notify_all();
        return 0;
      },
      "kvbounded", ThreadShare);
  if (Worker == nullptr) {
    delete ThreadShare;
    return false;
  }
  bool InTime = false;
  {
    std::unique_lock Lock(State->Lock);
    InTime = State->Finished.wait_for(Lock, ALimit, [&] { return State->Done; });
  }
  if (InTime) {
    SDL_WaitThread(Worker, nullptr);
  } else {
    SDL_DetachThread(Worker);
  }
  return InTime;
}
