// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's typefaces. Both are asked for by their own names first; where
// they are not installed (as on Linux) the IPA Gothic faces stand in: the
// program's fonts name the stand-in that is installed, and an explicit
// substitution maps the faces' own names for any font that still asks for
// them, because fontconfig maps neither name by itself.

#include <QFont>
#include <QString>

#include <map>
#include <tuple>

namespace karuvel {

enum class Typeface {
  PGothic,  // proportional: every control but one
  Gothic,   // fixed pitch: the hidden biography box
};

inline const QString kPGothicFamily = QStringLiteral("ＭＳ Ｐゴシック");
inline const QString kGothicFamily = QStringLiteral("ＭＳ ゴシック");

// Registers the stand-ins for the typefaces that are missing. Safe to call
// more than once; needs the application object.
void InstallFontSubstitutions();

// A font with every attribute set explicitly, so that nothing is inherited from
// the parent widget (a frame's bold caption font must not reach its children).
QFont ProgramFont(Typeface face, double pointSize, bool bold);

// The stand-in typeface sets digits and some captions wider than the face the
// window was drawn for. A control whose text would not fit lets its letters
// stand a little closer, never more than a pixel and a half, instead of
// losing a character. Each font, text and room is measured once; a text that
// fits by its font's widest character alone is not measured at all.
class LetterFit {
 public:
  // `font`, or `font` with its letters closer where that makes `text` fit
  // `room` pixels; `font` when the text fits as it is or fits no spacing.
  QFont Fit(const QFont& font, const QString& text, qreal room);

 private:
  std::map<std::tuple<QFont, qreal, QString>, qreal> spacings_;  // by font, room and text
};

}  // namespace karuvel
