/*
 * Stores a window's size as the text "W,H" under a group the caller names and reads it back,
 * giving no size for a missing or malformed entry and a clamped one otherwise.
 */
#include "core/window_size_settings.h"

#include <QStringList>
#include <algorithm>

namespace hydrolark {

namespace {

const QString kSizeKey = QStringLiteral("size");

// Written as "W,H", so that the store holds plain text as every other key.
std::optional<QSize> ReadSize(const QString& text) {
    const QStringList parts = text.split(u',');
    // Exactly two whole numbers pass: "800" and "800,600,1" fail here, "800,x" at the conversion
    // below.
    if (parts.size() != 2) {
        return std::nullopt;
    }
    bool okW = false;
    bool okH = false;
    const int w = parts[0].trimmed().toInt(&okW);
    const int h = parts[1].trimmed().toInt(&okH);
    if (!okW || !okH) {
        return std::nullopt;
    }
    return QSize(w, h);
}

}  // namespace

std::optional<QSize> LoadWindowSize(QSettings& store, const QString& group, QSize smallest,
                                    QSize largest) {
    store.beginGroup(group);
    const QVariant stored = store.value(kSizeKey);
    store.endGroup();
    if (!stored.isValid()) {
        return std::nullopt;
    }
    const std::optional<QSize> size = ReadSize(stored.toString());
    if (!size) {
        return std::nullopt;
    }
    // std::clamp needs a low bound no greater than the high one, so `largest` is raised to
    // `smallest` side by side: with 640x480 as smallest and 600x900 as largest, a stored
    // "1000,300" gives 640x480.
    const QSize top = largest.expandedTo(smallest);
    return QSize(std::clamp(size->width(), smallest.width(), top.width()),
                 std::clamp(size->height(), smallest.height(), top.height()));
}

void SaveWindowSize(QSettings& store, const QString& group, QSize size) {
    store.beginGroup(group);
    store.setValue(kSizeKey, QStringLiteral("%1,%2").arg(size.width()).arg(size.height()));
    store.endGroup();
}

}  // namespace hydrolark
