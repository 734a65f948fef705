// uApplication -- what every backend's application object shares.
#include "platform/uApplication.h"

void TApplication::FreeForms() {
  while (!FForms.empty()) {
    // Out of the list first, so a form being freed never sees itself there.
    std::unique_ptr<TOwnedForm> Last = std::move(FForms.back());
    FForms.pop_back();
    Last.reset();
  }
}
