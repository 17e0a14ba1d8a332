// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's only window. Its controls are built from the layout table
// (Layout.cpp) and are public members named and indexed as the program names
// them; behaviour is connected from outside through the controls' signals.
// The controls the officer editor works on come from OfficerControls.
//
// Key preview: the window sees every key release before the focused control.
// It watches its own QWindow, where each key arrives exactly once, ignores
// auto-repeat (a held key runs its command once: on X11, whose repeats Qt
// does not always flag, the display server tells whether the key is still
// down; and a flagged press right after a release acted on shows the key
// was held, so the rest of that hold runs nothing), and reports function keys with the program's
// key codes (F1 112 ... F12 123) through functionKeyReleased. The key then goes on to the focused
// control as usual.
//
// Command keys: the shortcuts of the window's own actions (addAction) win
// over the focused control's bindings, whatever the desktop's key scheme.
//
// The captions that never change (lblName, lblYY, Label2, lblBase,
// lblModel, lblParam, lblTekisei, lblSeichou, lblB_No) are painted by their
// frames (StaticCaption); the count and the preview figures are labels.
//
// The controls stand on clientArea, the form's fixed-size client area, in
// a frameless scroll area that fills the window. Where the screen holds
// the whole window, window and client area are one size and nothing
// scrolls; where it does not, the window takes the screen's available
// room, the form scrolls in it, and the control that gains the focus is
// scrolled into view.

#include "editor/OfficerControls.h"
#include "widgets/OnDemand.h"

#include <QPointer>
#include <QWidget>
#include <array>

class QComboBox;
class QKeyEvent;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QWindow;

namespace karuvel {

class Frame;
class Line;
class ListBox;
class OptionButton;
class StaticCaption;

inline constexpr int kKeyCodeF1 = 112;
inline constexpr int kKeyCodeF5 = 116;
inline constexpr int kKeyCodeF9 = 120;
inline constexpr int kKeyCodeF12 = 123;

class frmMain : public QWidget, public OfficerControls {
  Q_OBJECT

 public:
  explicit frmMain(QWidget* parent = nullptr);

  // The form's client area, on which every control stands.
  QWidget* clientArea = nullptr;

  // On the window.
  ListBox* lstBusyo = nullptr;
  QLabel* lblBusyoCnt = nullptr;
  QPushButton* Command1 = nullptr;  // 保存
  QPushButton* Command2 = nullptr;  // backup
  QPushButton* Command4 = nullptr;  // reload
  std::array<Line*, 2> Line1{};
  Frame* Frame2 = nullptr;
  Frame* Frame3 = nullptr;
  Frame* Frame4 = nullptr;
  ListBox* lstMsg = nullptr;

  // Frame2.
  StaticCaption* Label2 = nullptr;
  std::array<StaticCaption*, 4> lblBase{};
  std::array<QWidget*, 6> Frame1{};  // borderless option containers
  std::array<OptionButton*, 4> optSeikaku{};
  std::array<OptionButton*, 6> optOnsei{};
  std::array<OptionButton*, 10> optKuchou{};
  std::array<OptionButton*, 3> optKanshitsu{};
  std::array<StaticCaption*, 10> lblModel{};

  // Frame3.
  std::array<StaticCaption*, 6> lblTekisei{};
  std::array<StaticCaption*, 2> lblSeichou{};
  std::array<OptionButton*, 2> optNouryoku{};
  // Never shown: each is built the first time it is asked for.
  std::array<OnDemand<QComboBox>, 1> Combo1{};
  std::array<OnDemand<QLabel>, 1> lblList{};
  std::array<OnDemand<QLabel>, 1> lblRetsuden{};
  OnDemand<QPlainTextEdit> txtRetsuden;

  // Frame4.
  std::array<StaticCaption*, 9> lblB_No{};

 signals:
  // A function key was released (not an auto-repeat), with the program's key
  // code: F1 112, F5 116, F9 120, F12 123 (F1 to F24 are 112 to 135).
  void functionKeyReleased(int keyCode);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  // Sizes the window to the client area, or to the room the screen has for
  // it where that is less; and centres it on the screen if asked.
  void fitToScreen(bool centre = true);
  // Scrolls the form so that all of `control` shows, or from its top-left
  // corner as much as the window holds.
  void scrollIntoView(const QWidget& control);
  void watchWindowKeys();
  // Whether the key is the shortcut of one of the window's enabled actions.
  bool isCommandKey(const QKeyEvent& key) const;
  void functionKeyPressed(const QKeyEvent& key);
  // Whether a function key's release lets the key go (no auto-repeat).
  bool isFinalRelease(const QKeyEvent& key);

  struct Release {
    int key = 0;
    quint64 timestamp = 0;
    bool serverAsked = false;  // the display server told whether the key was down
    bool ran = false;          // its command ran
  };
  Release lastRelease_;  // the function key's release just before, if any
  int heldKey_ = 0;      // a held key whose command ran before its final release

  QPointer<QWindow> watchedWindow_;
  QScrollArea* scroller_ = nullptr;
};

}  // namespace karuvel
