// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Offsets of a record that the editor never writes: the uninterpreted areas
// and the last byte of every text slot.

#include <set>
#include <utility>
#include <vector>

namespace karuvel::testing {

inline const std::set<int>& UntouchedOffsets() {
  static const std::set<int> offsets = [] {
    std::set<int> list{62, 69, 4, 9, 14, 39, 52};
    const std::vector<std::pair<int, int>> ranges{{72, 74},   {95, 99},   {101, 106}, {119, 123},
                                                  {125, 128}, {133, 134}, {144, 734}, {741, 756}};
    for (auto [first, last] : ranges) {
      for (int i = first; i <= last; ++i) list.insert(i);
    }
    return list;
  }();
  return offsets;
}

}  // namespace karuvel::testing
