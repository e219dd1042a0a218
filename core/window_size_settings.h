#pragma once

#include <QSettings>
#include <QSize>
#include <QString>
#include <optional>

// A window's size kept between runs, in a settings group of its own (never
// among the start-up keys).
namespace hydrolark {

// The size stored under `group`, key "size", brought within `smallest` and
// `largest`; nothing when none is stored or it is not a size.
std::optional<QSize> LoadWindowSize(QSettings& store, const QString& group, QSize smallest,
                                    QSize largest);
void SaveWindowSize(QSettings& store, const QString& group, QSize size);

}  // namespace hydrolark
