// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

namespace lintrel {

// The negotiated speeds of all the links of the network namespace in one dump of the ethtool
// generic-netlink family's link modes (Linux 5.6 and later), where the ethtool ioctl asks for one
// link at a time. Each dump opens a socket of its own for as long as it takes.
class EthtoolSpeeds {
 public:
  struct Speed {
    int32_t index;
    uint32_t mbps;
  };

  // The speed in Mb/s of every link whose driver knows one, in index order, whether the link is
  // up or not; none when the kernel gives no such dump, and each link must be asked for alone.
  std::optional<std::vector<Speed>> Dump();

 private:
  // Asked for once: a family keeps its number as long as the kernel runs.
  std::optional<uint16_t> family_;
};

}  // namespace lintrel
