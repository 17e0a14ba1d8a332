// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for the editor's start-up: the least a program can do to put
// the editor's first screen in front of the user. It reads the same files
// the same way (San11.ini, the data file's 150 slots, the name file, line 0's
// record), then one widget of the editor's size paints the texts the first
// screen shows, in the same faces, sizes and letter spacing: the captions,
// the boxes' contents, the visible lines of the three lists with the tick
// boxes of the reference list. Nothing else is drawn: no frames, no buttons,
// no boxes. It is started and timed as the editor is, to its first paint, and
// makes the editor's own set-up before the application object: Qt's event
// loop and fontconfig's configuration, loaded once.
//
// The face is asked for by the name it is installed under, and every text is
// shaped once: a layout measures it (to find its letter spacing) and the
// same layout paints it.

#include "StartupReport.h"
#include "app/Layout.h"
#include "app/ProgramFiles.h"
#include "app/ProgramState.h"
#include "config/NameList.h"
#include "datafile/ClampRule.h"
#include "datafile/RecordLayout.h"
#include "editor/CombatPreview.h"
#include "platform/EventLoop.h"
#include "platform/FontConfiguration.h"
#include "platform/widgets/QtUserPrompts.h"
#include "text/Numeric.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QTextLayout>
#include <QWidget>

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace karuvel::bench {
namespace {

constexpr int kClientWidthTwips = 12975;
constexpr int kClientHeightTwips = 9555;
// Pixels a list entry's text stands from the line's left edge, and a
// tick-box entry's text from the tick box.
constexpr int kEntryIndent = 3;
constexpr int kFrameBorder = 2;

QString InstalledFamily(Typeface face) {
  return face == Typeface::PGothic ? QStringLiteral("IPAPGothic") : QStringLiteral("IPAGothic");
}

QFont FaceFor(const FontStyle& style) {
  QFont font(InstalledFamily(style.face));
  font.setPointSizeF(style.pointSize);
  font.setBold(style.bold);
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

// One text of the screen, shaped once.
struct PaintedText {
  std::unique_ptr<QTextLayout> layout;
  QPointF at;
};

// What the first screen shows, gathered before the window is painted.
class FirstScreen : public QWidget {
 public:
  void Add(const QString& text, const QFont& font, const QRect& box, Qt::Alignment align,
           qreal room) {
    if (text.isEmpty()) return;
    auto layout = std::make_unique<QTextLayout>(text, font);
    qreal width = LayOut(*layout);
    // The editor's rule: letters stand closer, by at most a pixel and a half,
    // where the text would not fit its room.
    if (room > 0 && width > room) {
      QFont tight = font;
      for (qreal spacing = -0.25; spacing >= -1.5 && width > room; spacing -= 0.25) {
        tight.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
        layout = std::make_unique<QTextLayout>(text, tight);
        width = LayOut(*layout);
      }
    }
    const qreal height = layout->lineAt(0).height();
    QPointF at(box.left(), box.top());
    if (align & Qt::AlignRight) at.setX(box.right() + 1 - width);
    if (align & Qt::AlignHCenter) at.setX(box.left() + (box.width() - width) / 2);
    if (align & Qt::AlignVCenter) at.setY(box.top() + (box.height() - height) / 2);
    texts_.push_back({std::move(layout), at});
  }

  void AddTick(const QRect& box) { ticks_.push_back(box); }

  // With KARUVEL_BENCH_TEXTS set: every text with its place, and the count.
  void PrintTexts() const {
    qsizetype characters = 0;
    for (const PaintedText& text : texts_) {
      characters += text.layout->text().size();
      std::fprintf(stderr, "%4.0f %4.0f %s\n", text.at.x(), text.at.y(),
                   text.layout->text().toUtf8().constData());
    }
    std::fprintf(stderr, "%zu texts, %lld characters, %zu tick boxes\n", texts_.size(),
                 static_cast<long long>(characters), ticks_.size());
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    for (const PaintedText& text : texts_) text.layout->draw(&painter, text.at);
    QStyleOptionViewItem tick;
    tick.initFrom(this);
    tick.state |= QStyle::State_Off;
    for (const QRect& box : ticks_) {
      tick.rect = box;
      style()->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &tick, &painter, this);
    }
  }

 private:
  static qreal LayOut(QTextLayout& layout) {
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();
    return line.naturalTextWidth();
  }

  std::vector<PaintedText> texts_;
  std::vector<QRect> ticks_;
};

// The texts of line 0's record in the controls the layout names.
std::map<std::pair<QString, int>, QString> ShownTexts(const ProgramState& state,
                                                      const QStringList& entries) {
  const OfficerFields fields = DecodeRecord(state.RecordBuffer);
  std::map<std::pair<QString, int>, QString> texts;
  auto put = [&texts](const char* name, const auto& values) {
    for (size_t i = 0; i < values.size(); ++i) texts[{QString::fromUtf8(name), int(i)}] = values[i];
  };
  put("txtName", fields.txtName);
  put("txtParam", fields.txtParam);
  put("txtYY", fields.txtYY);
  texts[{QStringLiteral("txtYY"), 2}] = LifespanShownText(fields.txtYY[0], fields.txtYY[3]);
  put("txtModel", fields.txtModel);
  put("txtTekisei", fields.txtTekisei);
  put("txtB_No", fields.txtB_No);
  const CombatPreviewValues preview =
      UpdateCombatPreview(fields.txtParam[0], fields.txtParam[1], fields.txtTekisei);
  put("lblKougeki", preview.lblKougeki);
  put("lblBougyo", preview.lblBougyo);
  const OfficerNameIndex names(entries);
  for (size_t k = 1; k < fields.txtB_No.size(); ++k) {
    const std::optional<int32_t> number = RefNoFromText(fields.txtB_No[k]);
    texts[{QStringLiteral("txtB_Name"), int(k)}] = number ? names.NameOf(*number) : QString();
  }
  texts[{QStringLiteral("lblBusyoCnt"), -1}] =
      FormatThreeDigits(1) + QStringLiteral("/") + QString::number(kSlotCount);
  return texts;
}

struct ScreenData {
  QStringList officerLines;
  QStringList referenceEntries;
};

void AddList(FirstScreen& screen, const QRect& box, const QStringList& lines, bool ticks) {
  const QFont font = FaceFor({Typeface::PGothic, 9, false});
  const int lineHeight = QFontMetrics(font).height();
  const QRect inside = box.adjusted(kFrameBorder, kFrameBorder, -kFrameBorder, -kFrameBorder);
  const int tick = ticks ? screen.style()->pixelMetric(QStyle::PM_IndicatorWidth) : 0;
  for (int row = 0; row < lines.size() && row * lineHeight < inside.height(); ++row) {
    const QRect line(inside.left(), inside.top() + row * lineHeight, inside.width(), lineHeight);
    if (ticks) screen.AddTick(QRect(line.left() + kEntryIndent, line.top(), tick, lineHeight));
    screen.Add(lines[row], font, line.adjusted(kEntryIndent + tick + kEntryIndent, 0, 0, 0),
               Qt::AlignLeft | Qt::AlignVCenter, 0);
  }
}

void GatherScreen(FirstScreen& screen, const ProgramState& state, const ScreenData& data,
                  double dpi) {
  const std::map<std::pair<QString, int>, QString> shown = ShownTexts(state, data.referenceEntries);
  std::map<std::pair<QString, int>, QPoint> origins;  // of each parent, in the window
  const qreal numberRoom = [&] {
    // A number box's room for its text: the frame and QLineEdit's margins off.
    const int frame = screen.style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    return qreal(TwipsToPixels(615, dpi) - 2 * frame - 4);
  }();
  for (const ControlRow& row : MainWindowLayout()) {
    QPoint origin;
    if (row.parent.name != nullptr)
      origin = origins[{QString::fromUtf8(row.parent.name), row.parent.index}];
    const int x = TwipsToPixels(row.left, dpi);
    const int y = TwipsToPixels(row.top, dpi);
    const QRect box(origin + QPoint(x, y), QSize(TwipsToPixels(row.left + row.width, dpi) - x,
                                                 TwipsToPixels(row.top + row.height, dpi) - y));
    const auto key = std::make_pair(QString::fromUtf8(row.name), row.index);
    origins[key] = box.topLeft();
    if (row.flags & kHidden) continue;
    const auto value = shown.find(key);
    const QString text = value != shown.end() ? value->second : QString::fromUtf8(row.caption);
    const QFont font = FaceFor(row.font);
    switch (row.kind) {
      case ControlKind::Frame:
        screen.Add(text, font, box.adjusted(8, 0, 0, 0), Qt::AlignLeft, 0);
        break;
      case ControlKind::Label:
      case ControlKind::Caption:
        screen.Add(text, font, box.adjusted(1, 1, -1, -1), row.alignment | Qt::AlignTop,
                   box.width() - 2);
        break;
      case ControlKind::TextBox: {
        const bool number = row.ime == InputMethodMode::Disabled;
        const QRect room = box.adjusted(4, 2, -4, -2);
        screen.Add(text, font, room, row.alignment | Qt::AlignVCenter, number ? numberRoom : 0);
        break;
      }
      case ControlKind::Button:
      case ControlKind::PushOption:
        screen.Add(text, font, box, Qt::AlignHCenter | Qt::AlignVCenter, 0);
        break;
      case ControlKind::RoundOption:
        screen.Add(text, font, box.adjusted(18, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, 0);
        break;
      case ControlKind::ListBox:
        if (key.first == QStringLiteral("lstBusyo")) AddList(screen, box, data.officerLines, false);
        break;
      case ControlKind::CheckListBox:
        AddList(screen, box, data.referenceEntries, true);
        break;
      default:
        break;
    }
  }
}

}  // namespace
}  // namespace karuvel::bench

int main(int argc, char** argv) {
  using namespace karuvel;
  UseLeanFontConfiguration();
  UseQtEventLoop();
  QApplication app(argc, argv);
  bench::UseAccessibilityFromEnvironment();
  if (argc != 2) {
    std::fprintf(stderr, "usage: startup_limit DEMO_FOLDER\n");
    return 2;
  }

  ProgramState state;
  state.ProgramFolder = QString::fromLocal8Bit(argv[1]);
  bench::FirstScreen screen;
  QtUserPrompts prompts(&screen);
  bench::ScreenData data;
  std::vector<SlotListing> listing;
  QString path;
  if (GetDataFolder(state, prompts) != 0 || ReadSlotListing(state, prompts, listing) != 0 ||
      FillNameList(state, prompts, data.referenceEntries) != 0 ||
      ReadOfficerRecord(state, prompts, 1) != 0) {
    std::fprintf(stderr, "startup_limit: %s\n",
                 state.Failures.LastErrorMessage.toLocal8Bit().constData());
    return 1;
  }
  for (const SlotListing& slot : listing) {
    data.officerLines.append(slot.line);
    data.referenceEntries.append(slot.entry);
  }

  QScreen* display = QGuiApplication::primaryScreen();
  const double dpi = display->logicalDotsPerInch();
  screen.setFixedSize(TwipsToPixels(bench::kClientWidthTwips, dpi),
                      TwipsToPixels(bench::kClientHeightTwips, dpi));
  bench::GatherScreen(screen, state, data, dpi);
  if (qEnvironmentVariableIsSet("KARUVEL_BENCH_TEXTS")) screen.PrintTexts();

  bench::FirstPaint painted(screen, [] {
    bench::PrintShownNow();
    QCoreApplication::quit();
  });
  screen.show();
  const int code = app.exec();
  bench::PrintPeakMemory();
  return code;
}
