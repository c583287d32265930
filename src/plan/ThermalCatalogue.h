// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef THERMALCATALOGUE_H
#define THERMALCATALOGUE_H

#include "ThermalModel.h"

#include <QList>
#include <QString>
#include <QStringList>

// The thermal camera models the planner knows: the built-in ones, which
// never change, and the user's own, kept in a file in the user's data
// folder. Plain data, free of widgets, so the window, the model form and
// camsite-calc read the same figures.
//
// A user model never takes the name of a built-in one, and names are unique,
// so a name alone says which model a camera was placed from.
class ThermalCatalogue
{
public:
    // Plan: a model the open plan carries that the catalogue has not (or
    // not with the same figures); listed, never kept.
    enum Source { BuiltIn, User, Plan };

    struct Entry
    {
        ThermalModel model;
        Source source = BuiltIn;
    };

    // The built-in models in catalogue order: by sensor size, pitch and
    // focal length. The first is the model a new camera starts with.
    static const QList<ThermalModel> &builtInModels();
    static const ThermalModel *builtInModel(const QString &name);

    // Where the user's models are kept: "thermal-models.json" in the
    // program's folder of the user's data location, whichever executable
    // asks (the program, camsite-calc, the tests).
    static QString defaultUserFile();

    explicit ThermalCatalogue(const QString &userFile = defaultUserFile());

    QString userFile() const { return m_userFile; }

    // Reads the user's file; a missing file is an empty list. False with a
    // reason when the file cannot be read: the user models are then empty,
    // and the next save keeps the unreadable file beside the new one
    // (".unreadable") instead of losing it.
    bool load(QString *error = nullptr);
    // Writes the user's models in one step (a half-written file never
    // replaces a good one). False with a reason on failure.
    bool save(QString *error = nullptr);

    const QList<ThermalModel> &userModels() const { return m_user; }
    // Every model, built-in and the user's, in catalogue order.
    QList<Entry> entries() const;
    // The model of that name, built-in or the user's; null when none.
    const ThermalModel *find(const QString &name) const;
    bool isBuiltIn(const QString &name) const { return builtInModel(name) != nullptr; }
    bool isUser(const QString &name) const;

    // Adds a user model, or replaces the user model named `replacing`
    // (which may be another name: a rename). False when the model is not
    // sound, its name is taken by another model, or the user's catalogue
    // holds ThermalModelFile::MaxRows models already.
    bool putUserModel(const ThermalModel &model, const QString &replacing = QString());
    bool removeUserModel(const QString &name);
    // Adds the models, replacing user models of the same names. Returns how
    // many replaced one; models named like built-in ones are skipped. -1,
    // and nothing changed, when the user's catalogue would hold more than
    // ThermalModelFile::MaxRows models.
    int mergeUserModels(const QList<ThermalModel> &models);

    // The names of the models (a plan's) whose model of the same name here
    // has other figures, each once, in the order given.
    QStringList differingModels(const QList<ThermalModel> &models) const;

    // Catalogue order of two models.
    static bool lessThan(const ThermalModel &a, const ThermalModel &b);

private:
    QString m_userFile;
    QList<ThermalModel> m_user;
    bool m_keepUnreadable = false;
};

#endif // THERMALCATALOGUE_H
