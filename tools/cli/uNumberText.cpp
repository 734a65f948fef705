// uNumberText -- shortest round-trip text over printf's correctly rounded
// digits, so the result does not hang on a library's to_chars.
#include "tools/cli/uNumberText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Digits and decimal exponent of the shortest "%.*e" form that reads back.
void ShortestDigits(double AValue, std::string& ADigits, int& AExponent) {
  char Text[40];
  for (int Precision = 0; Precision <= 16; ++Precision) {
    std::snprintf(Text, sizeof Text, "%.*e", Precision, AValue);
    if (std::strtod(Text, nullptr) == AValue || Precision == 16) break;
  }
  const char* P = Text;
  ADigits.clear();
  for (; *P != 'e'; ++P)
    if (*P >= '0' && *P <= '9') ADigits += *P;
  AExponent = std::atoi(P + 1);
  while (ADigits.size() > 1 && ADigits.back() == '0') ADigits.pop_back();
}

}  // namespace

void AppendShortest(std::string& AOut, double AValue) {
  if (std::isnan(AValue)) {
    AOut += std::signbit(AValue) ? "-nan" : "nan";
    return;
  }
  if (std::signbit(AValue)) AOut += '-';
  AValue = std::fabs(AValue);
  if (std::isinf(AValue)) {
    AOut += "inf";
    return;
  }
  if (AValue == 0) {
    AOut += '0';
    return;
  }
  std::string Digits;
  int Exp = 0;
  ShortestDigits(AValue, Digits, Exp);
  const int N = static_cast<int>(Digits.size());

  // Exponent form: d[.ddd]e±XX, at least two exponent digits.
  std::string Sci(1, Digits[0]);
  if (N > 1) Sci += '.' + Digits.substr(1);
  char ExpText[16];
  std::snprintf(ExpText, sizeof ExpText, "e%c%02d", Exp < 0 ? '-' : '+', Exp < 0 ? -Exp : Exp);
  Sci += ExpText;

  // Plain form with as many digits as it takes.
  std::string Plain;
  if (Exp < 0) {
    Plain = "0." + std::string(static_cast<std::size_t>(-Exp - 1), '0') + Digits;
  } else if (Exp + 1 >= N) {
    // Whole numbers are written with all their digits, as printf's %.0f has
    // them: beyond 2^53 those are not the zeros of the shortest digits.
    char Whole[320];
    std::snprintf(Whole, sizeof Whole, "%.0f", AValue);
    Plain = Whole;
  } else {
    Plain = Digits.substr(0, static_cast<std::size_t>(Exp + 1)) + '.' +
            Digits.substr(static_cast<std::size_t>(Exp + 1));
  }
  AOut += Plain.size() <= Sci.size() ? Plain : Sci;
}

bool ParseDouble(std::string_view AText, double& AValue) {
  if (AText.empty() || AText.size() > 64) return false;
  std::string_view Body = AText[0] == '-' ? AText.substr(1) : AText;
  if (Body.empty()) return false;
  const char First = Body[0];
  const bool Decimal = (First >= '0' && First <= '9') || First == '.';
  if (!Decimal && First != 'i' && First != 'I' && First != 'n' && First != 'N') return false;
  if (Body.size() > 1 && (Body[1] == 'x' || Body[1] == 'X')) return false;
  const std::string Copy(AText);
  char* End = nullptr;
  const double Value = std::strtod(Copy.c_str(), &End);
  if (End != Copy.c_str() + Copy.size()) return false;
  AValue = Value;
  return true;
}
