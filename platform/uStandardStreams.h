// uStandardStreams -- standard input, output and error really there before
// anything else opens a file: a stream that was closed would otherwise be
// taken by the next file or socket opened (the display's connection, say),
// and what is written to it would land there.
#pragma once

// Standard input, output and error as the program found them. A stream
// that was closed is opened on the null device; the flags tell which were
// closed.
struct TStandardStreams {
  bool InputClosed = false;
  bool OutputClosed = false;
};
TStandardStreams SecureStandardStreams();
