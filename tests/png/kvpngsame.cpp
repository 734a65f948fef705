// kvpngsame -- the native build's reading of two PNG files: exit 0 when they
// hold the same picture, pixel for pixel; otherwise one line saying how they
// differ, and exit 1 (2 when a file is no picture this build reads). The
// other builds' pictures are held against the native build's with it.
//   kvpngsame A.png B.png
#include <cstdio>
#include <string>

#include "tools/png/uPngWriter.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: kvpngsame A.png B.png\n", stderr);
    return 2;
  }
  TBitmap A, B;
  for (int I = 1; I <= 2; ++I) {
    if (!LoadPng(argv[I], I == 1 ? A : B)) {
      std::fprintf(stderr, "kvpngsame: cannot read %s\n", argv[I]);
      return 2;
    }
  }
  if (A.Width() != B.Width() || A.Height() != B.Height()) {
    std::printf("%s is %d by %d pixels, %s %d by %d\n", argv[1], A.Width(), A.Height(), argv[2],
                B.Width(), B.Height());
    return 1;
  }
  long Differences = 0;
  int FirstX = -1, FirstY = -1;
  for (int Y = 0; Y < A.Height(); ++Y) {
    for (int X = 0; X < A.Width(); ++X) {
      if (A.Pixel(X, Y) == B.Pixel(X, Y)) continue;
      if (Differences++ == 0) FirstX = X, FirstY = Y;
    }
  }
  if (Differences == 0) return 0;
  std::printf("%s and %s differ in %ld pixels, the first at %d, %d: %06X against %06X\n", argv[1],
              argv[2], Differences, FirstX, FirstY, A.Pixel(FirstX, FirstY),
              B.Pixel(FirstX, FirstY));
  return 1;
}
