/*
 * Gathers the PNG files of one group from the Qt resources, at :/icons/<name>/<size>.png, into a
 * QIcon.
 */
#include "icons.h"

#include <QFile>
#include <QString>

// Resources of a static library are registered by hand.
static void registerIconResources() { Q_INIT_RESOURCE(lotrix_icons); }

namespace lotrix {

QIcon loadIconGroup(std::string_view name) {
  // The static initialiser registers the resources once, on the first call, before a path is
  // tested.
  static const bool registered = (registerIconResources(), true);
  (void)registered;
  const QString base = QStringLiteral(":/icons/") +
                       QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
  QIcon icon;
  for (int size : {16, 32, 48}) {
    const QString file = base + QStringLiteral("/%1.png").arg(size);
    // A size without a file is skipped, so a group may be incomplete.
    if (QFile::exists(file)) icon.addFile(file, QSize(size, size));
  }
  return icon;
}

}  // namespace lotrix
