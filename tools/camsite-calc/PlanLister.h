// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PLANLISTER_H
#define PLANLISTER_H

#include <QString>

#include <string>

class QIODevice;
struct PlanData;

// "camsite-calc plan FILE.camplan": every camera of a saved plan with its
// position and its coverage figures, as JSON Lines or CSV, for other tools.
class PlanLister
{
public:
    // Returns a BatchCalculator::ExitCode; problems go to err.
    static int run(const QString &path, bool csv, QIODevice *out, QIODevice *err);
    static QString helpText();
    // Reads a plan for the plan commands; on failure says why on err.
    static bool readPlan(const QString &path, PlanData &plan, QIODevice *err);
    // "camsite-calc: cannot read plan "...": why", with a line end.
    static std::string cannotRead(const QString &path, int problem, const QString &detail);
};

#endif // PLANLISTER_H
