// uToolIO -- what the command-line tools share about their input and
// output: words echoed safely in messages, standard streams that are really
// there, and output files that are not the input.
#pragma once

#include <string>
#include <string_view>

#include "platform/uStandardStreams.h"

// AWord in double quotes for a message: cut after a few dozen bytes, with
// every byte that is not printable ASCII shown as \xNN, so a long or binary
// word can neither flood nor steer the terminal.
std::string QuotedWord(std::string_view AWord);

// Writing AOutput would destroy AInput: both name one existing regular
// file, however spelt ("-" stands for standard input). A device such as the
// null device may well be both.
bool WouldOverwrite(const std::string& AOutput, const std::string& AInput);

// Flushes standard output: false when some of what was written to it (by
// stdio or iostreams) did not arrive.
bool FlushStandardOutput();
