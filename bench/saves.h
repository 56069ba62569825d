#pragma once
// Timing of the intake save over a copy of a shop history: a member order of five lines paid
// by card, and a walk-in order paid in cash, each committed, next to the SQLite C library
// running the same statements on the same copy.
#include <QString>
#include <vector>

struct SaveTiming {
  QString operation;
  long long lines = 0;
  std::vector<double> mine;  // ms per save
  std::vector<double> raw;   // ms per save, SQLite on its own
};

// Copies `historyFile` to a temporary folder and times `reps` saves of each kind there; the
// history itself is never written.
std::vector<SaveTiming> timeSaves(const QString& historyFile, int reps);
