#include <QtGlobal>

// A process that loads Qt Core and its libraries and does nothing else: the
// least any command of hydrolark-cli can take while it runs on Qt Core
// (scripts/bench.sh startup). The call keeps the library linked.
int main() {
    return qVersion() == nullptr ? 1 : 0;
}
