// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's layout as data: one row per control, and the tab order.
// BuildControls turns the rows into widgets; frmMain then picks its members out
// of the result by name and index.

#include "platform/widgets/InputMethodMode.h"
#include "widgets/Fonts.h"

#include <QPalette>
#include <QString>
#include <Qt>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

class QWidget;

namespace karuvel {

class OptionGroup;
class StaticCaption;

enum class ControlKind {
  Frame,      // captioned frame
  Container,  // borderless; makes its option buttons one group
  Label,
  Caption,  // a label whose text never changes, painted by its frame
  TextBox,
  MemoBox,  // multi-line text box with a vertical scroll bar
  Button,
  RoundOption,  // option button, round
  PushOption,   // option button that stays pressed while selected
  ListBox,
  CheckListBox,  // list box with a tick box per entry
  DropDownList,  // drop-down list without an edit field
  Line,
};

enum ControlFlag : unsigned {
  kHidden = 1u << 0,  // never shown, never focused
  kDisabled = 1u << 1,
  kLocked = 1u << 2,  // read-only, still selectable
  kNoTabStop = 1u << 3,
  kBorder = 1u << 4,    // single border (labels)
  kOnDemand = 1u << 5,  // built the first time the program asks for it
};

struct FontStyle {
  Typeface face = Typeface::PGothic;
  double pointSize = 8.25;
  bool bold = false;
};

// A control's parent: a name and index as in ControlRow, or no name for the window.
struct ParentRef {
  const char* name = nullptr;
  int index = -1;
};

struct ControlRow {
  const char* name = "";
  int index = -1;  // -1: not an element of a control array
  ControlKind kind = ControlKind::Label;
  ParentRef parent;
  // Twips, relative to the parent's top-left corner. A line runs from
  // (left, top) to (left + width, top + height).
  int left = 0, top = 0, width = 0, height = 0;
  // Twips the control reaches beyond that rectangle on each side (negative:
  // short of it), so that its longest text shows whole; docs/ARCHITECTURE.md
  // gives each one.
  struct Reach {
    int left = 0, top = 0, right = 0, bottom = 0;
  } reach;
  const char* caption = "";  // UTF-8
  FontStyle font;
  Qt::Alignment alignment = Qt::AlignLeft;
  unsigned flags = 0;
  int maxLength = 0;  // text boxes: the initial limit, 0 for none
  std::optional<InputMethodMode> ime;
  QPalette::ColorRole lineColor = QPalette::NoRole;
};

// A run of the tab order: elements first..last of a control array, or
// (first = last = -1) one control that is not an array.
struct TabRun {
  const char* name;
  int first = -1;
  int last = -1;
};

std::span<const ControlRow> MainWindowLayout();
std::span<const TabRun> MainWindowTabOrder();

// Twips to pixels at the given logical resolution (15 twips a pixel at 96 DPI).
int TwipsToPixels(int twips, double logicalDpi);

// Controls by their name in the layout rows (whose texts outlive it) and index.
struct BuiltControls {
  using Key = std::pair<std::string_view, int>;
  std::map<Key, QWidget*> widgets;
  std::map<Key, StaticCaption*> captions;
  // The option group of each frame or container that holds option buttons.
  std::map<QWidget*, OptionGroup*> groups;
  // What builds each kOnDemand row on its parent, as it would have been built.
  std::map<Key, std::function<QWidget*()>> makers;

  QWidget* find(std::string_view name, int index = -1) const;
  StaticCaption* caption(std::string_view name, int index = -1) const;
  std::function<QWidget*()> maker(std::string_view name, int index = -1) const;
};

// Creates the widgets of `rows` (parents before children) on `window`; rows
// flagged kOnDemand get a maker instead, and must not be parents. Caption
// rows become captions of their frame, and must stand on one.
BuiltControls BuildControls(QWidget* window, std::span<const ControlRow> rows, double logicalDpi);

// Chains the focus order of the controls along `order`.
void ApplyTabOrder(const BuiltControls& controls, std::span<const TabRun> order);

}  // namespace karuvel
