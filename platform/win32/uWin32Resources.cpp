// uWin32Resources -- the program file's own resources as the game's table:
// its RCDATA by name, and each PNG picture of an icon group by its size.
#include "platform/win32/uWin32Resources.h"

#include <cstdint>
#include <cstring>

#include "platform/win32/uWin32Text.h"

namespace {

// An icon group's directory as it is stored: a header and one entry per
// image, packed to two bytes.
#pragma pack(push, 2)
struct TGroupIconEntry {
  BYTE Width, Height, Colours, Reserved;
  WORD Planes, BitCount;
  DWORD Bytes;
  WORD Id;
};
struct TGroupIconHeader {
  WORD Reserved, Type, Count;
};
#pragma pack(pop)
static_assert(sizeof(TGroupIconEntry) == 14 && sizeof(TGroupIconHeader) == 6);

BOOL CALLBACK AddName(HMODULE, LPCWSTR, LPWSTR AName, LONG_PTR AList) {
  auto& List = *reinterpret_cast<std::vector<std::wstring>*>(AList);
  // A number is named "#N", which FindResource takes as well.
  List.push_back(IS_INTRESOURCE(AName)
                     ? L"#" + std::to_wstring(reinterpret_cast<std::uintptr_t>(AName))
                     : std::wstring(AName));
  return TRUE;
}

// The names of every resource of that type, in the module's order.
std::vector<std::wstring> NamesOf(HMODULE AModule, LPCWSTR AType) {
  std::vector<std::wstring> Names;
  ::EnumResourceNamesW(AModule, AType, &AddName, reinterpret_cast<LONG_PTR>(&Names));
  return Names;
}

bool IsPng(const void* AData, DWORD ASize) {
  static const unsigned char Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return ASize >= 8 && std::memcmp(AData, Signature, 8) == 0;
}

}  // namespace

TWin32ResourceModule::TWin32ResourceModule(HMODULE AModule) {
  for (const std::wstring& Name : NamesOf(AModule, RT_RCDATA)) {
    Add(AModule, Utf8Text(Name), "RCDATA", ::FindResourceW(AModule, Name.c_str(), RT_RCDATA));
  }
  for (const std::wstring& Group : NamesOf(AModule, RT_GROUP_ICON)) {
    const HRSRC Found = ::FindResourceW(AModule, Group.c_str(), RT_GROUP_ICON);
    const auto* Header =
        static_cast<const TGroupIconHeader*>(::LockResource(::LoadResource(AModule, Found)));
    if (Header == nullptr ||
        ::SizeofResource(AModule, Found) < sizeof *Header + Header->Count * sizeof(TGroupIconEntry))
      continue;
    const auto* Entries = reinterpret_cast<const TGroupIconEntry*>(Header + 1);
    for (WORD i = 0; i < Header->Count; ++i) {
      const HRSRC Image = ::FindResourceW(AModule, MAKEINTRESOURCEW(Entries[i].Id), RT_ICON);
      const void* Data = ::LockResource(::LoadResource(AModule, Image));
      // The table's icons are PNG pictures; older images are left out.
      if (Data == nullptr || !IsPng(Data, ::SizeofResource(AModule, Image))) continue;
      const int Size = Entries[i].Width == 0 ? 256 : Entries[i].Width;
      Add(AModule, Utf8Text(Group) + "_" + std::to_string(Size), "ICON", Image);
    }
  }
  FModule.Entries = FEntries;
}

void TWin32ResourceModule::Add(HMODULE AModule, const std::string& AName, const char* AType,
                               HRSRC AResource) {
  const void* Data = ::LockResource(::LoadResource(AModule, AResource));
  if (Data == nullptr) return;
  FNames.push_back(AName);
  FEntries.push_back({FNames.back().c_str(), AType, static_cast<const std::uint8_t*>(Data),
                      ::SizeofResource(AModule, AResource)});
}

HICON LoadModuleIcon(HMODULE AModule, int ASize) {
  const std::vector<std::wstring> Groups = NamesOf(AModule, RT_GROUP_ICON);
  if (Groups.empty()) return nullptr;
  return static_cast<HICON>(
      ::LoadImageW(AModule, Groups.front().c_str(), IMAGE_ICON, ASize, ASize, LR_DEFAULTCOLOR));
}
