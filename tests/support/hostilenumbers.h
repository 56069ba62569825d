#pragma once
// Numbers an operator can type or paste into any number box that no window may take: they
// overflow to infinity, or lie beyond what the program stores exactly to the fen.
#include <QString>
#include <vector>

namespace yl::test {

struct HostileNumber {
  const char* what;
  QString text;
};

inline std::vector<HostileNumber> hostileNumbers() {
  return {{"307 nines", QString(307, QLatin1Char('9'))},
          {"1e308", QStringLiteral("1e308")},
          {"20 nines", QString(20, QLatin1Char('9'))}};
}

}  // namespace yl::test
