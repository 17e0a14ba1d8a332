// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/frmMain.h"

#include "app/Captions.h"
#include "app/KaruvelIcon32.h"
#include "app/Layout.h"
#include "platform/widgets/KeyState.h"
#include "widgets/Backdrop.h"
#include "widgets/Fonts.h"
#include "widgets/Frame.h"
#include "widgets/Line.h"
#include "widgets/ListBox.h"
#include "widgets/OptionButton.h"
#include "widgets/OptionGroup.h"
#include "widgets/StaticCaption.h"
#include "widgets/Style.h"
#include "widgets/TextBox.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QWindow>
#include <algorithm>
#include <stdexcept>

namespace karuvel {

namespace {

constexpr int kClientWidthTwips = 12975;
constexpr int kClientHeightTwips = 9555;

template <typename T>
T* Pick(const BuiltControls& controls, const char* name, int index = -1) {
  auto* widget = qobject_cast<T*>(controls.find(name, index));
  if (widget == nullptr) throw std::logic_error(std::string("frmMain: no control ") + name);
  return widget;
}

template <typename T, std::size_t N>
void PickArray(const BuiltControls& controls, const char* name, std::array<T*, N>& members) {
  for (std::size_t i = 0; i < N; ++i) members[i] = Pick<T>(controls, name, static_cast<int>(i));
}

StaticCaption* PickCaption(const BuiltControls& controls, const char* name, int index = -1) {
  StaticCaption* caption = controls.caption(name, index);
  if (caption == nullptr) throw std::logic_error(std::string("frmMain: no caption ") + name);
  return caption;
}

template <std::size_t N>
void PickArray(const BuiltControls& controls, const char* name,
               std::array<StaticCaption*, N>& members) {
  for (std::size_t i = 0; i < N; ++i) members[i] = PickCaption(controls, name, static_cast<int>(i));
}

template <typename T>
OnDemand<T> PickOnDemand(const BuiltControls& controls, const char* name, int index = -1) {
  std::function<QWidget*()> make = controls.maker(name, index);
  if (!make) throw std::logic_error(std::string("frmMain: no control on demand ") + name);
  return OnDemand<T>([make = std::move(make), name] {
    auto* control = qobject_cast<T*>(make());
    if (control == nullptr) throw std::logic_error(std::string("frmMain: no control ") + name);
    return control;
  });
}

template <typename T, std::size_t N>
void PickArray(const BuiltControls& controls, const char* name,
               std::array<OnDemand<T>, N>& members) {
  for (std::size_t i = 0; i < N; ++i) {
    members[i] = PickOnDemand<T>(controls, name, static_cast<int>(i));
  }
}

OptionGroup* GroupOf(const BuiltControls& controls, QWidget* button) {
  return controls.groups.at(button->parentWidget());
}

}  // namespace

frmMain::frmMain(QWidget* parent) : QWidget(parent) {
  InstallFontSubstitutions();
  InstallProgramStyle();
  // Beneath its captions the window paints nothing but its background colour.
  setProperty(kPaintsBackgroundOnly, true);
  setWindowTitle(kWindowCaption);
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFont(ProgramFont(Typeface::PGothic, 8.25, false));
  // The character for officer in white on a deep red seal, 32 x 32;
  // packaging/icons holds the same picture for the desktop. Ready pixels: no
  // image reader, no plugin, nothing to decode.
  setWindowIcon(QIcon(QPixmap::fromImage(QImage(
      reinterpret_cast<const uchar*>(kKaruvelIcon32), kKaruvelIconSize, kKaruvelIconSize,
      kKaruvelIconSize * int(sizeof(kKaruvelIcon32[0])), QImage::Format_ARGB32_Premultiplied))));

  QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
  const double dpi = screen->logicalDotsPerInch();
  scroller_ = new QScrollArea(this);
  scroller_->setObjectName(QStringLiteral("clientScroller"));
  scroller_->setFrameShape(QFrame::NoFrame);
  scroller_->setFocusPolicy(Qt::NoFocus);
  clientArea = new QWidget;
  clientArea->setObjectName(QStringLiteral("clientArea"));
  clientArea->setFixedSize(TwipsToPixels(kClientWidthTwips, dpi),
                           TwipsToPixels(kClientHeightTwips, dpi));
  scroller_->setWidget(clientArea);
  // A control that gains the focus, by key, click or program, comes into view.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now != nullptr && clientArea->isAncestorOf(now)) scrollIntoView(*now);
  });

  const BuiltControls controls = BuildControls(clientArea, MainWindowLayout(), dpi);
  ApplyTabOrder(controls, MainWindowTabOrder());

  lstBusyo = Pick<ListBox>(controls, "lstBusyo");
  lblBusyoCnt = Pick<QLabel>(controls, "lblBusyoCnt");
  Command1 = Pick<QPushButton>(controls, "Command1");
  Command2 = Pick<QPushButton>(controls, "Command2");
  Command4 = Pick<QPushButton>(controls, "Command4");
  PickArray(controls, "Line1", Line1);
  Frame2 = Pick<Frame>(controls, "Frame2");
  Frame3 = Pick<Frame>(controls, "Frame3");
  Frame4 = Pick<Frame>(controls, "Frame4");
  lstMsg = Pick<ListBox>(controls, "lstMsg");
  PickArray(controls, "cmdB_No", cmdB_No);
  lstB_No = Pick<CheckListBox>(controls, "lstB_No");

  PickArray(controls, "lblName", lblName);
  PickArray(controls, "txtName", txtName);
  PickArray(controls, "lblYY", lblYY);
  PickArray(controls, "txtYY", txtYY);
  Label2 = PickCaption(controls, "Label2");
  PickArray(controls, "optSei", optSei);
  PickArray(controls, "lblBase", lblBase);
  PickArray(controls, "Frame1", Frame1);
  PickArray(controls, "optSeikaku", optSeikaku);
  PickArray(controls, "optOnsei", optOnsei);
  PickArray(controls, "optKuchou", optKuchou);
  PickArray(controls, "optKanshitsu", optKanshitsu);
  PickArray(controls, "lblModel", lblModel);
  PickArray(controls, "txtModel", txtModel);

  PickArray(controls, "lblParam", lblParam);
  PickArray(controls, "txtParam", txtParam);
  PickArray(controls, "lblTekisei", lblTekisei);
  PickArray(controls, "txtTekisei", txtTekisei);
  PickArray(controls, "lblKougeki", lblKougeki);
  PickArray(controls, "lblBougyo", lblBougyo);
  PickArray(controls, "lblSeichou", lblSeichou);
  PickArray(controls, "optSeichou", optSeichou);
  PickArray(controls, "optNouryoku", optNouryoku);
  PickArray(controls, "Combo1", Combo1);
  PickArray(controls, "lblList", lblList);
  PickArray(controls, "lblRetsuden", lblRetsuden);
  txtRetsuden = PickOnDemand<QPlainTextEdit>(controls, "txtRetsuden");

  PickArray(controls, "lblB_No", lblB_No);
  PickArray(controls, "txtB_No", txtB_No);
  PickArray(controls, "txtB_Name", txtB_Name);

  optSeiGroup = GroupOf(controls, optSei[0]);
  optSeikakuGroup = GroupOf(controls, optSeikaku[0]);
  optOnseiGroup = GroupOf(controls, optOnsei[0]);
  optKuchouGroup = GroupOf(controls, optKuchou[0]);
  optKanshitsuGroup = GroupOf(controls, optKanshitsu[0]);
  optSeichouGroup = GroupOf(controls, optSeichou[0]);
  optNouryokuGroup = GroupOf(controls, optNouryoku[0]);

  fitToScreen();
  watchWindowKeys();
}

