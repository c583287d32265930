#ifndef PLANWRITER_H
#define PLANWRITER_H

#include <QString>

struct PlanData;

// Writes a plan file. The whole plan goes into a new file beside the target
// in one transaction, and only a complete file is renamed over the target:
// a save that fails for any reason leaves the previous file as it was.
class PlanWriter
{
public:
    // Returns false and a short technical reason in *error on failure.
    static bool write(const PlanData &plan, const QString &path, QString *error = nullptr);
};

#endif // PLANWRITER_H
