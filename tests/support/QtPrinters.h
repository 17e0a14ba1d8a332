// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// GoogleTest shows Qt's texts and lists of texts as text, not as bytes.

#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

inline void PrintTo(const QStringList& texts, std::ostream* os) {
  *os << '{';
  for (qsizetype i = 0; i < texts.size(); ++i) {
    *os << (i == 0 ? "\n  " : ",\n  ");
    PrintTo(texts[i], os);
  }
  *os << (texts.isEmpty() ? "}" : "\n}");
}
