// uWin32Png -- PNG decoding by the Windows Imaging Component, from memory,
// converted to the bitmap's blue, green, red.
#include "platform/win32/uWin32Png.h"

#include <windows.h>
// The imaging component's interfaces, on <windows.h>'s types.
#include <wincodec.h>

#include <cstdio>
#include <vector>

#include "platform/win32/uWin32Com.h"

namespace {

// The message with the HRESULT in eight hex digits, such as "not a picture (error 0x88982F50)".
// snprintf cuts text that is too long for the buffer.
std::string Failure(const char* AWhat, HRESULT AResult) {
  char Text[96];
  std::snprintf(Text, sizeof Text, "%s (error 0x%08lX)", AWhat,
                static_cast<unsigned long>(AResult));
  return Text;
}

// Larger than any picture of the game by far, and safe from overflow.
constexpr UINT MaxSide = 16384;

}  // namespace

bool TWicPngDecoder::Decode(const std::uint8_t* AData, std::size_t ASize, TBitmap& APicture,
                            std::string& AError) const {
  // Emptied first and sized again only when the pixels are out, so a failure leaves an empty
  // picture and a reason in AError. The size limit keeps ASize within the DWORD the stream takes.
  APicture.SetSize(0, 0);
  if (AData == nullptr || ASize == 0 || ASize > 0x7FFFFFFF) {
    AError = "no data";
    return false;
  }
  // Declared before the interface pointers and so destroyed after them: COM has to outlast what
  // was made through it.
  const TComScope Com;
  TCom<IWICImagingFactory> Factory;
  HRESULT R = ::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                 IID_IWICImagingFactory, reinterpret_cast<void**>(Factory.Out()));
  if (FAILED(R)) return AError = Failure("the imaging component is missing", R), false;
  TCom<IWICStream> Stream;
  R = Factory->CreateStream(Stream.Out());
  if (SUCCEEDED(R))
    R = Stream->InitializeFromMemory(const_cast<BYTE*>(AData), static_cast<DWORD>(ASize));
  if (FAILED(R)) return AError = Failure("cannot read the data", R), false;
  TCom<IWICBitmapDecoder> Decoder;
  R = Factory->CreateDecoderFromStream(Stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                       Decoder.Out());
  if (FAILED(R)) return AError = Failure("not a picture", R), false;
  // The factory picks a decoder by the data's content, so another format it knows gets this far
  // and is turned away here.
  GUID Container{};
  if (FAILED(Decoder->GetContainerFormat(&Container)) || Container != GUID_ContainerFormatPng) {
    AError = "not a PNG picture";
    return false;
  }
  TCom<IWICBitmapFrameDecode> Frame;
  R = Decoder->GetFrame(0, Frame.Out());
  if (FAILED(R)) return AError = Failure("no picture in the file", R), false;
  TCom<IWICFormatConverter> Converter;
  R = Factory->CreateFormatConverter(Converter.Out());
  if (SUCCEEDED(R))
    R = Converter->Initialize(Frame.Get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone,
                              nullptr, 0, WICBitmapPaletteTypeCustom);
  UINT Width = 0, Height = 0;
  if (SUCCEEDED(R)) R = Converter->GetSize(&Width, &Height);
  if (FAILED(R)) return AError = Failure("cannot convert the picture", R), false;
  // Checked before memory is taken. At the limit the buffer is 16384 * 16384 * 4 = 1073741824
  // bytes, which still fits the UINT given to CopyPixels.
  if (Width == 0 || Height == 0 || Width > MaxSide || Height > MaxSide) {
    AError = "a picture of " + std::to_string(Width) + " by " + std::to_string(Height) + " pixels";
    return false;
  }
  std::vector<BYTE> Pixels(static_cast<std::size_t>(Width) * Height * 4);
  // The stream reads AData in place and the pixels are decoded on demand, so damage in the picture
  // data may show only here.
  R = Converter->CopyPixels(nullptr, Width * 4, static_cast<UINT>(Pixels.size()), Pixels.data());
  if (FAILED(R)) return AError = Failure("the picture's data is damaged", R), false;

  APicture.SetSize(static_cast<int>(Width), static_cast<int>(Height));
  // Four bytes a pixel become three; the fourth, alpha, is skipped without blending.
  for (UINT Y = 0; Y < Height; ++Y) {
    const BYTE* From = Pixels.data() + static_cast<std::size_t>(Y) * Width * 4;
    std::uint8_t* To = APicture.ScanLine(static_cast<int>(Y));
    for (UINT X = 0; X < Width; ++X, From += 4, To += 3) {
      To[0] = From[0];
      To[1] = From[1];
      To[2] = From[2];
    }
  }
  return true;
}
