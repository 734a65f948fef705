// uStandardStreams -- where there are file descriptors a closed standard
// stream can be told and filled; elsewhere the streams are taken as the
// system gives them.
#include "platform/uStandardStreams.h"

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#define KV_POSIX_STREAMS 1
#endif

TStandardStreams SecureStandardStreams() {
  TStandardStreams Streams;
#ifdef KV_POSIX_STREAMS
  bool Closed[3] = {};
  for (int Fd = 0; Fd < 3; ++Fd) Closed[Fd] = ::fcntl(Fd, F_GETFD) == -1;
  // Opened in order, each lands on the lowest free number: the closed one.
  for (int Fd = 0; Fd < 3; ++Fd)
    if (Closed[Fd]) (void)::open("/dev/null", Fd == 0 ? O_RDONLY : O_WRONLY);
  Streams.InputClosed = Closed[0];
  Streams.OutputClosed = Closed[1];
#endif
  return Streams;
}
