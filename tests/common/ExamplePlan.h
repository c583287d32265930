// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef EXAMPLEPLAN_H
#define EXAMPLEPLAN_H

#include "PlanModel.h"
#include "PlanReader.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtTest>

// The example plan the program ships, for tests that report on a real
// site, and a way to read what an outside tool makes of the result.
namespace ExamplePlan {

inline QString path()
{
    return QStringLiteral(CAMSITE_SOURCE_DIR "/examples/Depot.camplan");
}

// Its cameras, lines, polygons and polylines with their marks, and its scale, put on
// a model as opening it in the program does.
inline void load(PlanModel &model)
{
    const PlanReader::Result r = PlanReader::read(path(), 0);
    QVERIFY2(r.ok(), qPrintable(r.detail));
    PlanScale scale;
    scale.metresPerPixel = r.plan.metresPerPixel;
    scale.set = r.plan.scaleSet;
    model.setScale(scale);
    for (const PlanCamera &c : r.plan.cameras)
        model.addCamera(c);
    for (const PlanShape &s : r.plan.shapes())
        model.addShape(s);
}

// What program printed, standard output then standard error; empty when
// it did not finish within a minute.
inline QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

} // namespace ExamplePlan

#endif // EXAMPLEPLAN_H
