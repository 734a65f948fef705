// uCounterStep -- the frame's time step from the counter: the tick
// difference divided by the frequency in extended precision (a 64-bit
// significand, rounded to nearest even) and then kept as a double. Where
// long double is that format (x86) the division is the machine's own;
// elsewhere (the browser's long double has a 113-bit significand, which
// rounds some steps' last bit the other way) it is done in integers to the
// same bits, so a game plays the same on every build.
#pragma once

#include <cstdint>

double CounterStep(std::int64_t ATicks, std::int64_t AFreq);

// The same quotient, always worked out in integers.
double ExtendedQuotient(std::int64_t ATicks, std::int64_t AFreq);
