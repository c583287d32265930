#ifndef PERIMETERLISTER_H
#define PERIMETERLISTER_H

#include <QString>

class QIODevice;

// "camsite-calc plan FILE.camplan --perimeter": for every perimeter of a
// saved plan and every level its cameras reach, the length, the covered
// length and each gap with its chainage and reason, as JSON Lines or CSV.
class PerimeterLister
{
public:
    // Returns a BatchCalculator::ExitCode; problems go to err.
    static int run(const QString &path, bool csv, QIODevice *out, QIODevice *err);
    static QString helpText();
};

#endif // PERIMETERLISTER_H
