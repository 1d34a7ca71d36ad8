// SPDX-License-Identifier: MIT
// First, so that no system header's MessageBox macro renames Ui::MessageBox below.
#include "platform/win32/desktop/windows_api.h"

#include <objbase.h>
#include <shlwapi.h>
#include <wincodec.h>

#include <memory>
#include <string>

#include "platform/desktop.h"
#include "platform/win32/desktop/win32_picture.h"
#include "platform/win32/system/wide_text.h"

namespace lintrel {

namespace {

// The skin's JPEG bytes in the program's resources (assets/lintrel.rc).
constexpr wchar_t kSkinResource[] = L"SKIN";
// Far beyond any picture the program carries; keeps the row and buffer sizes inside 32 bits.
constexpr UINT kMostPixelsAcross = 16384;

template <class Interface>
struct Releaser {
  void operator()(Interface* object) const { object->Release(); }
};
template <class Interface>
using ComPointer = std::unique_ptr<Interface, Releaser<Interface>>;

// COM for the decoding only, on the calling thread, in whatever model it already has.
class ComSession {
 public:
  ComSession() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ComSession(const ComSession&) = delete;
  ComSession& operator=(const ComSession&) = delete;
  ~ComSession() {
    if (SUCCEEDED(result_)) CoUninitialize();
  }
  bool Usable() const { return SUCCEEDED(result_) || result_ == RPC_E_CHANGED_MODE; }

 private:
  HRESULT result_;
};

struct Bytes {
  const BYTE* data = nullptr;
  DWORD size = 0;
};

Bytes ResourceBytes(const wchar_t* name) {
  HRSRC found = FindResourceW(nullptr, name, MAKEINTRESOURCEW(10));  // RT_RCDATA
  HGLOBAL loaded = found ? LoadResource(nullptr, found) : nullptr;
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data) return {};
  return {static_cast<const BYTE*>(data), SizeofResource(nullptr, found)};
}

// The system's own imaging component decodes the picture into 32-bit rows of blue, green, red
// and an unused byte: the layout of a DIB section that GDI copies to any screen.
std::shared_ptr<const Picture> Decode(const Bytes& bytes) {
  ComPointer<IStream> stream(SHCreateMemStream(bytes.data, bytes.size));
  if (!stream) return nullptr;
  IWICImagingFactory* factoryMade = nullptr;
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IWICImagingFactory, reinterpret_cast<void**>(&factoryMade))))
    return nullptr;
  ComPointer<IWICImagingFactory> factory(factoryMade);
  IWICBitmapDecoder* decoderMade = nullptr;
  if (FAILED(factory->CreateDecoderFromStream(stream.get(), nullptr,
                                              WICDecodeMetadataCacheOnDemand, &decoderMade)))
    return nullptr;
  ComPointer<IWICBitmapDecoder> decoder(decoderMade);
  IWICBitmapFrameDecode* frameMade = nullptr;
  if (FAILED(decoder->GetFrame(0, &frameMade))) return nullptr;
  ComPointer<IWICBitmapFrameDecode> frame(frameMade);
  IWICFormatConverter* converterMade = nullptr;
  if (FAILED(factory->CreateFormatConverter(&converterMade))) return nullptr;
  ComPointer<IWICFormatConverter> converter(converterMade);
  if (FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppBGR,
                                   WICBitmapDitherTypeNone, nullptr, 0.0,
                                   WICBitmapPaletteTypeCustom)))
    return nullptr;
  UINT width = 0, height = 0;
  if (FAILED(converter->GetSize(&width, &height))) return nullptr;
  if (width == 0 || height == 0 || width > kMostPixelsAcross || height > kMostPixelsAcross)
    return nullptr;

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = static_cast<LONG>(width);
  info.bmiHeader.biHeight = -static_cast<LONG>(height);  // top row first, as WIC gives them
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap) return nullptr;
  auto picture = std::make_shared<win32::Win32Picture>(bitmap, static_cast<int>(width),
                                                       static_cast<int>(height));
  const UINT stride = width * 4;
  if (FAILED(converter->CopyPixels(nullptr, stride, stride * height, static_cast<BYTE*>(bits))))
    return nullptr;
  return picture;
}

class Win32Pictures : public Pictures {
 public:
  std::shared_ptr<const Picture> DecodeSkin() override {
    const Bytes bytes = ResourceBytes(kSkinResource);
    if (!bytes.data) return nullptr;  // a program built without the resource (the tests)
    const ComSession com;
    if (!com.Usable()) return nullptr;
    return Decode(bytes);
  }

  // The button's images are bitmaps among the resources, "BUTTON_" and the name in capitals
  // (assets/button_images.rc).
  std::shared_ptr<const Picture> DecodeButtonImage(const std::string& name) override {
    std::wstring resource = L"BUTTON_" + win32::Widen(name);
    CharUpperBuffW(resource.data(), static_cast<DWORD>(resource.size()));
    auto* bitmap = static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), resource.c_str(),
                                                   IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!bitmap) return nullptr;
    BITMAP size{};
    if (!GetObjectW(bitmap, sizeof size, &size)) {
      DeleteObject(bitmap);
      return nullptr;
    }
    return std::make_shared<win32::Win32Picture>(bitmap, size.bmWidth, size.bmHeight);
  }
};

}  // namespace

std::unique_ptr<Pictures> MakeDesktopPictures(Ui& /*ui*/) {
  return std::make_unique<Win32Pictures>();
}

}  // namespace lintrel
