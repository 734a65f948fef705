// uWin32Png -- PNG pictures decoded by the Windows Imaging Component, from
// memory, through its converter to 32-bit blue-green-red-alpha; the alpha
// is dropped, leaving the colours as stored.
#pragma once

#include "platform/uPngImage.h"

class TWicPngDecoder : public TPngDecoder {
 public:
  // Makes sure COM is there on the calling thread for the time of the call.
  bool Decode(const std::uint8_t* AData, std::size_t ASize, TBitmap& APicture,
              std::string& AError) const override;
};
