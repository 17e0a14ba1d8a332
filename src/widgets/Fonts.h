#pragma once
// The program's typefaces. Both are asked for by their own names first; where
// they are not installed (as on Linux) the IPA Gothic faces stand in, through an
// explicit substitution, because fontconfig maps neither name by itself.

#include <QFont>
#include <QString>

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

}  // namespace karuvel
