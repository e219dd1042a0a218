/*
 * Keeps a yes/no view preference as the text "True" or "False" in the caller's store; a missing
 * entry or other text reads as off.
 */
#include "core/view_settings.h"

namespace hydrolark {

namespace {

const char kMoreResultsKey[] = "View/MoreResults";

}  // namespace

bool LoadMoreResultsShown(QSettings& store) {
    return store.value(QLatin1String(kMoreResultsKey))
               .toString()
               .trimmed()
               .compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0;
}

void SaveMoreResultsShown(QSettings& store, bool shown) {
    store.setValue(QLatin1String(kMoreResultsKey),
                   shown ? QStringLiteral("True") : QStringLiteral("False"));
    // Writes the change out now instead of at a later automatic sync.
    store.sync();
}

}  // namespace hydrolark
