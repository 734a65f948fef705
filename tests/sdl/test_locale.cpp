// The decimal separator the program shows: the user's numeric locale, read
// without making it the process's own, as one Latin-1 character.
#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/sdl/uSdlHost.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// The C library keeps the search list it builds from LOCPATH for each
// lookup and never frees it; the leak checker is told to look away for the
// one lookup that needs LOCPATH, and only for that.
struct TLocpathLookup {
#if defined(__SANITIZE_ADDRESS__)
  TLocpathLookup() { __lsan_disable(); }
  ~TLocpathLookup() { __lsan_enable(); }
#endif
};

namespace fs = std::filesystem;

TEST(DecimalSeparator, ALocalesTextBecomesOneLatin1Character) {
  const struct {
    const char* Radix;
    char Shown;
  } Cases[] = {
      {".", '.'},
      {",", ','},
      {"", '.'},
      {"\xC2\xB7", '\xB7'},  // U+00B7, the middle dot, is Latin-1
      {"\xD9\xAB", ' '},     // U+066B is not: the font's gap
      {"\xE2\x80\xA4", ' '},
      {"\xB7", ' '},  // a lone byte that is no UTF-8
  };
  for (const auto& K : Cases) EXPECT_EQ(LatinDecimalSeparator(K.Radix), K.Shown) << K.Radix;
}

// Builds a German locale of our own, so the test needs none installed.
class UserLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    Dir = fs::temp_directory_path() / ("kvlocale-" + std::to_string(::getpid()));
    fs::create_directories(Dir);
    const std::string Command =
        "localedef -i de_DE -f UTF-8 " + (Dir / "de_DE.UTF-8").string() + " >/dev/null 2>&1";
    Built = std::system(Command.c_str()) == 0;
    ::setenv("LOCPATH", Dir.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("LOCPATH");
    ::unsetenv("LC_ALL");
    fs::remove_all(Dir);
  }

  fs::path Dir;
  bool Built = false;
  TSdlHost Host;
};

TEST_F(UserLocale, TheHostReadsTheCommaAndTheProgramKeepsItsFullStop) {
  ASSERT_TRUE(Built) << "localedef could not build de_DE (Debian package: locales)";
  ::setenv("LC_ALL", "de_DE.UTF-8", 1);
  {
    [[maybe_unused]] const TLocpathLookup Lookup;
    EXPECT_EQ(Host.DecimalSeparator(), ',');
  }
  ::unsetenv("LOCPATH");
  // Nothing else follows the user's locale.
  EXPECT_STREQ(std::localeconv()->decimal_point, ".");
  char Text[16];
  std::snprintf(Text, sizeof Text, "%.1f", 1.5);
  EXPECT_STREQ(Text, "1.5");

  ::setenv("LC_ALL", "C", 1);
  EXPECT_EQ(Host.DecimalSeparator(), '.');
  ::setenv("LC_ALL", "xx_NOWHERE.UTF-8", 1);  // no such locale
  EXPECT_EQ(Host.DecimalSeparator(), '.');
}

}  // namespace
