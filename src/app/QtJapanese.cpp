// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/QtJapanese.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace karuvel {

bool InstallQtJapanese(QString* error) {
  static QPointer<QTranslator> installed;
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) {
    if (error) *error = QStringLiteral("アプリケーションがまだありません");
    return false;
  }
  if (installed && installed->parent() == app) return true;
  auto* translator = new QTranslator(app);
  if (!translator->load(kQtJapaneseResource) || !QCoreApplication::installTranslator(translator)) {
    delete translator;
    if (error) *error = QStringLiteral("Qt の日本語訳 %1 を読み込めませんでした").arg(kQtJapaneseResource);
    return false;
  }
  installed = translator;
  // Qt's texts that follow the default locale, such as the file dialog's
  // file types.
  QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
  return true;
}

}  // namespace karuvel
