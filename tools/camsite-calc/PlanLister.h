#ifndef PLANLISTER_H
#define PLANLISTER_H

#include <QString>

#include <string>

class QIODevice;

// "camsite-calc plan FILE.camplan": every camera of a saved plan with its
// position and its coverage figures, as JSON Lines or CSV, for other tools.
class PlanLister
{
public:
    // Returns a BatchCalculator::ExitCode; problems go to err.
    static int run(const QString &path, bool csv, QIODevice *out, QIODevice *err);
    static QString helpText();
    // "camsite-calc: cannot read plan "...": why", with a line end.
    static std::string cannotRead(const QString &path, int problem, const QString &detail);
};

#endif // PLANLISTER_H
