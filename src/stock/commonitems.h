#pragma once
// The ten common items of the intake window's quick buttons, kept in the settings file
// (常用服务项目N, 常用价格N, 支持计次N, 折算次数N for N = 1 … 10).
#include <QString>

#include "core/settings.h"

namespace yl {

inline constexpr int kCommonItemCount = 10;

struct CommonServiceItem {
  QString name;    // may be empty
  QString price;   // yuan per piece
  bool countCard;  // a count-card member may use it
  QString count;   // uses per piece on a count card
};

// Slot `n` as the settings window shows it: a slot never saved is 项目N at 5 × N yuan,
// ticked, N uses.
CommonServiceItem commonItemForSettings(const Settings& settings, int n);
// Slot `n` as the intake window's button uses it: the price it shows is the price it
// charges (5 × N yuan for a slot never saved), and a count card pays 1 use per piece.
CommonServiceItem commonItemForIntake(const Settings& settings, int n);

}  // namespace yl