void frmMain::scrollIntoView(const QWidget& control) {
  const QRect there(control.mapTo(clientArea, QPoint(0, 0)), control.size());
  // Along each side: all of the control, or from its start as much as shows.
  auto bring = [](QScrollBar* bar, int start, int length, int shown) {
    if (start < bar->value() || length > shown) {
      bar->setValue(start);
    } else if (start + length > bar->value() + shown) {
      bar->setValue(start + length - shown);
    }
  };
  const QWidget* viewport = scroller_->viewport();
  bring(scroller_->horizontalScrollBar(), there.left(), there.width(), viewport->width());
  bring(scroller_->verticalScrollBar(), there.top(), there.height(), viewport->height());
}

void frmMain::fitToScreen(bool centre) {
  QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
  const QRect available = screen->availableGeometry();
  // The frame the window manager puts around the window, once it is known;
  // before that a title bar's height.
  QMargins frame = frameGeometry().size() != size()
                       ? QMargins(geometry().left() - frameGeometry().left(),
                                  geometry().top() - frameGeometry().top(),
                                  frameGeometry().right() - geometry().right(),
                                  frameGeometry().bottom() - geometry().bottom())
                       : QMargins(0, style()->pixelMetric(QStyle::PM_TitleBarHeight), 0, 0);
  const QSize room = available.size().shrunkBy(frame);
  const QSize form = clientArea->size();
  QSize fitted = form.boundedTo(room);
  if (fitted != form) {
    // Whichever way it scrolls, the other way keeps room for the scroll bar.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (fitted.width() < form.width())
      fitted.setHeight(std::min(form.height() + bar, room.height()));
    if (fitted.height() < form.height())
      fitted.setWidth(std::min(form.width() + bar, room.width()));
  }
  if (!centre && fitted == size()) return;
  scroller_->setGeometry(QRect(QPoint(0, 0), fitted));
  setFixedSize(fitted);
  if (!centre) return;
  // Centred on the screen; a window that scrolls keeps its frame on it too.
  setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, fitted,
                                  fitted == form ? available : available.marginsRemoved(frame)));
}

