// The program file carries its art as real resources, as the build found
// it: the splash picture as RT_RCDATA "SPLASH_IMG", byte for byte the PNG
// it was made from, and the icon (id 1, the window class's) with the PNG of
// each size as its image of that size. Art the build did not find must not
// be there either.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int IconSizes[] = {0, KV_ICON_SIZES};  // 0 stands for none

std::string ReadFile(const std::string& APath) {
  std::ifstream In(APath, std::ios::binary);
  EXPECT_TRUE(In) << APath;
  return {std::istreambuf_iterator<char>(In), {}};
}

std::wstring Wide(const std::string& AText) { return {AText.begin(), AText.end()}; }

std::string Bytes(HMODULE AModule, HRSRC AResource) {
  const void* Data = ::LockResource(::LoadResource(AModule, AResource));
  return {static_cast<const char*>(Data), ::SizeofResource(AModule, AResource)};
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

TEST_F(Win32Resources, TheSplashPictureIsRawDataNamedSplashImg) {
  const HRSRC Found = ::FindResourceW(FModule, L"SPLASH_IMG", RT_RCDATA);
  const std::string Png = KV_SPLASH_PNG;
  if (Png.empty()) {
    EXPECT_EQ(Found, nullptr) << "a splash picture the build did not find";
    return;
  }
  ASSERT_NE(Found, nullptr);
  EXPECT_EQ(Bytes(FModule, Found), ReadFile(Png));
}

TEST_F(Win32Resources, TheIconHoldsEachPictureAsItsImageOfThatSize) {
  const HRSRC Group = ::FindResourceW(FModule, MAKEINTRESOURCEW(1), RT_GROUP_ICON);
  if (std::size(IconSizes) == 1) {
    EXPECT_EQ(Group, nullptr) << "an icon the build did not find";
    return;
  }
  ASSERT_NE(Group, nullptr);
  auto* Directory = static_cast<BYTE*>(::LockResource(::LoadResource(FModule, Group)));
  for (const int Size : IconSizes) {
    if (Size == 0) continue;
    SCOPED_TRACE(Size);
    // The system's own choice of the image for this size is this picture.
    const int Id = ::LookupIconIdFromDirectoryEx(Directory, TRUE, Size, Size, LR_DEFAULTCOLOR);
    const HRSRC Image = ::FindResourceW(FModule, MAKEINTRESOURCEW(Id), RT_ICON);
    ASSERT_NE(Image, nullptr);
    EXPECT_EQ(Bytes(FModule, Image), ReadFile(std::string(KV_ASSETS_DIR) + "/icons/korvandel-" +
                                              std::to_string(Size) + ".png"));

    // And it loads as an icon of that size.
    auto* Icon = static_cast<HICON>(
        ::LoadImageW(FModule, MAKEINTRESOURCEW(1), IMAGE_ICON, Size, Size, LR_DEFAULTCOLOR));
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

}  // namespace
