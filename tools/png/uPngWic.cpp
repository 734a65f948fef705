// uPngWic -- the codec on the Windows Imaging Component: its PNG encoder
// takes the bitmap's rows as they are (24-bit blue, green, red) into a
// stream in memory; reading is the backend's own decoder's.
#include <windows.h>
// The imaging component's interfaces, on <windows.h>'s types.
#include <wincodec.h>

#include "platform/win32/uWin32Com.h"
#include "platform/win32/uWin32Png.h"
#include "tools/png/uPngCodec.h"

namespace {

// The stream's bytes, from its start.
bool StreamBytes(IStream* AStream, std::vector<std::uint8_t>& AFile) {
  STATSTG Stat{};
  if (FAILED(AStream->Stat(&Stat, STATFLAG_NONAME)) || Stat.cbSize.QuadPart > 0x7FFFFFFF)
    return false;
  AFile.resize(static_cast<std::size_t>(Stat.cbSize.QuadPart));
  LARGE_INTEGER Start{};
  ULONG Read = 0;
  return SUCCEEDED(AStream->Seek(Start, STREAM_SEEK_SET, nullptr)) &&
         SUCCEEDED(AStream->Read(AFile.data(), static_cast<ULONG>(AFile.size()), &Read)) &&
         Read == AFile.size();
}

}  // namespace

bool EncodePng(const TBitmap& ABitmap, std::vector<std::uint8_t>& AFile) {
  const TComScope Com;
  TCom<IWICImagingFactory> Factory;
  if (FAILED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IWICImagingFactory, reinterpret_cast<void**>(Factory.Out()))))
    return false;
  TCom<IStream> Stream;
  if (FAILED(::CreateStreamOnHGlobal(nullptr, TRUE, Stream.Out()))) return false;
  TCom<IWICBitmapEncoder> Encoder;
  HRESULT R = Factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, Encoder.Out());
  if (SUCCEEDED(R)) R = Encoder->Initialize(Stream.Get(), WICBitmapEncoderNoCache);
  TCom<IWICBitmapFrameEncode> Frame;
  TCom<IPropertyBag2> Options;
  if (SUCCEEDED(R)) R = Encoder->CreateNewFrame(Frame.Out(), Options.Out());
  if (SUCCEEDED(R)) R = Frame->Initialize(Options.Get());
  // The encoder counts the rows' bytes in 32 bits.
  if (static_cast<std::uint64_t>(ABitmap.Stride()) * ABitmap.Height() > 0x7FFFFFFF) return false;
  const UINT Width = static_cast<UINT>(ABitmap.Width());
  const UINT Height = static_cast<UINT>(ABitmap.Height());
  if (SUCCEEDED(R)) R = Frame->SetSize(Width, Height);
  // The encoder says which format it takes instead when it cannot take
  // this one: then the rows would be read wrongly.
  WICPixelFormatGUID Format = GUID_WICPixelFormat24bppBGR;
  if (SUCCEEDED(R)) R = Frame->SetPixelFormat(&Format);
  if (FAILED(R) || Format != GUID_WICPixelFormat24bppBGR) return false;
  const UINT Stride = static_cast<UINT>(ABitmap.Stride());
  R = Frame->WritePixels(Height, Stride, Stride * Height, const_cast<BYTE*>(ABitmap.Bits()));
  if (SUCCEEDED(R)) R = Frame->Commit();
  if (SUCCEEDED(R)) R = Encoder->Commit();
  return SUCCEEDED(R) && StreamBytes(Stream.Get(), AFile);
}

const TPngDecoder& PngFileDecoder() {
  static const TWicPngDecoder Decoder;
  return Decoder;
}
