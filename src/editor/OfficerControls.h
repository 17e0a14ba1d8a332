// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The controls the officer editor gives behaviour to, under the program's
// names and indexes. The window inherits this struct, as a window inherits
// its generated Ui struct, and fills it when it builds its controls; the
// editor sees the window only through it.

#include <array>

class QLabel;
class QPushButton;

namespace karuvel {

class CheckListBox;
class OptionButton;
class OptionGroup;
class StaticCaption;
class TextBox;

struct OfficerControls {
  // Frame2.
  std::array<StaticCaption*, 5> lblName{};
  std::array<TextBox*, 5> txtName{};
  std::array<StaticCaption*, 4> lblYY{};
  std::array<TextBox*, 4> txtYY{};
  std::array<OptionButton*, 2> optSei{};
  std::array<TextBox*, 9> txtModel{};

  // Frame3.
  std::array<StaticCaption*, 6> lblParam{};
  std::array<TextBox*, 6> txtParam{};
  std::array<TextBox*, 6> txtTekisei{};
  std::array<QLabel*, 6> lblKougeki{};
  std::array<QLabel*, 6> lblBougyo{};
  std::array<OptionButton*, 4> optSeichou{};

  // Frame4 and the reference list beside it.
  std::array<QPushButton*, 10> cmdB_No{};
  CheckListBox* lstB_No = nullptr;
  std::array<TextBox*, 18> txtB_No{};
  std::array<TextBox*, 18> txtB_Name{};  // locked

  // One exclusive group per option array (each array has its own container).
  OptionGroup* optSeiGroup = nullptr;
  OptionGroup* optSeikakuGroup = nullptr;
  OptionGroup* optOnseiGroup = nullptr;
  OptionGroup* optKuchouGroup = nullptr;
  OptionGroup* optKanshitsuGroup = nullptr;
  OptionGroup* optSeichouGroup = nullptr;
  OptionGroup* optNouryokuGroup = nullptr;
};

}  // namespace karuvel
