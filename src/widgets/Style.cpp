#include "widgets/Style.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace karuvel {

namespace {
const QString kClassicStyle = QStringLiteral("Windows");
}

void InstallProgramStyle() {
  if (QApplication::style()->name().compare(kClassicStyle, Qt::CaseInsensitive) == 0) return;
  if (QStyle* classic = QStyleFactory::create(kClassicStyle)) QApplication::setStyle(classic);
}

}  // namespace karuvel
