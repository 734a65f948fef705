// uWebPng -- PNG decoding by the browser's own image decoder. The browser
// decodes only asynchronously: the call waits for it, which needs the
// program built with Asyncify (the program is; the tests, which have no
// browser to decode with, are not, and get an error instead).
#pragma once

#include "platform/uPngImage.h"

class TWebPngDecoder : public TPngDecoder {
 public:
  bool Decode(const std::uint8_t* AData, std::size_t ASize, TBitmap& APicture,
              std::string& AError) const override;
};
