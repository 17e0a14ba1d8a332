// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/Fonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QStringList>

namespace karuvel {

namespace {

const QString kPGothicStandIn = QStringLiteral("IPAPGothic");
const QString kGothicStandIn = QStringLiteral("IPAGothic");

void SubstituteIfMissing(const QString& family, const QString& standIn) {
  if (QFontDatabase::hasFamily(family)) return;
  if (QFont::substitutes(family).contains(standIn)) return;
  QFont::insertSubstitution(family, standIn);
}

// The family a font of `face` asks for: the face's own name where it is
// installed, otherwise its stand-in's. Asking for an installed family by
// name spares Qt the fallback list it builds for a family that is only
// reached through a substitution. Where neither is installed the face's name
// stays, and the substitution and fontconfig choose.
QString InstalledFamily(const QString& family, const QString& standIn) {
  if (QFontDatabase::hasFamily(family)) return family;
  if (QFontDatabase::hasFamily(standIn)) return standIn;
  return family;
}

const QString& FamilyOf(Typeface face) {
  // Fonts are installed while the program runs only through the font
  // database, which the program never changes: resolved once.
  static const QString pGothic = InstalledFamily(kPGothicFamily, kPGothicStandIn);
  static const QString gothic = InstalledFamily(kGothicFamily, kGothicStandIn);
  return face == Typeface::PGothic ? pGothic : gothic;
}

// At least the width of `text`: every character as wide as the font's widest,
// with room for a synthetic bold's thicker strokes and for rounding.
qreal WidthBound(const QFont& font, const QString& text) {
  const QFontMetricsF metrics(font);
  const qreal perCharacter = metrics.maxWidth() + metrics.height() / 8 + 1;
  return perCharacter * qreal(text.size());
}

qreal SpacingToFit(const QFont& font, const QString& text, qreal room) {
  if (font.letterSpacing() == 0 && WidthBound(font, text) <= room) return 0;
  QFont spaced = font;
  for (qreal spacing = 0; spacing >= -1.5; spacing -= 0.25) {
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    if (QFontMetricsF(spaced).horizontalAdvance(text) <= room) return spacing;
  }
  return 0;
}

}  // namespace

QFont LetterFit::Fit(const QFont& font, const QString& text, qreal room) {
  auto key = std::make_tuple(font, room, text);
  auto known = spacings_.find(key);
  if (known == spacings_.end()) {
    known = spacings_.emplace(std::move(key), SpacingToFit(font, text, room)).first;
  }
  if (known->second == 0) return font;
  QFont spaced = font;
  spaced.setLetterSpacing(QFont::AbsoluteSpacing, known->second);
  return spaced;
}

void InstallFontSubstitutions() {
  SubstituteIfMissing(kPGothicFamily, kPGothicStandIn);
  SubstituteIfMissing(kGothicFamily, kGothicStandIn);
}

QFont ProgramFont(Typeface face, double pointSize, bool bold) {
  QFont font(FamilyOf(face));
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
