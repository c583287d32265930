// SPDX-License-Identifier: GPL-3.0-or-later
#include "ThermalCatalogue.h"
#include "ThermalModelFile.h"

#include <QElapsedTimer>
#include <QtTest>

// How long importing a model list takes. A list as large as the reader
// accepts (ThermalModelFile::MaxRows) must import without the window
// seeming to hang; a maker's whole range of some hundred models should be
// instant. Also the picker's catalogue with many user models, as it is
// rebuilt after every edit.
class bench_ThermalModelFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readCsv();
    void readJson();
    void catalogueEntries();

private:
    QList<ThermalModel> m_models;
    QByteArray m_csv;
    QByteArray m_json;
};

void bench_ThermalModelFile::initTestCase()
{
    for (int i = 0; i < ThermalModelFile::MaxRows; ++i) {
        ThermalModel m;
        m.name = QStringLiteral("Model %1").arg(i);
        m.maker = QStringLiteral("Maker %1").arg(i % 50);
        m.resolutionWidth = 640;
        m.resolutionHeight = 512;
        m.pixelSize = 12 + (i % 2) * 5;
        m.focalLength = 7.5 + (i % 60);
        m.horizontalFov = ThermalModel::fieldOfView(640, m.pixelSize, m.focalLength);
        m.verticalFov = ThermalModel::fieldOfView(512, m.pixelSize, m.focalLength);
        m.criteria = ThermalCriteria::defaults();
        m_models.append(m);
    }
    m_csv = ThermalModelFile::toCsv(m_models);
    m_json = ThermalModelFile::toJson(m_models);
    qInfo("%d models: %lld bytes of CSV, %lld bytes of JSON", int(m_models.size()), qint64(m_csv.size()),
          qint64(m_json.size()));
}

void bench_ThermalModelFile::readCsv()
{
    QBENCHMARK {
        const ThermalModelFile::Result r = ThermalModelFile::readCsv(m_csv);
        QCOMPARE(r.models.size(), m_models.size());
    }
}

void bench_ThermalModelFile::readJson()
{
    QBENCHMARK {
        const ThermalModelFile::Result r = ThermalModelFile::readJson(m_json);
        QCOMPARE(r.models.size(), m_models.size());
    }
}

void bench_ThermalModelFile::catalogueEntries()
{
    ThermalCatalogue catalogue{QString()};
    catalogue.mergeUserModels(m_models.mid(0, 2000));
    QBENCHMARK {
        QCOMPARE(catalogue.entries().size(), 2000 + ThermalCatalogue::builtInModels().size());
    }
}

QTEST_GUILESS_MAIN(bench_ThermalModelFile)
#include "bench_thermalmodelfile.moc"
