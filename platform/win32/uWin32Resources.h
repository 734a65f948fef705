// uWin32Resources -- the program's resources as Windows keeps them in the
// program file, seen as the game's table (platform/uResources.h): every
// RT_RCDATA resource under its own name, and every PNG image of an icon
// group G, N pixels square, as the ICON resource G_N. Each is found with
// FindResource and read in place; nothing is copied.
#pragma once

#include "platform/uResources.h"
// Our seam first: <windows.h> defines its words as macros.
#include <windows.h>

#include <deque>
#include <string>
#include <vector>

class TWin32ResourceModule {
 public:
  // AModule: a module whose resources stay loaded as long as this lives
  // (the program itself: GetModuleHandle(nullptr)).
  explicit TWin32ResourceModule(HMODULE AModule);
  TWin32ResourceModule(const TWin32ResourceModule&) = delete;
  TWin32ResourceModule& operator=(const TWin32ResourceModule&) = delete;

  const TResourceModule& Module() const { return FModule; }

 private:
  void Add(HMODULE AModule, const std::string& AName, const char* AType, HRSRC AResource);

  std::deque<std::string> FNames;  // a deque: the entries point into it
  std::vector<TResourceEntry> FEntries;
  TResourceModule FModule;
};

// The module's first icon group (the one Explorer shows), its image nearest
// ASize pixels; nullptr when the module has no icon.
HICON LoadModuleIcon(HMODULE AModule, int ASize);
