// uResources -- data compiled into the program and found by name and type.
// The build turns files into a table (kv_add_resources in
// cmake/KvResources.cmake); the program's table is ProgramResources().
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// <windows.h> has macros of these names for its own resources; they are
// set aside while ours are declared, so that a Windows backend can include
// both (where it must reach ours, it sets the macro aside the same way:
// <windows.h> has FindResource as a plain name for FindResourceW).
#pragma push_macro("RT_RCDATA")
#pragma push_macro("RT_ICON")
#pragma push_macro("FindResource")
#undef RT_RCDATA
#undef RT_ICON
#undef FindResource

// Resource types, as names.
inline constexpr std::string_view RT_RCDATA = "RCDATA";  // raw data
inline constexpr std::string_view RT_ICON = "ICON";      // one PNG per icon size

struct TResourceEntry {
  const char* Name;
  const char* Type;
  const std::uint8_t* Data;
  std::size_t Size;
};

// The resources of one program: a table made by the build.
struct TResourceModule {
  std::span<const TResourceEntry> Entries;
};

// The first entry of that name and type, names and types compared without
// regard to case; nullptr when there is none.
const TResourceEntry* FindResource(const TResourceModule& AModule, std::string_view AName,
                                   std::string_view AType);

#pragma pop_macro("FindResource")
#pragma pop_macro("RT_ICON")
#pragma pop_macro("RT_RCDATA")

// Reads a found resource from its start.
class TResourceStream {
 public:
  explicit TResourceStream(const TResourceEntry* AResource)
      : FData(AResource->Data), FSize(AResource->Size) {}

  const std::uint8_t* Memory() const { return FData; }
  std::size_t Size() const { return FSize; }
  std::size_t Position() const { return FPosition; }
  // Copies up to ACount bytes from the current position; returns how many.
  std::size_t Read(void* ABuffer, std::size_t ACount);

 private:
  const std::uint8_t* FData;
  std::size_t FSize;
  std::size_t FPosition = 0;
};

// The table the build compiled into this program; defined only in the
// program itself, never in a library or a test.
const TResourceModule& ProgramResources();