void frmMain::watchWindowKeys() {
  if (windowHandle() == nullptr) create();
  QWindow* window = windowHandle();
  if (window == watchedWindow_) return;
  if (watchedWindow_ != nullptr) watchedWindow_->removeEventFilter(this);
  watchedWindow_ = window;
  window->installEventFilter(this);
  // Moved to another screen, the window fits that one, where it stands.
  connect(window, &QWindow::screenChanged, this, [this] { fitToScreen(false); });
}

void frmMain::moveEvent(QMoveEvent* event) {
  // The window manager's frame is known once it has framed the window: the
  // window fits again by the frame it really has.
  QWidget::moveEvent(event);
  if (isVisible()) fitToScreen(false);
}

void frmMain::showEvent(QShowEvent* event) {
  // The platform window may have been re-created (new flags, new screen).
  watchWindowKeys();
  QWidget::showEvent(event);
}

bool frmMain::isCommandKey(const QKeyEvent& key) const {
  const QKeySequence pressed(key.keyCombination());
  const QList<QAction*> commands = actions();
  return std::any_of(commands.begin(), commands.end(), [&](const QAction* action) {
    return action->isEnabled() && action->shortcuts().contains(pressed);
  });
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
  if (watched == watchedWindow_ && event->type() == QEvent::ShortcutOverride &&
      isCommandKey(*static_cast<QKeyEvent*>(event))) {
    // The window's commands win over a control's own binding of the same
    // keys (in the X11 and KDE schemes Ctrl+E moves to the end of a line):
    // the focused control never gets to claim them, so the shortcut runs.
    event->ignore();
    return true;
  }
  const bool keyEvent = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
  if (watched == watchedWindow_ && keyEvent) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F24) {
      if (event->type() == QEvent::KeyPress) {
        functionKeyPressed(*key);
      } else if (isFinalRelease(*key)) {
        emit functionKeyReleased(kKeyCodeF1 + (key->key() - Qt::Key_F1));
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

void frmMain::functionKeyPressed(const QKeyEvent& key) {
  // A held key repeats as release-press pairs; on X11 both carry the one
  // server time. A press that repeats the release just acted on shows that
  // the key was still down then: its command ran for this hold, and the
  // hold's releases are passed over until the key is pressed anew.
  const bool sameServerTime = lastRelease_.serverAsked && key.timestamp() == lastRelease_.timestamp;
  const bool repeatsLastRelease =
      key.key() == lastRelease_.key && (key.isAutoRepeat() || sameServerTime);
  if (repeatsLastRelease) {
    if (lastRelease_.ran) heldKey_ = key.key();
  } else if (key.key() == heldKey_ && !key.isAutoRepeat()) {
    heldKey_ = 0;
  }
  lastRelease_ = {};
}

bool frmMain::isFinalRelease(const QKeyEvent& key) {
  lastRelease_ = {key.key(), key.timestamp()};
  if (key.isAutoRepeat() || key.key() == heldKey_) return false;
  // The platform does not always flag a repeat's release: where the display
  // server can tell, a key still down has not been let go.
  const std::optional<bool> down = IsKeyDown(key.nativeScanCode());
  lastRelease_.serverAsked = down.has_value();
  if (down.value_or(false)) return false;
  lastRelease_.ran = true;
  return true;
}

}  // namespace karuvel
