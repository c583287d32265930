// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef THERMALMODELFILE_H
#define THERMALMODELFILE_H

#include "ThermalModel.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// Lists of thermal models as files: CSV with a header row, or JSON. The
// user's own catalogue is kept in the JSON form; both forms are imported
// and exported.
//
// CSV: UTF-8, comma-separated, RFC 4180 quoting, a header row naming the
// columns (any order). name, resolution_width, resolution_height,
// pixel_size and focal_length are required; maker, horizontal_fov,
// vertical_fov, min_focus and the nine criteria columns may be missing or
// left empty: an empty field of view is computed from sensor and lens, an
// empty min_focus is 0 (not known), an empty criterion takes the default.
//
// JSON: {"format": "camsite-thermal-models", "version": 1, "models": [...]}
// with one object per model whose keys are the CSV column names (written
// one model to a line).
//
// Every row is checked on its own; a bad row is reported with its line and
// field and the rest are still read, so the caller can offer the valid ones.
class ThermalModelFile
{
public:
    enum Format { Csv, Json };

    struct RowError
    {
        int line = 0;       // 1-based line of the file
        QString field;      // column or key; empty for the row as a whole
        QString reason;     // plain English
    };

    struct Result
    {
        QList<ThermalModel> models;   // the valid rows
        QList<int> lines;             // line of each valid row
        QList<RowError> errors;       // the invalid rows (and rows left out)
        int rows = 0;                 // rows seen, valid or not
        // Set when nothing at all can be read (no header, not JSON, not a
        // file of models): nothing is importable then.
        QString fatal;
        bool clean() const { return fatal.isEmpty() && errors.isEmpty(); }
    };

    // Limits that keep a hostile file from taking unbounded time or memory.
    static constexpr qint64 MaxFileBytes = 16 * 1024 * 1024;
    // Far more models than any maker sells; the user's own catalogue is
    // held to the same number, so a file the program writes it also reads.
    static constexpr int MaxRows = 10000;
    static constexpr int MaxFieldBytes = 4096;

    // The columns, in the order export writes them.
    static QStringList columns();
    // The CSV header row export writes.
    static QByteArray csvHeader();

    // Models named in `reserved` (the built-in ones) are refused, as are
    // names given twice in one file.
    static Result readCsv(const QByteArray &data, const QSet<QString> &reserved = {});
    static Result readJson(const QByteArray &data, const QSet<QString> &reserved = {});
    // By content: a file whose first non-blank character is '{' is JSON.
    static Result read(const QByteArray &data, const QSet<QString> &reserved = {});
    static Result readFile(const QString &path, const QSet<QString> &reserved = {});

    static QByteArray toCsv(const QList<ThermalModel> &models);
    static QByteArray toJson(const QList<ThermalModel> &models);
    // Writes through a temporary file renamed over the target only when
    // complete. False with a reason on failure.
    static bool writeFile(const QString &path, const QList<ThermalModel> &models, Format format,
                          QString *error = nullptr);
    // Csv for a ".csv" path, else Json.
    static Format formatOfPath(const QString &path);
};

#endif // THERMALMODELFILE_H
