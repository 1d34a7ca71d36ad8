// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <string>

namespace lintrel {

// A decoded picture. Image controls share one object: whoever shows it holds a reference, and the
// picture goes with the last one.
class Picture {
 public:
  virtual ~Picture() = default;
  // In the picture's own pixels, which the windows show one to one on the screen.
  virtual int Width() const = 0;
  virtual int Height() const = 0;
};

// Decodes the pictures that the program carries inside itself (never from a separate file).
class Pictures {
 public:
  virtual ~Pictures() = default;
  // The skin, decoded anew at every call; none when it cannot be decoded.
  virtual std::shared_ptr<const Picture> DecodeSkin() = 0;
  // One of the custom push button's six state images by its name ("Normal", "HighLight", ...),
  // decoded anew at every call; none when it cannot be decoded.
  virtual std::shared_ptr<const Picture> DecodeButtonImage(const std::string& name) = 0;
};

}  // namespace lintrel
