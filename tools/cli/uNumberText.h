// uNumberText -- doubles to and from text for the tools' scripts and JSON,
// the same on every standard library: the shortest text that reads back to
// the same double, in plain or exponent form, whichever is shorter (plain on
// a tie), and a reader that takes a whole word or nothing.
#pragma once

#include <string>
#include <string_view>

// Appends the shortest text that reads back as AValue.
void AppendShortest(std::string& AOut, double AValue);

// The whole of AText as a decimal number: an optional minus, digits with an
// optional point, an optional exponent; or inf/nan as strtod spells them.
// No blanks, no plus sign, no hexadecimal.
bool ParseDouble(std::string_view AText, double& AValue);
