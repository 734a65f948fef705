// uResources -- looking a resource up in the program's table.
#include "platform/uResources.h"

#include <algorithm>
#include <cstring>

namespace {

// Resources are found by walking the table in order and copied out from a moving position. Only a
// to z are folded, whatever the locale, and the sizes are compared first so that std::equal cannot
// run past B.
bool SameText(std::string_view A, std::string_view B) {
  auto Upper = [](char C) { return C >= 'a' && C <= 'z' ? static_cast<char>(C - 32) : C; };
  return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(),
                                            [&](char X, char Y) { return Upper(X) == Upper(Y); });
}

}  // namespace

const TResourceEntry* FindResource(const TResourceModule& AModule, std::string_view AName,
                                   std::string_view AType) {
  for (const TResourceEntry& Entry : AModule.Entries) {
    if (SameText(Entry.Name, AName) && SameText(Entry.Type, AType)) return &Entry;
  }
  return nullptr;
}

std::size_t TResourceStream::Read(void* ABuffer, std::size_t ACount) {
  // FPosition never passes FSize, so this cannot wrap: at 8 of 10 bytes, a request for 5 copies 2
  // and the next returns 0.
  const std::size_t Count = std::min(ACount, FSize - FPosition);
  if (Count > 0) std::memcpy(ABuffer, FData + FPosition, Count);
  FPosition += Count;
  return Count;
}
