// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A control that is built the first time anyone asks for it. The window keeps
// the controls it never shows this way: until they are needed they have no
// font, no place among the window's children and no cost at start.
//
// It reads as the pointer it stands for (`control->text()`, `QWidget* w =
// control`). Work for the control that can wait until it exists goes through
// whenMade.

#include <functional>
#include <utility>
#include <vector>

namespace karuvel {

template <typename T>
class OnDemand {
 public:
  OnDemand() = default;
  explicit OnDemand(std::function<T*()> make) : make_(std::move(make)) {}

  T* get() const {
    if (control_ == nullptr && make_) {
      control_ = make_();
      make_ = nullptr;
      std::vector<std::function<void(T&)>> waiting;
      waiting.swap(waiting_);
      for (const auto& work : waiting) work(*control_);
    }
    return control_;
  }
  T* operator->() const { return get(); }
  operator T*() const { return get(); }

  bool isMade() const { return control_ != nullptr; }

  // Runs `work` on the control now if it has been built, else when it is.
  void whenMade(std::function<void(T&)> work) {
    if (control_ != nullptr) {
      work(*control_);
    } else {
      waiting_.push_back(std::move(work));
    }
  }

 private:
  mutable std::function<T*()> make_;
  mutable T* control_ = nullptr;
  mutable std::vector<std::function<void(T&)>> waiting_;
};

}  // namespace karuvel
