#include "widgets/Style.h"

#include "widgets/Fonts.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace karuvel {

namespace {
const QString kClassicStyle = QStringLiteral("Windows");
}

void InstallProgramStyle() {
  // Message boxes and the file dialog speak Japanese too; they take the
  // program's typeface, and no second face is loaded for them.
  const QFont dialogFont = ProgramFont(Typeface::PGothic, 9, false);
  if (QApplication::font() != dialogFont) QApplication::setFont(dialogFont);
  if (QApplication::style()->name().compare(kClassicStyle, Qt::CaseInsensitive) == 0) return;
  if (QStyle* classic = QStyleFactory::create(kClassicStyle)) QApplication::setStyle(classic);
}

}  // namespace karuvel
