// The program file carries its art as real resources, and the backend
// reads them back as the game's table: the splash picture as RT_RCDATA
// "SPLASH_IMG", byte for byte assets/splash.png, and the icon group
// MAINICON holding each size's PNG as its image of that size, which the
// table shows as MAINICON_N.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/uResources.h"
#include "platform/win32/uWin32Resources.h"

namespace {

constexpr int IconSizes[] = {KV_ICON_SIZES};

// The seam's lookup, its name set aside from <windows.h>'s macro here.
#pragma push_macro("FindResource")
#undef FindResource
const TResourceEntry* FindInTable(const TResourceModule& AModule, std::string_view AName,
                                  std::string_view AType) {
  return FindResource(AModule, AName, AType);
}
#pragma pop_macro("FindResource")

std::string ReadFile(const std::string& APath) {
  std::ifstream In(APath, std::ios::binary);
  EXPECT_TRUE(In) << APath;
  return {std::istreambuf_iterator<char>(In), {}};
}

std::string IconPng(int ASize) {
  return ReadFile(std::string(KV_ASSETS) + "/icons/korvandel-" + std::to_string(ASize) + ".png");
}

std::wstring Wide(const std::string& AText) { return {AText.begin(), AText.end()}; }

std::string Bytes(HMODULE AModule, HRSRC AResource) {
  const void* Data = ::LockResource(::LoadResource(AModule, AResource));
  return {static_cast<const char*>(Data), ::SizeofResource(AModule, AResource)};
}

std::string Bytes(const TResourceEntry* AEntry) {
  return {reinterpret_cast<const char*>(AEntry->Data), AEntry->Size};
}

class Win32Resources : public ::testing::Test {
 protected:
  void SetUp() override {
    FModule = ::LoadLibraryExW(Wide(KV_PROGRAM_EXE).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(FModule, nullptr) << KV_PROGRAM_EXE;
  }
  void TearDown() override {
    if (FModule != nullptr) ::FreeLibrary(FModule);
  }
  HMODULE FModule = nullptr;
};

// What Explorer, Task Manager and the volume mixer show: the version
// resource's fixed numbers and its texts in US English, Unicode.
TEST(Win32Version, TheProgramNamesItselfItsVersionAndItsCopyright) {
  const std::wstring File = Wide(KV_PROGRAM_EXE);
  DWORD Handle = 0;
  const DWORD Size = ::GetFileVersionInfoSizeW(File.c_str(), &Handle);
  ASSERT_GT(Size, 0u) << "no version resource";
  std::vector<char> Info(Size);
  ASSERT_TRUE(::GetFileVersionInfoW(File.c_str(), 0, Size, Info.data()));
  VS_FIXEDFILEINFO* Fixed = nullptr;
  UINT Length = 0;
  ASSERT_TRUE(::VerQueryValueW(Info.data(), L"\\", reinterpret_cast<void**>(&Fixed), &Length));
  EXPECT_EQ(Fixed->dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(Fixed->dwFileVersionMS, (0u << 16) | 4u);
  EXPECT_EQ(Fixed->dwFileVersionLS, 3u << 16);
  EXPECT_EQ(Fixed->dwProductVersionMS, (0u << 16) | 4u);
  EXPECT_EQ(Fixed->dwFileType, static_cast<DWORD>(VFT_APP));
  auto Text = [&](const wchar_t* AName) {
    const std::wstring Path = std::wstring(L"\\StringFileInfo\\040904B0\\") + AName;
    wchar_t* Value = nullptr;
    UINT Chars = 0;
    if (!::VerQueryValueW(Info.data(), Path.c_str(), reinterpret_cast<void**>(&Value), &Chars))
      return std::string("(none)");
    std::string Out;
    for (const wchar_t* C = Value; *C != 0; ++C) Out += static_cast<char>(*C);
    return Out;
  };
  EXPECT_EQ(Text(L"ProductName"), "KORVANDEL");
  EXPECT_EQ(Text(L"ProductVersion"), "0.4.3");
  EXPECT_EQ(Text(L"FileVersion"), "0.4.3");
  EXPECT_EQ(Text(L"FileDescription"), "KORVANDEL");
  EXPECT_EQ(Text(L"OriginalFilename"), "korvandel.exe");
  EXPECT_NE(Text(L"LegalCopyright").find("2026 The KORVANDEL crew"), std::string::npos)
      << Text(L"LegalCopyright");
}

TEST_F(Win32Resources, TheSplashPictureIsRawDataNamedSplashImg) {
  const HRSRC Found = ::FindResourceW(FModule, L"SPLASH_IMG", RT_RCDATA);
  ASSERT_NE(Found, nullptr);
  EXPECT_EQ(Bytes(FModule, Found), ReadFile(std::string(KV_ASSETS) + "/splash.png"));
}

TEST_F(Win32Resources, TheIconGroupHoldsEachPictureAsItsImageOfThatSize) {
  const HRSRC Group = ::FindResourceW(FModule, L"MAINICON", RT_GROUP_ICON);
  ASSERT_NE(Group, nullptr);
  auto* Directory = static_cast<BYTE*>(::LockResource(::LoadResource(FModule, Group)));
  for (const int Size : IconSizes) {
    SCOPED_TRACE(Size);
    // The system's own choice of the image for this size is this picture.
    const int Id = ::LookupIconIdFromDirectoryEx(Directory, TRUE, Size, Size, LR_DEFAULTCOLOR);
    const HRSRC Image = ::FindResourceW(FModule, MAKEINTRESOURCEW(Id), RT_ICON);
    ASSERT_NE(Image, nullptr);
    EXPECT_EQ(Bytes(FModule, Image), IconPng(Size));

    // And it loads as an icon of that size, as the window class's does.
    HICON Icon = LoadModuleIcon(FModule, Size);
    ASSERT_NE(Icon, nullptr);
    ICONINFO Info{};
    ASSERT_TRUE(::GetIconInfo(Icon, &Info));
    BITMAP Colour{};
    ASSERT_NE(::GetObjectW(Info.hbmColor, sizeof Colour, &Colour), 0);
    EXPECT_EQ(Colour.bmWidth, Size);
    EXPECT_EQ(Colour.bmHeight, Size);
    ::DeleteObject(Info.hbmColor);
    ::DeleteObject(Info.hbmMask);
    ::DestroyIcon(Icon);
  }
}

TEST_F(Win32Resources, TheTableShowsThemUnderTheGamesNames) {
  const TWin32ResourceModule Resources(FModule);
  const TResourceModule& Table = Resources.Module();
  // The types are the seam's RT_RCDATA and RT_ICON, spelt out beside
  // <windows.h>'s macros of those names.
  const TResourceEntry* Splash = FindInTable(Table, "splash_img", "RCDATA");
  ASSERT_NE(Splash, nullptr);
  EXPECT_EQ(Bytes(Splash), ReadFile(std::string(KV_ASSETS) + "/splash.png"));
  for (const int Size : IconSizes) {
    SCOPED_TRACE(Size);
    const TResourceEntry* Icon = FindInTable(Table, "MAINICON_" + std::to_string(Size), "ICON");
    ASSERT_NE(Icon, nullptr);
    EXPECT_EQ(Bytes(Icon), IconPng(Size));
  }
  // Nothing else: the manifest is no part of the table.
  EXPECT_EQ(Table.Entries.size(), 1 + std::size(IconSizes));
  EXPECT_EQ(FindInTable(Table, "MAINICON_17", "ICON"), nullptr);
  EXPECT_EQ(FindInTable(Table, "SPLASH_IMG", "ICON"), nullptr);
}

}  // namespace
