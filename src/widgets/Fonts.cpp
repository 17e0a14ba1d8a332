#include "widgets/Fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace karuvel {

namespace {

void SubstituteIfMissing(const QString& family, const QString& standIn) {
  if (QFontDatabase::families().contains(family)) return;
  if (QFont::substitutes(family).contains(standIn)) return;
  QFont::insertSubstitution(family, standIn);
}

}  // namespace

void InstallFontSubstitutions() {
  SubstituteIfMissing(kPGothicFamily, QStringLiteral("IPAPGothic"));
  SubstituteIfMissing(kGothicFamily, QStringLiteral("IPAGothic"));
}

QFont ProgramFont(Typeface face, double pointSize, bool bold) {
  QFont font(face == Typeface::PGothic ? kPGothicFamily : kGothicFamily);
  font.setPointSizeF(pointSize);
  font.setBold(bold);
  font.setItalic(false);
  font.setUnderline(false);
  font.setStrikeOut(false);
  return font;
}

}  // namespace karuvel
