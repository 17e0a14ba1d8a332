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
  // The desktop's light hinting runs FreeType's autohinter over every
  // Japanese glyph, which makes the first paint a fifth slower; unhinted
  // glyphs look the same at these sizes and keep the design widths.
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

}  // namespace karuvel
