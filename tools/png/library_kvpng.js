// The zlib streams of the browser build's PNG files, by Node's zlib: its
// tests and tools run under Node (the page itself never writes or reads a
// PNG file; it has the browser's decoder). The rest of the format is C++
// (tools/png/uPngNode.cpp).
mergeInto(LibraryManager.library, {
  // ASize bytes at AData compressed into a zlib stream in memory of its own,
  // which the caller frees; its length into AOutSize. 0 when it cannot.
  kvpng_deflate__deps: ['malloc'],
  kvpng_deflate: function (AData, ASize, AOutSize) {
    var Out;
    try {
      Out = require('zlib').deflateSync(HEAPU8.subarray(AData, AData + ASize));
    } catch (E) {
      return 0;
    }
    var To = _malloc(Math.max(Out.length, 1));
    if (!To) return 0;
    // (Read after malloc: memory that grew is a new buffer.)
    HEAPU8.set(Out, To);
    HEAP32[AOutSize >> 2] = Out.length;
    return To;
  },
  // The zlib stream of ASize bytes at AData inflated into the AOutSize bytes
  // at AOut: the number of bytes it holds, or -1 when it is damaged, or
  // holds more than AOutSize bytes.
  kvpng_inflate: function (AData, ASize, AOut, AOutSize) {
    var Out;
    try {
      // Never more than the picture's size: a few bytes that claim
      // gigabytes stop at once.
      Out = require('zlib').inflateSync(HEAPU8.subarray(AData, AData + ASize),
                                        { maxOutputLength: Math.max(AOutSize, 1) });
    } catch (E) {
      return -1;
    }
    if (Out.length > AOutSize) return -1;
    HEAPU8.set(Out, AOut);
    return Out.length;
  },
});
