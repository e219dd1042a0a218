#pragma once

#include <QSettings>

// The window's view preferences kept between runs, under "View", apart
// from the start-up preferences of a project.
namespace hydrolark {

// Whether the More Results frame shows; off when never stored.
bool LoadMoreResultsShown(QSettings& store);
void SaveMoreResultsShown(QSettings& store, bool shown);

}  // namespace hydrolark
